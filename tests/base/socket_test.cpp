// Portable layer: socket sets, the one-second-pass wait and the resolver.
// Sockets here are local socket pairs: nothing reaches any network.
#include "vx_socket.h"
#include "vx_thread_run.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

long long ms_since(Clock::time_point t0) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count();
}

class SocketPair : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fd_), 0); }
    void TearDown() override {
        for (int f : fd_)
            if (f >= 0) vx_socket_close(f);
    }
    int fd_[2] = {-1, -1};
};

TEST(SocketSet, AddIsSetAndFull) {
    vx_socket_set_t s;
    vx_socket_set_zero(&s);
    EXPECT_EQ(vx_socket_set_isset(&s, 5), 0);
    EXPECT_EQ(vx_socket_set_add(&s, 5), 0);
    EXPECT_EQ(vx_socket_set_add(&s, 5), 0); // once only
    EXPECT_EQ(s.count, 1);
    EXPECT_EQ(vx_socket_set_isset(&s, 5), 1);
    EXPECT_EQ(vx_socket_set_add(&s, -1), -1);
    for (int i = 0; s.count < VX_SOCKET_SET_MAX; i++) vx_socket_set_add(&s, 1000 + i);
    EXPECT_EQ(vx_socket_set_add(&s, 5000), -1);
}

TEST(Socket, InitAndNonblockOption) {
    EXPECT_EQ(vx_socket_init(), 0);
    EXPECT_EQ(vx_socket_init(), 0);
    int fd[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fd), 0);
    EXPECT_EQ(vx_socket_option(fd[0], VX_SOCKET_NONBLOCK), 0);
    EXPECT_NE(fcntl(fd[0], F_GETFL) & O_NONBLOCK, 0);
    EXPECT_EQ(vx_socket_option(fd[0], 7), -1);
    vx_socket_close(fd[0]);
    vx_socket_close(fd[1]);
    EXPECT_EQ(vx_socket_option(fd[0], VX_SOCKET_NONBLOCK), -1); // closed
}

TEST_F(SocketPair, ZeroWaitsFailAtOnce) {
    vx_socket_set_t rd;
    vx_socket_set_zero(&rd);
    vx_socket_set_add(&rd, fd_[0]);
    int running = 1;
    Clock::time_point t0 = Clock::now();
    EXPECT_EQ(vx_socket_select(&rd, nullptr, nullptr, 0, &running), -1);
    EXPECT_EQ(vx_socket_select(&rd, nullptr, nullptr, -3, &running), -1);
    EXPECT_LT(ms_since(t0), 100);
}

TEST_F(SocketPair, ReadyReadKeepsOnlyReadySockets) {
    int other[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, other), 0);
    ASSERT_EQ(write(fd_[1], "x", 1), 1);
    vx_socket_set_t rd, wr;
    vx_socket_set_zero(&rd);
    vx_socket_set_add(&rd, other[0]); // nothing to read there
    vx_socket_set_add(&rd, fd_[0]);
    vx_socket_set_zero(&wr);
    vx_socket_set_add(&wr, fd_[1]);
    int running = 1;
    Clock::time_point t0 = Clock::now();
    ASSERT_EQ(vx_socket_select(&rd, &wr, nullptr, 3, &running), 0);
    EXPECT_LT(ms_since(t0), 500);
    EXPECT_EQ(rd.count, 1);
    EXPECT_EQ(vx_socket_set_isset(&rd, fd_[0]), 1);
    EXPECT_EQ(vx_socket_set_isset(&rd, other[0]), 0);
    EXPECT_EQ(vx_socket_set_isset(&wr, fd_[1]), 1);
    vx_socket_close(other[0]);
    vx_socket_close(other[1]);
}

TEST_F(SocketPair, EndOfStreamCountsAsReadable) {
    vx_socket_close(fd_[1]);
    fd_[1] = -1;
    vx_socket_set_t rd;
    vx_socket_set_zero(&rd);
    vx_socket_set_add(&rd, fd_[0]);
    EXPECT_EQ(vx_socket_select(&rd, nullptr, nullptr, 1, nullptr), 0);
}

TEST_F(SocketPair, NotReadyAfterAllPassesLeavesSetsUnchanged) {
    vx_socket_set_t rd;
    vx_socket_set_zero(&rd);
    vx_socket_set_add(&rd, fd_[0]);
    int running = 1;
    Clock::time_point t0 = Clock::now();
    EXPECT_EQ(vx_socket_select(&rd, nullptr, nullptr, 2, &running), -1);
    long long waited = ms_since(t0);
    EXPECT_GE(waited, 1950);
    EXPECT_LT(waited, 2600);
    EXPECT_EQ(rd.count, 1);
    EXPECT_EQ(rd.fd[0], fd_[0]);
}

// Socket numbers beyond a descriptor set's size still wait correctly.
TEST_F(SocketPair, SocketNumbersAboveTheDescriptorSetSize) {
    struct rlimit lim;
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &lim), 0);
    const rlim_t want = 2100;
    if (lim.rlim_cur < want) {
        if (lim.rlim_max < want) GTEST_SKIP() << "descriptor limit " << lim.rlim_max;
        struct rlimit raised = lim;
        raised.rlim_cur = want;
        ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &raised), 0);
    }
    int high = fcntl(fd_[0], F_DUPFD_CLOEXEC, 2000);
    ASSERT_GE(high, 2000);
    ASSERT_EQ(write(fd_[1], "x", 1), 1);
    vx_socket_set_t rd;
    vx_socket_set_zero(&rd);
    vx_socket_set_add(&rd, high);
    EXPECT_EQ(vx_socket_select(&rd, nullptr, nullptr, 1, nullptr), 0);
    EXPECT_EQ(vx_socket_set_isset(&rd, high), 1);
    vx_socket_close(high);
    setrlimit(RLIMIT_NOFILE, &lim);
}

// A thread in vx_socket_select whose running flag is 0 ends after the
// pass, even though its socket is ready, and never returns to its caller.
struct SelectRun {
    int fd;
    int running;
    int returned;
};
SelectRun g_run;

void *select_thread(void *) {
    vx_socket_set_t rd;
    vx_socket_set_zero(&rd);
    vx_socket_set_add(&rd, g_run.fd);
    vx_socket_select(&rd, nullptr, nullptr, 5, &g_run.running);
    __atomic_store_n(&g_run.returned, 1, __ATOMIC_SEQ_CST);
    return nullptr;
}

TEST_F(SocketPair, ClearedRunningFlagEndsTheThread) {
    ASSERT_EQ(write(fd_[1], "x", 1), 1);
    g_run.fd = fd_[0];
    g_run.running = 0;
    g_run.returned = 0;
    Clock::time_point t0 = Clock::now();
    vx_thread_t t = vx_thread_start(select_thread);
    ASSERT_EQ(vx_thread_check(t), 0);
    EXPECT_EQ(vx_thread_join(t), 0);
    EXPECT_LT(ms_since(t0), 1500);
    EXPECT_EQ(__atomic_load_n(&g_run.returned, __ATOMIC_SEQ_CST), 0);
}

TEST_F(SocketPair, FlagClearedWhileWaitingStopsWithinAboutASecond) {
    g_run.fd = fd_[0]; // never readable
    g_run.running = 1;
    g_run.returned = 0;
    vx_thread_t t = vx_thread_start(select_thread);
    ASSERT_EQ(vx_thread_check(t), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    Clock::time_point t0 = Clock::now();
    __atomic_store_n(&g_run.running, 0, __ATOMIC_SEQ_CST);
    EXPECT_EQ(vx_thread_join(t), 0);
    EXPECT_LT(ms_since(t0), 1300);
    EXPECT_EQ(__atomic_load_n(&g_run.returned, __ATOMIC_SEQ_CST), 0);
}

// Names are resolved in the test network (net_search_test.cpp).
TEST(Resolve, DottedText) {
    char out[16];
    memset(out, 'x', sizeof out);
    ASSERT_EQ(vx_resolve_host(out, "192.168.1.99"), 0);
    EXPECT_STREQ(out, "192.168.1.99");
    for (size_t i = strlen(out); i < sizeof out; i++) EXPECT_EQ(out[i], '\0') << i;

    ASSERT_EQ(vx_resolve_host(out, "255.255.255.255"), 0);
    EXPECT_STREQ(out, "255.255.255.255");

    memcpy(out, "unchanged", 10);
    EXPECT_EQ(vx_resolve_host(out, nullptr), -1);
    EXPECT_EQ(vx_resolve_host(nullptr, "1.2.3.4"), -1);
    EXPECT_STREQ(out, "unchanged");
}

} // namespace

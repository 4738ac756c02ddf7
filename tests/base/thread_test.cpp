// Portable layer: re-entrant lock, one-slot semaphore, threads with a bounded join.
#include "vx_thread_run.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

long long ms_since(Clock::time_point t0) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count();
}

TEST(Mutex, ReentrantAndFreeOnlyAfterAsManyUnlocks) {
    vx_thread_mutex_t m;
    ASSERT_EQ(vx_thread_mutex_init(&m), 0);
    ASSERT_EQ(vx_thread_mutex_lock(&m), 0);
    ASSERT_EQ(vx_thread_mutex_lock(&m), 0); // the owner takes it again at once

    std::atomic<int> taken{0};
    std::thread other([&] {
        vx_thread_mutex_lock(&m);
        taken = 1;
        vx_thread_mutex_unlock(&m);
    });
    ASSERT_EQ(vx_thread_mutex_unlock(&m), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(taken.load(), 0) << "one unlock of two released the lock";
    ASSERT_EQ(vx_thread_mutex_unlock(&m), 0);
    other.join();
    EXPECT_EQ(taken.load(), 1);
    vx_thread_mutex_destroy(&m);
}

class SemTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(vx_sem_init(&s_), 0); }
    void TearDown() override { EXPECT_NE(vx_sem_destroy(&s_), 0); }
    vx_sem_t s_;
};

TEST_F(SemTest, SecondPostFailsAndOnlyOneWaitPasses) {
    EXPECT_EQ(vx_sem_post(&s_), 0);
    EXPECT_EQ(vx_sem_post(&s_), -1);
    EXPECT_EQ(vx_sem_wait(&s_), 0); // posted before the wait: returns at once

    std::atomic<int> passed{0};
    std::thread waiter([&] {
        vx_sem_wait(&s_);
        passed = 1;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(passed.load(), 0) << "a second wait passed on one post";
    EXPECT_EQ(vx_sem_post(&s_), 0);
    waiter.join();
    EXPECT_EQ(passed.load(), 1);
}

TEST(Sem, NullHandleFailsEveryOperation) {
    vx_sem_t s;
    s.h = nullptr;
    EXPECT_EQ(vx_sem_post(&s), -1);
    EXPECT_EQ(vx_sem_wait(&s), -1);
    EXPECT_EQ(vx_sem_destroy(&s), 0);
}

// The exported lock and semaphore functions refuse a null object
// instead of crashing.
TEST(Exported, NullObjectsAreRefused) {
    EXPECT_EQ(vx_thread_mutex_init(nullptr), -1);
    EXPECT_EQ(vx_thread_mutex_lock(nullptr), -1);
    EXPECT_EQ(vx_thread_mutex_unlock(nullptr), -1);
    vx_thread_mutex_destroy(nullptr);
    EXPECT_EQ(vx_sem_init(nullptr), -1);
    EXPECT_EQ(vx_sem_post(nullptr), -1);
    EXPECT_EQ(vx_sem_wait(nullptr), -1);
    EXPECT_EQ(vx_sem_destroy(nullptr), 0);
}

std::atomic<int> g_release{0};
std::atomic<int> g_ran{0};

void *short_thread(void *arg) {
    EXPECT_EQ(arg, nullptr);
    g_ran = 1;
    return nullptr;
}

void *long_thread(void *) {
    while (!g_release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return nullptr;
}

void *exiting_thread(void *) {
    pthread_exit(nullptr); // ended from inside, as vx_socket_select does
}

TEST(Thread, StartCheckAndJoin) {
    EXPECT_EQ(vx_thread_check(nullptr), -1);
    g_ran = 0;
    vx_thread_t t = vx_thread_start(short_thread);
    ASSERT_EQ(vx_thread_check(t), 0);
    EXPECT_EQ(vx_thread_join(t), 0);
    EXPECT_EQ(g_ran.load(), 1);

    vx_thread_t e = vx_thread_start(exiting_thread);
    ASSERT_EQ(vx_thread_check(e), 0);
    EXPECT_EQ(vx_thread_join(e), 0);
}

TEST(Thread, JoinGivesUpAfterThreeSecondsAndCloseReleases) {
    g_release = 0;
    vx_thread_t t = vx_thread_start(long_thread);
    ASSERT_EQ(vx_thread_check(t), 0);
    Clock::time_point t0 = Clock::now();
    EXPECT_EQ(vx_thread_join(t), -1);
    long long waited = ms_since(t0);
    EXPECT_GE(waited, 2950);
    EXPECT_LT(waited, 3600);
    // The handle is still usable: release it while the thread runs on.
    EXPECT_EQ(vx_thread_close(t), 0);
    g_release = 1;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

TEST(Thread, CloseAfterTheThreadEnded) {
    g_ran = 0;
    vx_thread_t t = vx_thread_start(short_thread);
    ASSERT_EQ(vx_thread_check(t), 0);
    while (!g_ran.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(vx_thread_close(t), 0);
    EXPECT_EQ(vx_thread_close(nullptr), 0);
}

} // namespace

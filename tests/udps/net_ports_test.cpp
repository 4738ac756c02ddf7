// The record limit, the bind fallback from 9999 down and a failed bind:
// what a failed search leaves behind for the next setup.
#include "poll_until.h"
#include "support/library.h"

#include "vxsim.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace udpstest;

class Ports : public LibraryTest {
protected:
    void TearDown() override {
        for (int fd : taken_) close(fd);
        taken_.clear();
        LibraryTest::TearDown();
    }
    // Binds UDP ports hi down to lo in the client's namespace.
    void take_ports(int hi, int lo) {
        for (int port = hi; port >= lo; port--) {
            int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
            ASSERT_GE(fd, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_port = htons((uint16_t)port);
            a.sin_addr.s_addr = htonl(INADDR_ANY);
            ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a), 0) << port;
            taken_.push_back(fd);
        }
    }
    void free_ports() {
        for (int fd : taken_) close(fd);
        taken_.clear();
    }
    std::vector<int> taken_;
};

TEST_F(Ports, HundredRecordsAtMost) {
    vxsim::Simulator sim;
    for (int i = 0; i < 120; i++) sim.add_device();
    std::string err;
    ASSERT_TRUE(sim.start(&err)) << err;
    int ctx;
    ASSERT_TRUE(search(0, &ctx));
    EXPECT_EQ(g_events.count("search_done"), 1);
    EXPECT_EQ(g_events.count("search_failed"), 0);
    ASSERT_EQ(vxudps_count(), 100);
    EXPECT_STREQ(error().sdk_desc, "Count modules >= MAX_MODULES");
    std::set<std::string> macs;
    for (const vxudps_record_t &r : records()) macs.insert(r.mac);
    EXPECT_EQ(macs.size(), 100u);
}

TEST_F(Ports, BindFallsBackBelowATakenPort) {
    take_ports(9999, 9998);
    vxsim::Simulator sim;
    sim.add_device();
    std::string err;
    ASSERT_TRUE(sim.start(&err)) << err;
    ASSERT_TRUE(search());
    EXPECT_EQ(vxudps_count(), 1); // answers reach the lower port
    bool seen = false;
    for (const vxsim::Datagram &d : sim.datagrams()) {
        if (d.bytes.size() == 48 && memcmp(d.bytes.data(), vxudps_search_request, 48) == 0) {
            EXPECT_EQ(d.from_port, 9997);
            seen = true;
        }
    }
    EXPECT_TRUE(seen);
}

// A failed search leaves no records for a setup to find, and its request is
// dropped: the later setup pass does not search again.
TEST_F(Ports, AllPortsTakenFailsTheSearch) {
    vxsim::Simulator sim;
    sim.add_device();
    std::string err;
    ASSERT_TRUE(sim.start(&err)) << err;
    ASSERT_TRUE(search());
    vxudps_record_t found;
    vxudps_rewind();
    ASSERT_EQ(vxudps_record_copy(&found), 0);

    take_ports(9999, 9901);
    int ctx;
    ASSERT_EQ(vxudps_search(0, &ctx), 0);
    ASSERT_TRUE(g_events.wait_count("search_failed", 1, 5000));
    Event e = g_events.all().back();
    EXPECT_EQ(e.message, "Bind socket failed");
    EXPECT_EQ(e.ctx, &ctx);
    vx_error_t le = error();
    EXPECT_EQ(le.sys_code, EADDRINUSE);
    EXPECT_STRNE(le.sys_desc, "");
    ASSERT_TRUE(vxtest::poll_until([] { return vxudps_search_finish() == 0; }, 1000));
    vxudps_lock();
    EXPECT_EQ(vxudps_g.search_requested, 0);
    vxudps_unlock();
    EXPECT_EQ(g_events.count("search_done"), 1);

    free_ports();
    sim.clear_logs();
    g_events.clear();
    ASSERT_EQ(vxudps_setup(&found, 0, &ctx), 0);
    ASSERT_TRUE(g_events.wait_count("setup_done", 1, 3000)); // at once: nothing to wait for
    std::vector<Event> ev = g_events.all();
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[0].kind, "setup_failed");
    EXPECT_EQ(ev[0].message, "Module not exist");
    EXPECT_EQ(ev[1].kind, "setup_done");
    EXPECT_LT(ms_between(ev[0].at, ev[1].at), 100);
    EXPECT_TRUE(sim.datagrams().empty()) << "no search request and no setup packet";
    EXPECT_EQ(sim.device(0).setups, 0);
}

} // namespace

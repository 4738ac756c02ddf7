// A close during a connection's trial connect ends that connection (run in
// the test network: the trial connect goes to an address nobody answers).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <chrono>
#include <thread>

#include "vxxml_internal.h"

namespace {

using Clock = std::chrono::steady_clock;

// An address on the test link that no simulated device holds.
const char kSilent[] = "10.200.2.1";

class XmlNetClose : public testing::Test {
protected:
    void SetUp() override {
        const char *inside = getenv("VX_NET_INSIDE");
        if (!inside || strcmp(inside, "1") != 0) GTEST_SKIP() << "only inside scripts/netrun";
        ASSERT_EQ(vxxml_init(), 0);
    }
    void TearDown() override {
        vxxml_count_ref2zero();
        vxxml_uninit();
    }
};

TEST_F(XmlNetClose, CloseDuringTheTrialConnectEndsTheConnection) {
    vxxml_settings_t s;
    vxxml_clr_settings_struct(&s);
    s.test_connect = 1;
    for (int round = 0; round < 3; round++) {
        int id = vxxml_open(kSilent, 80, &s, nullptr);
        ASSERT_GT(id, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_EQ(vxxml_state(id), VXXML_STATE_OPENING); // still connecting
        auto t0 = Clock::now();
        EXPECT_EQ(vxxml_close(id), 0);
        EXPECT_LT(std::chrono::duration<double>(Clock::now() - t0).count(), 2.5);
        // The worker ended inside its wait and never set the slot running.
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        EXPECT_EQ(vxxml_state(id), VXXML_STATE_FREE);
        EXPECT_EQ(vxxml_type_of(id), -1);
    }
}

TEST_F(XmlNetClose, TrialConnectFailureStillRuns) {
    vxxml_settings_t s;
    vxxml_clr_settings_struct(&s);
    s.test_connect = 1;
    int id = vxxml_open("10.200.0.1", 9, &s, nullptr); // own address, closed port
    ASSERT_GT(id, 0);
    EXPECT_EQ(vxxml_wait_finish(id, VXXML_FINISH_OPEN, 8), 0);
    EXPECT_EQ(vxxml_type_of(id), 0);
    EXPECT_EQ(vxxml_close(id), 0);
}

} // namespace

// Setups that the simulated devices apply, seen again by a later search.
#include "poll_until.h"
#include "support/library.h"

#include "vxsim.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace udpstest;

// Sends setups to simulated devices and checks three views of the result: the device's own state,
// the library's table and the events. Each test searches first, because a setup is accepted only
// for a MAC that the search has put in the table. It then edits a copy of the found record and
// hands it back to the library. A setup that is sent finishes only after a pause of six seconds,
// so the waits are long.
class Setup : public LibraryTest {
protected:
    // Looks a record up by MAC, since the address may have been changed by a setup. A miss marks
    // the test as failed but does not stop it: the caller gets a zeroed record, whose texts are
    // empty.
    vxudps_record_t find(const std::string &mac) {
        for (const vxudps_record_t &r : records())
            if (mac == r.mac) return r;
        ADD_FAILURE() << "no record of " << mac;
        vxudps_record_t none;
        memset(&none, 0, sizeof none);
        return none;
    }
};

TEST_F(Setup, PlainDeviceTakesNewAddressPortAndDhcp) {
    vxsim::Simulator sim;
    sim.add_device();
    int target = sim.add_device();
    std::string err;
    ASSERT_TRUE(sim.start(&err)) << err;
    ASSERT_TRUE(search());
    const std::string mac = sim.device(target).mac_text();
    vxudps_record_t in = find(mac);
    // Kept before the edits, to show later that the packet carries the device's own bits plus the
    // DHCP bit.
    const uint8_t device_bits = (uint8_t)in.options;

    strcpy(in.ip, "10.200.1.77");
    strcpy(in.mask, "255.255.255.0");
    strcpy(in.gateway, "10.200.1.254");
    strcpy(in.filter_ip, "10.200.0.0");
    strcpy(in.filter_mask, "255.255.0.0");
    in.port = 8088;
    in.dhcp_enable = 1;
    int ctx;
    Clock::time_point t0 = Clock::now();
    ASSERT_EQ(vxudps_setup(&in, 0, &ctx), 0);
    ASSERT_TRUE(vxtest::poll_until([&] { return sim.device(target).setups == 1; }, 3000));
    // Taken up to one polling step after the device applied the packet, so the pause measured from
    // here comes out a little short; hence 5900 and not 6000.
    Clock::time_point applied = Clock::now();
    ASSERT_TRUE(g_events.wait_count("setup_done", 1, 10000));
    Event done = g_events.all().back();
    EXPECT_EQ(done.ctx, &ctx);
    EXPECT_EQ(g_events.count("setup_failed"), 0);
    long long pause = ms_between(applied, done.at);
    EXPECT_GE(pause, 5900) << "the six-second pause after the broadcast";
    EXPECT_LT(ms_between(t0, done.at), 7000);

    vxsim::DeviceState st = sim.device(target);
    EXPECT_EQ(st.config.ip, "10.200.1.77");
    EXPECT_EQ(st.config.mask, "255.255.255.0");
    EXPECT_EQ(st.config.gateway, "10.200.1.254");
    EXPECT_EQ(st.config.filter_ip, "10.200.0.0");
    EXPECT_EQ(st.config.filter_mask, "255.255.0.0");
    EXPECT_EQ(st.config.http_port, 8088);
    EXPECT_TRUE(st.dhcp());
    ASSERT_EQ(st.last_setup.size(), 48u);
    EXPECT_EQ(st.last_setup[28], device_bits | vxsim::kOptDhcp);
    EXPECT_EQ(sim.device(0).setups, 0); // another MAC ignores it
    EXPECT_EQ(sim.device(0).bad_setups, 0);

    // The table holds the byte that was sent.
    vxudps_lock();
    // The device index also works as table index because records are stored in order of arrival.
    EXPECT_EQ(vxudps_g.table[target].options, (uint32_t)(device_bits | vxsim::kOptDhcp));
    vxudps_unlock();

    ASSERT_TRUE(search());
    vxudps_record_t now = find(mac);
    EXPECT_STREQ(now.ip, "10.200.1.77");
    EXPECT_STREQ(now.gateway, "10.200.1.254");
    EXPECT_EQ(now.port, 8088);
    EXPECT_EQ(now.dhcp_enable, 1);
}

TEST_F(Setup, UnknownMacFailsAtOnceWithoutAPacket) {
    vxsim::Simulator sim;
    sim.add_device();
    std::string err;
    ASSERT_TRUE(sim.start(&err)) << err;
    ASSERT_TRUE(search());
    vxudps_record_t in = records().at(0);
    strcpy(in.mac, "02:00:00:00:EE:EE");
    // Both logs are emptied, so that whatever they hold afterwards comes from this setup and not
    // from the search.
    sim.clear_logs();
    g_events.clear();
    int ctx;
    ASSERT_EQ(vxudps_setup(&in, 1, &ctx), 0);
    // Two seconds are less than the pause after a broadcast, so a setup that went through the
    // pause would fail here.
    ASSERT_TRUE(g_events.wait_count("setup_done", 1, 2000));
    std::vector<Event> ev = g_events.all();
    // A failed setup logs two events: the failure with its text, then setup_done, both with the
    // caller's context.
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[0].kind, "setup_failed");
    EXPECT_EQ(ev[0].message, "Module not exist");
    EXPECT_EQ(ev[0].ctx, &ctx);
    EXPECT_EQ(ev[1].ctx, &ctx);
    EXPECT_TRUE(sim.datagrams().empty());
    EXPECT_EQ(vxudps_setup_finish(), 0);
}

// A setup accepted while the search's wake-up is still pending is carried
// by that wake-up: both succeed, the search first.
TEST_F(Setup, OtherKindWhileAWakeUpIsPending) {
    vxsim::Simulator sim;
    int target = sim.add_device();
    std::string err;
    ASSERT_TRUE(sim.start(&err)) << err;
    ASSERT_TRUE(search());
    vxudps_record_t in = records().at(0);
    in.port = 81;
    g_events.clear();

    // Holding the lock keeps the search pending until the setup has been requested too.
    vxudps_lock();
    ASSERT_EQ(vxudps_search(0, nullptr), 0);
    EXPECT_EQ(vxudps_setup(&in, 0, nullptr), 0) << error().sdk_desc;
    vxudps_unlock();
    // Covers the quiet second of the search and the six seconds after the setup, with some time to
    // spare.
    ASSERT_TRUE(g_events.wait_count("setup_done", 1, 12000));
    std::vector<Event> ev = g_events.all();
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[0].kind, "search_done");
    EXPECT_EQ(ev[1].kind, "setup_done");
    EXPECT_EQ(sim.device(target).config.http_port, 81);
    EXPECT_EQ(vxudps_search_finish(), 0);
    EXPECT_EQ(vxudps_setup_finish(), 0);
}

} // namespace

// Setup of an extended device: the name travels in the packet, and a device
// that announces it checks the packet with the setup key.
#include "support/library.h"

#include "vxsim.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using namespace udpstest;

class SetupExtended : public LibraryTest {};

TEST_F(SetupExtended, NameInThePacketAndTheSetupKey) {
    vxsim::Simulator sim;
    vxsim::DeviceConfig keyed;
    keyed.type_code = 31;
    keyed.name = "Old";
    keyed.ext_flags = 0x01; // checks setup packets with the setup key
    keyed.setup_key = {{11, 22, 33, 44}, vxsim::kDelta};
    int k = sim.add_device(keyed);
    vxsim::DeviceConfig open;
    open.type_code = 31;
    open.name = "Other";
    int o = sim.add_device(open);
    std::string err;
    ASSERT_TRUE(sim.start(&err)) << err;
    ASSERT_TRUE(search(1)); // extended devices need no HTTP for their names
    EXPECT_TRUE(sim.requests(k).empty());
    vxudps_record_t rk = records().at(0), ro = records().at(1);
    EXPECT_EQ(rk.setup_tea, 1);
    EXPECT_STREQ(rk.name, "Old");

    // Without the device's setup key the packet is refused by the device.
    strcpy(rk.name, "Lab & <North>");
    ASSERT_EQ(vxudps_setup(&rk, 1, nullptr), 0);
    ASSERT_TRUE(g_events.wait_count("setup_done", 1, 10000));
    EXPECT_EQ(sim.device(k).setups, 0);
    EXPECT_EQ(sim.device(k).bad_setups, 1);

    vxudps_set_setup_tea_keys(11, 22, 33, 44);
    ASSERT_EQ(vxudps_setup(&rk, 1, nullptr), 0);
    // A device without the flag keeps to the search key meanwhile.
    ASSERT_TRUE(g_events.wait_count("setup_done", 2, 10000));
    EXPECT_EQ(sim.device(k).setups, 1);
    EXPECT_EQ(sim.device(k).config.name, "Lab & <North>");
    const std::vector<uint8_t> &pk = sim.device(k).last_setup;
    ASSERT_EQ(pk.size(), 48u + 3 + 13);
    EXPECT_EQ(pk[48], 2);
    EXPECT_EQ(pk[49], 13);
    EXPECT_EQ(pk.back(), 0xFF);
    EXPECT_TRUE(sim.requests(k).empty()) << "no rename over HTTP for an extended device";

    ro.name[0] = '\0';
    ASSERT_EQ(vxudps_setup(&ro, 0, nullptr), 0);
    ASSERT_TRUE(g_events.wait_count("setup_done", 3, 10000));
    EXPECT_EQ(sim.device(o).setups, 1);
    EXPECT_EQ(sim.device(o).config.name, "");
    EXPECT_EQ(sim.device(o).last_setup.size(), 51u);
}

} // namespace

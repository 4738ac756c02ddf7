// Setups through TUdps: the device takes the new values, the start event
// fires inside the call and the completion on the owner's thread.
#include <gtest/gtest.h>

#include "support/udps_net.h"

namespace {

using namespace sdktest;
using vxlapi::TUdps;
using vxlapi::TUdpsDevice;
typedef std::vector<std::string> Kinds;

class UdpsSetupTest : public UdpsNetTest {
protected:
    // Pumps until the setup's completion (the library pauses 6 s).
    void WaitSetup(UdpsOwner &owner) {
        ASSERT_TRUE(vxtest::pump_until([&] { return owner.CountOf("setup") == 1; }, 20000));
    }
};

TEST_F(UdpsSetupTest, DeviceTakesTheNewSetupAndANewSearchShowsIt) {
    StartDevices(2);
    TUdps udps(&OwnerTag);
    UdpsOwner owner;
    owner.Bind(udps);
    SearchAndWait(udps, owner);
    std::string mac = Sim.device(1).mac_text();
    int k = IndexOf(udps, mac);
    ASSERT_GE(k, 0);
    TUdpsDevice d;
    ASSERT_EQ(udps.GetDevice(k, &d), 0);
    d.IP = "10.200.1.77";
    d.Mask = "255.255.255.0";
    d.Name = "Boiler room";

    UdpsOwner setupOwner;
    setupOwner.Bind(udps);
    ASSERT_EQ(udps.Setup(k, &d), 0);
    EXPECT_EQ(setupOwner.Kinds(), Kinds({"setuprunning"}));
    EXPECT_EQ(udps.GetStatus(), TUdps::StatusSetup);
    EXPECT_EQ(udps.GetCount(), -2);
    EXPECT_EQ(udps.Search(), -2) << "busy, and no event";
    WaitSetup(setupOwner);
    EXPECT_EQ(setupOwner.Kinds(), Kinds({"setuprunning", "setup"}));
    EXPECT_EQ(setupOwner.Events().back().Thread, std::this_thread::get_id());

    vxsim::DeviceState st = Sim.device(1);
    EXPECT_EQ(st.setups, 1);
    EXPECT_EQ(st.config.ip, "10.200.1.77");
    EXPECT_EQ(st.config.mask, "255.255.255.0");
    EXPECT_EQ(st.config.name, "Boiler room") << "renamed over HTTP after the pause";
    EXPECT_EQ(Sim.device(0).setups, 0);

    UdpsOwner again;
    again.Bind(udps);
    SearchAndWait(udps, again);
    k = IndexOf(udps, mac);
    ASSERT_GE(k, 0);
    ASSERT_EQ(udps.GetDevice(k, &d), 0);
    EXPECT_EQ(d.IP, "10.200.1.77");
    EXPECT_EQ(d.Name, "Boiler room");
}

TEST_F(UdpsSetupTest, SetDefaultSendsTheDeviceAsFoundWithTheDefaultsBit) {
    StartDevices(1);
    TUdps udps(&OwnerTag);
    UdpsOwner owner;
    owner.Bind(udps);
    SearchAndWait(udps, owner);
    ASSERT_EQ(udps.GetCount(), 1);
    ASSERT_EQ(udps.SetDefault(0), 0);
    EXPECT_EQ(udps.Devices[0].set_defaults, 0) << "raised for that one setup only";
    EXPECT_EQ(owner.Kinds().back(), "setuprunning");
    WaitSetup(owner);
    vxsim::DeviceState st = Sim.device(0);
    ASSERT_EQ(st.setups, 1);
    ASSERT_GE(st.last_setup.size(), 29u);
    EXPECT_NE(st.last_setup[28] & vxsim::kOptDefaults, 0);
    EXPECT_EQ(st.config.ip, "10.200.1.1") << "the values as found";
}

TEST_F(UdpsSetupTest, SetupWithKeysReachesADeviceThatChecksItsOwnKey) {
    ASSERT_TRUE(vxsim::in_test_network()) << vxsim::kNotInTestNetwork;
    vxsim::DeviceConfig c;
    c.type_code = 31;
    c.ext_flags = 1; // checks setup packets with its setup key
    c.model = "Extended";
    c.type_number = 0x0203;
    c.setup_key = {{0x11111111u, 0x22222222u, 0x33333333u, 0x44444444u}, vxsim::kDelta};
    Sim.add_device(c);
    StartDevices(0);
    TUdps udps(&OwnerTag);
    UdpsOwner owner;
    owner.Bind(udps);
    SearchAndWait(udps, owner);
    ASSERT_EQ(udps.GetCount(), 1);
    TUdpsDevice d;
    ASSERT_EQ(udps.GetDevice(0, &d), 0);
    EXPECT_EQ(d.SetupTea, 1);
    EXPECT_EQ(d.DevTypeNum, 0x0203);
    d.IP = "10.200.1.88";
    ASSERT_EQ(udps.SetupWithKeys(0, &d, 0x11111111u, 0x22222222u, 0x33333333u, 0x44444444u), 0);
    EXPECT_EQ(owner.Kinds().back(), "setuprunning") << "the events of TUdps::Setup";
    WaitSetup(owner);
    vxsim::DeviceState st = Sim.device(0);
    EXPECT_EQ(st.bad_setups, 0);
    EXPECT_EQ(st.setups, 1);
    EXPECT_EQ(st.config.ip, "10.200.1.88");
}

} // namespace

// Setups through the Udps object: the buffer loaded from one device and
// changed by puts goes to another, with the record's limits, and the
// busy and bad-index results send nothing.
#include <gtest/gtest.h>

#include "support/scoutax_net.h"

namespace {

using namespace scoutaxtest;
typedef std::vector<DISPID> Ids;

class UdpsSetupTest : public NetTest {};

TEST_F(UdpsSetupTest, SetupOfAnotherIndexSendsTheBufferWithinTheRecordsLimits) {
    ASSERT_TRUE(vxsim::in_test_network()) << vxsim::kNotInTestNetwork;
    Sim.add_device();
    vxsim::DeviceConfig target;
    // NVT starts off and TCP setup on, so the two puts below must each flip a bit of this device
    // to pass.
    target.options = vxsim::kOptDhcpSupport | vxsim::kOptTcpSetup;
    Sim.add_device(target);
    std::string err;
    ASSERT_TRUE(Sim.start(&err)) << err;

    EventSink sink;
    Ptr<IUdps> udps;
    ASSERT_EQ(CreateUdps(udps.OutT()), S_OK);
    Connect(udps.Get(), &sink);
    SearchAndWait(udps.Get(), sink);
    // The simulator's numbers are not taken as list indexes; each device is looked up by its MAC.
    int from = IndexOf(udps.Get(), Sim.device(0).mac_text());
    int to = IndexOf(udps.Get(), Sim.device(1).mac_text());
    ASSERT_GE(from, 0);
    ASSERT_GE(to, 0);

    ASSERT_EQ(Call(udps.Get(), &IUdps::GetDevice, from), 0);
    std::string longName(120, 'n');
    Bstr name(longName), mask("255.255.255.00012345"), ip("10.200.1.77");
    ASSERT_EQ(udps->put_Name(name.Get()), S_OK);
    ASSERT_EQ(udps->put_Mask(mask.Get()), S_OK);
    ASSERT_EQ(udps->put_IP(ip.Get()), S_OK);
    // These values differ from their low bits: 0x10000 + 80 is 65616 but leaves port 80 in 16
    // bits, 0x101 leaves 0x01 (on), and 0x100, though not zero, leaves 0x00 (off).
    ASSERT_EQ(udps->put_Port(0x10000 + 80), S_OK);
    ASSERT_EQ(udps->put_NvtEnable(0x101), S_OK);
    ASSERT_EQ(udps->put_TcpSetupEnable(0x100), S_OK);
    EXPECT_EQ(Text(udps.Get(), &IUdps::get_Mask), "255.255.255.00012345") << "whole in the buffer";

    ClearDebug();
    EXPECT_EQ(Call(udps.Get(), &IUdps::Setup, to), 0);
    EXPECT_EQ(sink.Ids().back(), 3) << "OnSetupRunning inside the call";
    UdpsStatusT status;
    ASSERT_EQ(udps->GetStatus(&status), S_OK);
    EXPECT_EQ(status, UDPS_STATUS_SETUP);
    // Busy: every request and the list give -2 and send nothing.
    EXPECT_EQ(Call(udps.Get(), &IUdps::Search), -2);
    EXPECT_EQ(Call(udps.Get(), &IUdps::Setup, to), -2);
    EXPECT_EQ(Call(udps.Get(), &IUdps::SetDefault, to), -2);
    EXPECT_EQ(Call(udps.Get(), &IUdps::GetDevice, to), -2);
    EXPECT_EQ(Call(udps.Get(), &IUdps::GetCount), -2);
    // The one line is that of Setup's own OnSetupRunning, counted since ClearDebug; the five
    // refused calls add none.
    EXPECT_EQ(DebugLines().size(), 1u);

    ASSERT_TRUE(vxtest::pump_until([&] { return sink.CountOf(4) == 1; }, 30000));
    EXPECT_EQ(sink.CountOf(5), 0);
    vxsim::DeviceState st = Sim.device(1);
    EXPECT_EQ(st.setups, 1);
    EXPECT_EQ(Sim.device(0).setups, 0) << "the device of the index, by its own MAC";
    EXPECT_EQ(st.config.ip, "10.200.1.77");
    EXPECT_EQ(st.config.mask, "255.255.255.0") << "the first 15 characters";
    EXPECT_EQ(st.config.http_port, 80) << "the low 16 bits";
    EXPECT_NE(st.config.options & vxsim::kOptNvt, 0) << "low 8 bits 0x01";
    EXPECT_EQ(st.config.options & vxsim::kOptTcpSetup, 0) << "low 8 bits 0x00";
    EXPECT_EQ(st.config.name, std::string(99, 'n')) << "the first 99 characters";

    // The buffer is not changed by the setup; a new search shows the device.
    EXPECT_EQ(Text(udps.Get(), &IUdps::get_Name), longName);
    SearchAndWait(udps.Get(), sink);
    // A new search rebuilds the list, so the old index is not reused.
    to = IndexOf(udps.Get(), st.mac_text());
    ASSERT_GE(to, 0);
    // No GetDevice stands before these reads: they count on the buffer already holding the found
    // device. The name shows it, with 120 characters before the search and 99 after.
    EXPECT_EQ(Text(udps.Get(), &IUdps::get_IP), "10.200.1.77");
    EXPECT_EQ(Text(udps.Get(), &IUdps::get_MAC), st.mac_text());
    EXPECT_EQ(Text(udps.Get(), &IUdps::get_Name), std::string(99, 'n'));
}

TEST_F(UdpsSetupTest, BadIndexesAndSetDefault) {
    StartDevices(1);
    EventSink sink;
    Ptr<IUdps> udps;
    ASSERT_EQ(CreateUdps(udps.OutT()), S_OK);
    Connect(udps.Get(), &sink);
    SearchAndWait(udps.Get(), sink);
    ASSERT_EQ(Call(udps.Get(), &IUdps::GetCount), 1);
    ClearDebug();
    // With one device only index 0 is valid: 1 is the first past the end, -1 lies below the range
    // and 1000 far above it.
    for (LONG bad : {1, -1, 1000}) {
        EXPECT_EQ(Call(udps.Get(), &IUdps::Setup, bad), -3) << bad;
        EXPECT_EQ(Call(udps.Get(), &IUdps::SetDefault, bad), -3) << bad;
    }
    EXPECT_TRUE(DebugLines().empty()) << "-3 sends nothing";

    // SetDefault: the device as found, whatever the buffer holds.
    Bstr ip("10.200.1.99");
    ASSERT_EQ(udps->put_IP(ip.Get()), S_OK);
    EXPECT_EQ(Call(udps.Get(), &IUdps::SetDefault, 0), 0);
    EXPECT_EQ(sink.Ids().back(), 3);
    ASSERT_TRUE(vxtest::pump_until([&] { return sink.CountOf(4) == 1; }, 30000));
    vxsim::DeviceState st = Sim.device(0);
    ASSERT_EQ(st.setups, 1);
    // Byte 28 is read next, so the recorded request must hold at least 29 bytes; the ASSERT stops
    // the test before a read past its end.
    ASSERT_GE(st.last_setup.size(), 29u);
    EXPECT_NE(st.last_setup[28] & vxsim::kOptDefaults, 0);
    EXPECT_EQ(st.config.ip, "10.200.1.1");
}

} // namespace

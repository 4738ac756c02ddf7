// Requests that fail while they run: the sinks receive OnError with the
// operation's code on the host's thread, and GetLastError the reason.
#include <arpa/inet.h>
#include <errno.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include "port_hog.h"
#include "support/scoutax_net.h"

namespace {

using namespace scoutaxtest;
using vxtest::PortHog;
typedef std::vector<DISPID> Ids;

class UdpsErrorsTest : public NetTest {};

TEST_F(UdpsErrorsTest, AFailedSearchSendsOnErrorZero) {
    StartDevices(1);
    EventSink sink;
    Ptr<IUdps> udps;
    ASSERT_EQ(CreateUdps(udps.OutT()), S_OK);
    Connect(udps.Get(), &sink);
    {
        // The block keeps the hog alive until OnError has been pumped in: Search itself still
        // returns 0, and the bind fails only later, while the search runs.
        PortHog hog;
        ASSERT_EQ(hog.Fds.size(), 99u);
        EXPECT_EQ(Call(udps.Get(), &IUdps::Search), 0);
        ASSERT_TRUE(vxtest::pump_until([&] { return sink.CountOf(5) == 1; }, 10000));
    }
    // 2 comes inside Search and 5 while pumping, so Calls[1] below is the OnError.
    EXPECT_EQ(sink.Ids(), Ids({2, 5}));
    const SinkCall &e = sink.Calls[1];
    EXPECT_EQ(e.ArgType, VT_I4);
    EXPECT_EQ(e.ArgValue, UDPS_ERROR_SEARCH);
    EXPECT_EQ(e.Thread, std::this_thread::get_id());
    LONG sdk = -1, sys = -1;
    Bstr sdkDesc, sysDesc;
    ASSERT_EQ(udps->GetLastError(&sdk, &sys, sdkDesc.Out(), sysDesc.Out()), S_OK);
    // The SDK code stays 0 for a system failure: its text names the step that failed, and the
    // system pair carries errno and its message.
    EXPECT_EQ(sdk, 0);
    EXPECT_EQ(sys, EADDRINUSE);
    EXPECT_EQ(sdkDesc.Text(), "Bind socket failed");
    EXPECT_EQ(sysDesc.Text(), strerror(EADDRINUSE));
    // 0 and not the busy -2: the failure has made the object ready again, with an empty list.
    EXPECT_EQ(Call(udps.Get(), &IUdps::GetCount), 0);
    vxtest::pump_for(300);
    EXPECT_EQ(sink.CountOf(1), 0) << "no OnSearch after the failure";
}

TEST_F(UdpsErrorsTest, ASetupOfAVanishedDeviceSendsOnErrorOneThenOnSetup) {
    StartDevices(1);
    EventSink sink, otherSink;
    Ptr<IUdps> udps, other;
    ASSERT_EQ(CreateUdps(udps.OutT()), S_OK);
    ASSERT_EQ(CreateUdps(other.OutT()), S_OK);
    Connect(udps.Get(), &sink);
    Connect(other.Get(), &otherSink);
    SearchAndWait(udps.Get(), sink);
    ASSERT_EQ(Call(udps.Get(), &IUdps::GetDevice, 0), 0);
    // The other object's search refills the shared table without the device.
    vxsim::Faults silent;
    silent.no_answer = true;
    Sim.set_fault(0, silent);
    SearchAndWait(other.Get(), otherSink);
    ASSERT_EQ(Call(other.Get(), &IUdps::GetCount), 0);

    // Index 0 is still valid in the list of this object's own search, so the call is accepted with
    // 0 and the failure shows only in the events.
    EXPECT_EQ(Call(udps.Get(), &IUdps::Setup, 0), 0);
    ASSERT_TRUE(vxtest::pump_until([&] { return sink.CountOf(4) == 1; }, 10000));
    // OnError precedes OnSetup, so waiting for 4 is enough to have both, and Calls[3] is the 5.
    EXPECT_EQ(sink.Ids(), Ids({2, 1, 3, 5, 4}));
    EXPECT_EQ(sink.Calls[3].ArgValue, UDPS_ERROR_SETUP);
    EXPECT_EQ(Sim.device(0).setups, 0);
}

} // namespace

// Failures of running requests reach the owner as OnError through the
// window, with the library's texts and codes.
#include <errno.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

#include "port_hog.h"

#include "support/udps_net.h"
#include "vxudps_messages.h"

namespace {

using vxtest::PortHog;

using namespace sdktest;
using vxlapi::TUdps;
using vxlapi::TUdpsDevice;
typedef std::vector<std::string> Kinds;

class UdpsErrorTest : public UdpsNetTest {};

TEST_F(UdpsErrorTest, FailedSearchArrivesAsOnErrorWithTheSystemText) {
    StartDevices(1);
    TUdps udps(&OwnerTag);
    UdpsOwner owner;
    owner.Bind(udps);
    {
        PortHog hog;
        ASSERT_EQ(hog.Fds.size(), 99u);
        ASSERT_EQ(udps.Search(), 0);
        ASSERT_TRUE(vxtest::pump_until([&] { return owner.CountOf("error:0") == 1; }, 10000));
    }
    EXPECT_EQ(owner.Kinds(), Kinds({"searching", "error:0"}));
    UdpsSeen e = owner.Events().back();
    EXPECT_EQ(e.Operation, 0);
    EXPECT_EQ(e.Error.SdkDesc, "Bind socket failed");
    EXPECT_EQ(e.Error.SysCode, EADDRINUSE);
    EXPECT_EQ(e.Error.SysDesc, strerror(EADDRINUSE));
    EXPECT_EQ(e.Error.SdkCode, 0);
    EXPECT_EQ(e.Thread, std::this_thread::get_id());
    EXPECT_EQ(udps.GetStatus(), TUdps::StatusReady);
    EXPECT_EQ(udps.GetCount(), 0) << "a failed search leaves the list as it was";
    vxtest::pump_for(300);
    EXPECT_EQ(owner.CountOf("search"), 0);

    SearchAndWait(udps, owner);
    EXPECT_EQ(owner.Kinds().back(), "search");
    EXPECT_EQ(udps.GetCount(), 1);
}

TEST_F(UdpsErrorTest, SetupOfAVanishedDeviceReportsTheErrorThenTheSetup) {
    StartDevices(1);
    TUdps udps(&OwnerTag), other(&OwnerTag);
    UdpsOwner owner, otherOwner;
    owner.Bind(udps);
    otherOwner.Bind(other);
    SearchAndWait(udps, owner);
    ASSERT_EQ(udps.GetCount(), 1);
    TUdpsDevice d;
    ASSERT_EQ(udps.GetDevice(0, &d), 0);
    // Another object's search refills the one table that both lists point
    // into; this time the device stays silent.
    vxsim::Faults silent;
    silent.no_answer = true;
    Sim.set_fault(0, silent);
    SearchAndWait(other, otherOwner);
    ASSERT_EQ(other.GetCount(), 0);

    UdpsOwner setupOwner;
    setupOwner.Bind(udps);
    ASSERT_EQ(udps.Setup(0, &d), 0);
    ASSERT_TRUE(vxtest::pump_until([&] { return setupOwner.CountOf("setup") == 1; }, 10000));
    EXPECT_EQ(setupOwner.Kinds(), Kinds({"setuprunning", "error:1", "setup"}));
    UdpsSeen e = setupOwner.Events().at(1);
    EXPECT_EQ(e.Operation, 1);
    EXPECT_EQ(e.Error.SdkDesc, VXUDPS_MSG_MODULE_NOT_EXIST);
    EXPECT_EQ(e.Thread, std::this_thread::get_id());
    EXPECT_EQ(Sim.device(0).setups, 0);
}

} // namespace

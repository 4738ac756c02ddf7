// Searches through TUdps against simulated devices: events inside the call
// and later on the window's thread, the device list, objects that share
// the library and its window, and an object destroyed with its report in
// flight.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "support/udps_net.h"

namespace {

using namespace sdktest;
using vxlapi::TUdps;
using vxlapi::TUdpsDevice;
typedef std::vector<std::string> Kinds;

class UdpsSearchTest : public UdpsNetTest {};

TEST_F(UdpsSearchTest, FindsTheDevicesAndReportsOnTheOwnersThread) {
    StartDevices(3);
    TUdps udps(&OwnerTag);
    UdpsOwner owner;
    owner.Bind(udps);

    ASSERT_EQ(udps.Search(), 0);
    EXPECT_EQ(owner.Kinds(), Kinds({"searching"})) << "OnSearching fires inside the call";
    EXPECT_EQ(udps.GetStatus(), TUdps::StatusSearch);
    EXPECT_EQ(udps.GetCount(), -2);
    TUdpsDevice untouched;
    untouched.Name = "mine";
    EXPECT_EQ(udps.GetDevice(0, &untouched), -2);
    EXPECT_EQ(untouched.Name, "mine");

    // The worker's report makes the object ready before the event arrives.
    ASSERT_TRUE(vxsim::wait_until([&] { return udps.GetCount() != -2; }, 20000));
    EXPECT_EQ(udps.GetCount(), 3);
    EXPECT_EQ(owner.CountOf("search"), 0) << "no event without the owner's loop";

    Clock::time_point taken;
    ASSERT_TRUE(vxtest::pump_until([&] { return owner.CountOf("search") == 1; }, 5000, &taken));
    EXPECT_EQ(owner.Kinds(), Kinds({"searching", "search"}));
    UdpsSeen done = owner.Events().back();
    EXPECT_EQ(done.Thread, std::this_thread::get_id());
    EXPECT_EQ(done.Sender, &udps);
    EXPECT_EQ(done.Count, 3);
    EXPECT_GE(done.When - taken, std::chrono::milliseconds(195)) << "the 200 ms pause";
    EXPECT_LT(done.When - taken, std::chrono::milliseconds(1000));

    for (int i = 0; i < 3; ++i) {
        vxsim::DeviceState st = Sim.device(i);
        int k = IndexOf(udps, st.mac_text());
        ASSERT_GE(k, 0) << st.mac_text();
        TUdpsDevice d;
        ASSERT_EQ(udps.GetDevice(k, &d), 0);
        EXPECT_EQ(d.IP, st.config.ip);
        EXPECT_EQ(d.Mask, st.config.mask);
        EXPECT_EQ(d.Gateway, st.config.gateway);
        EXPECT_EQ(d.Name, st.config.name) << "names are read after every search";
        EXPECT_EQ(d.Firmware, "2.1.5");
        EXPECT_EQ(d.DevTypeNum, 3);
    }
    EXPECT_EQ(udps.GetDevice(3, &untouched), -3);
    EXPECT_EQ(untouched.Name, "mine");
}

TEST_F(UdpsSearchTest, SearchThatFindsNothingEmptiesTheList) {
    StartDevices(2);
    TUdps udps(&OwnerTag);
    UdpsOwner owner;
    owner.Bind(udps);
    SearchAndWait(udps, owner);
    ASSERT_EQ(udps.GetCount(), 2);

    vxsim::Faults silent;
    silent.no_answer = true;
    Sim.set_fault(0, silent);
    Sim.set_fault(1, silent);
    SearchAndWait(udps, owner);
    EXPECT_EQ(owner.Kinds(), Kinds({"searching", "search", "searching", "search"}));
    EXPECT_EQ(udps.GetCount(), 0);
    TUdpsDevice d;
    EXPECT_EQ(udps.GetDevice(0, &d), -3);
}

TEST_F(UdpsSearchTest, ObjectsShareTheLibraryAndTheWindowsThread) {
    StartDevices(2);
    TUdps first(&OwnerTag);
    UdpsOwner firstOwner;
    firstOwner.Bind(first);
    HWND window = TUdps::CurrentWindow();
    ASSERT_NE(window, nullptr);

    // A second object on another thread: its start event fires there, its
    // completion on the thread of the window, which the first one made.
    UdpsOwner secondOwner;
    std::atomic<int> stage{0};
    std::thread::id otherThread;
    std::thread other([&] {
        otherThread = std::this_thread::get_id();
        int tag = 0;
        TUdps second(&tag);
        secondOwner.Bind(second);
        EXPECT_EQ(TUdps::CurrentWindow(), window);
        EXPECT_EQ(second.Search(), 0);
        stage = 1;
        while (stage != 2) Sleep(5);
        EXPECT_EQ(second.GetCount(), 2);
    });
    ASSERT_TRUE(vxtest::pump_until([&] { return secondOwner.CountOf("search") == 1; }, 20000));
    std::vector<UdpsSeen> seen = secondOwner.Events();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].Kind, "searching");
    EXPECT_EQ(seen[0].Thread, otherThread);
    EXPECT_EQ(seen[1].Thread, std::this_thread::get_id());
    stage = 2;
    other.join();
    EXPECT_TRUE(firstOwner.Events().empty()) << "another object's search is not ours";
    EXPECT_EQ(TUdps::CurrentWindow(), window) << "the first object keeps the window";
    EXPECT_EQ(first.GetCount(), 0);
    SearchAndWait(first, firstOwner);
    EXPECT_EQ(first.GetCount(), 2);
}

TEST_F(UdpsSearchTest, RequestTheLibraryRefusesFiresOnErrorInsideTheCall) {
    StartDevices(1);
    TUdps busy(&OwnerTag), refused(&OwnerTag);
    UdpsOwner busyOwner, refusedOwner;
    busyOwner.Bind(busy);
    refusedOwner.Bind(refused);
    ASSERT_EQ(busy.Search(), 0);
    // Once the worker has sent the request it is busy with the pass.
    ASSERT_TRUE(vxsim::wait_until([&] { return Sim.device(0).searches >= 1; }, 5000));
    EXPECT_EQ(refused.Search(), -1);
    std::vector<UdpsSeen> seen = refusedOwner.Events();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].Kind, "error:0");
    EXPECT_EQ(seen[0].Error.SdkDesc, "Action not success");
    EXPECT_EQ(seen[0].Error.SysCode, 0);
    EXPECT_EQ(seen[0].Error.SysDesc, "");
    EXPECT_EQ(seen[0].Thread, std::this_thread::get_id());
    EXPECT_EQ(refused.GetStatus(), TUdps::StatusReady) << "a refusal leaves the object ready";
    ASSERT_TRUE(vxtest::pump_until([&] { return busyOwner.CountOf("search") == 1; }, 20000));
    vxtest::pump_for(300);
    EXPECT_EQ(refusedOwner.Events().size(), 1u) << "nothing more for the refused object";
}

TEST_F(UdpsSearchTest, ObjectDestroyedWithItsReportInFlightIsNotCalled) {
    StartDevices(1);
    TUdps keeper(&OwnerTag);
    UdpsOwner goneOwner;
    TUdps *gone = new TUdps(&OwnerTag);
    goneOwner.Bind(*gone);
    ASSERT_EQ(gone->Search(), 0);
    // The worker has reported (the message is queued), nobody has pumped.
    ASSERT_TRUE(vxsim::wait_until([&] { return gone->GetCount() != -2; }, 20000));
    delete gone;
    vxtest::pump_for(500);
    EXPECT_EQ(goneOwner.Kinds(), Kinds({"searching"}));

    // The last object takes the window and its queued messages with it.
    ASSERT_EQ(keeper.Search(), 0);
    ASSERT_TRUE(vxsim::wait_until([&] { return keeper.GetCount() != -2; }, 20000));
}

} // namespace

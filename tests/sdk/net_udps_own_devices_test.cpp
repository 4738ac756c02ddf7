// Each TUdps object keeps the devices of its own last search: another
// object's searches (answers in another order, or none) leave them as they
// were, also while that object searches on another thread; a setup of one
// of them still finds its device by MAC among the library's last search.
#include <gtest/gtest.h>

#include <atomic>
#include <sstream>
#include <thread>

#include "support/udps_net.h"

namespace {

using namespace sdktest;
using vxlapi::TUdps;
using vxlapi::TUdpsDevice;

// Every field of a device, for comparing whole lists.
std::string Describe(const TUdpsDevice &d) {
    std::ostringstream o;
    o << d.Name << '|' << d.MAC << '|' << d.IP << '|' << d.Port << '|' << d.Mask << '|' << d.Gateway
      << '|' << d.FilterIP << '|' << d.FilterMask << '|' << d.NvtEnable << d.TcpSetupEnable
      << d.TeaEnable << d.DhcpEnable << d.DhcpSupport << '|' << d.DevType << '|' << d.DevTypeNum
      << '|' << d.Firmware << '|' << d.CapWord5 << ',' << d.CapWord6 << ',' << d.SetupTea << ','
      << d.CapBit1 << d.CapBit2 << d.CapBit3 << d.CapBit4 << d.CapBit5 << d.HasName << d.CapBit6
      << ',' << d.CapWord7;
    return o.str();
}

std::vector<std::string> DevicesOf(TUdps &udps) {
    std::vector<std::string> list;
    for (int i = 0; i < udps.GetCount(); ++i) {
        TUdpsDevice d;
        if (udps.GetDevice(i, &d) != 0) return {"GetDevice failed"};
        list.push_back(Describe(d));
    }
    return list;
}

class UdpsOwnDevicesTest : public UdpsNetTest {
protected:
    // Answers in the reverse order of the devices, or none at all.
    void Reverse() {
        for (int i = 0; i < Sim.size(); ++i) {
            vxsim::Faults f;
            f.delay_ms = (Sim.size() - 1 - i) * 250;
            Sim.set_fault(i, f);
        }
    }
    void Silence() {
        vxsim::Faults f;
        f.no_answer = true;
        for (int i = 0; i < Sim.size(); ++i) Sim.set_fault(i, f);
    }
    // The library refuses while another object's request runs: waits for it.
    static void SearchWhenFree(TUdps &udps) {
        ASSERT_TRUE(vxsim::wait_until([&] { return udps.Search() == 0; }, 20000));
        ASSERT_TRUE(vxsim::wait_until([&] { return udps.GetCount() != -2; }, 20000));
    }
};

TEST_F(UdpsOwnDevicesTest, AnotherObjectsSearchesLeaveTheDevicesAlone) {
    StartDevices(3);
    TUdps a(&OwnerTag), b(&OwnerTag);
    UdpsOwner ownerA;
    ownerA.Bind(a);
    SearchAndWait(a, ownerA);
    ASSERT_EQ(a.GetCount(), 3);
    std::vector<std::string> mine = DevicesOf(a);
    TUdpsDevice first;
    ASSERT_EQ(a.GetDevice(0, &first), 0);

    Reverse();
    SearchWhenFree(b);
    ASSERT_EQ(b.GetCount(), 3);
    TUdpsDevice other;
    ASSERT_EQ(b.GetDevice(0, &other), 0);
    ASSERT_NE(other.MAC, first.MAC) << "the other object's answers came in another order";
    EXPECT_EQ(DevicesOf(a), mine);

    Silence();
    SearchWhenFree(b);
    EXPECT_EQ(b.GetCount(), 0);
    EXPECT_EQ(DevicesOf(a), mine);

    // The library's last search found only the middle device: a setup of
    // it goes to that device, found by its MAC; a setup of another device
    // of this object's list finds none.
    Sim.set_fault(1, vxsim::Faults());
    SearchWhenFree(b);
    ASSERT_EQ(b.GetCount(), 1);
    EXPECT_EQ(DevicesOf(a), mine);
    std::string middle = Sim.device(1).mac_text();
    int k = IndexOf(a, middle);
    ASSERT_GE(k, 0);
    TUdpsDevice theirs;
    ASSERT_EQ(b.GetDevice(0, &theirs), 0);
    ASSERT_EQ(theirs.MAC, middle);
    TUdpsDevice d;
    ASSERT_EQ(a.GetDevice(k, &d), 0);
    ASSERT_NE(d.IP, "10.200.1.77");
    d.IP = "10.200.1.77";
    ASSERT_EQ(a.Setup(k, &d), 0);
    ASSERT_TRUE(vxtest::pump_until([&] { return ownerA.CountOf("setup") == 1; }, 20000));
    EXPECT_EQ(ownerA.CountOf("error:1"), 0);
    EXPECT_EQ(Sim.device(1).setups, 1);
    EXPECT_EQ(Sim.device(1).config.ip, "10.200.1.77");
    EXPECT_EQ(Sim.device(0).setups + Sim.device(2).setups, 0);
    TUdpsDevice written;
    ASSERT_EQ(a.GetDevice(k, &written), 0);
    EXPECT_EQ(written.IP, "10.200.1.77") << "the setup wrote into this object's own copy";
    TUdpsDevice theirsAfter;
    ASSERT_EQ(b.GetDevice(0, &theirsAfter), 0);
    EXPECT_EQ(Describe(theirsAfter), Describe(theirs))
        << "the other object's copy keeps the device as it answered";

    int j = k == 0 ? 1 : 0;
    ASSERT_EQ(a.GetDevice(j, &d), 0);
    ASSERT_EQ(a.Setup(j, &d), 0);
    ASSERT_TRUE(vxtest::pump_until([&] { return ownerA.CountOf("setup") == 2; }, 20000));
    std::vector<UdpsSeen> seen = ownerA.Events();
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[seen.size() - 2].Kind, "error:1");
    EXPECT_EQ(seen[seen.size() - 2].Error.SdkDesc, "Module not exist");
    EXPECT_EQ(Sim.device(0).setups + Sim.device(2).setups, 0);
}

TEST_F(UdpsOwnDevicesTest, ReadingTheDevicesWhileAnotherThreadsObjectSearches) {
    StartDevices(3);
    TUdps a(&OwnerTag);
    UdpsOwner ownerA;
    ownerA.Bind(a);
    SearchAndWait(a, ownerA);
    ASSERT_EQ(a.GetCount(), 3);
    std::vector<std::string> mine = DevicesOf(a);

    std::atomic<bool> done{false};
    std::atomic<int> searches{0};
    std::thread other([&] {
        int tag = 0;
        TUdps b(&tag);
        for (int round = 0; round < 3; ++round) {
            if (round == 1)
                Silence();
            else
                Reverse();
            if (b.Search() != 0) break;
            if (!vxsim::wait_until([&] { return b.GetCount() != -2; }, 20000)) break;
            ++searches;
        }
        done = true;
    });
    int reads = 0;
    while (!done) {
        EXPECT_EQ(DevicesOf(a), mine);
        ++reads;
        vxtest::pump_for(5); // the other object's events come through this thread
    }
    other.join();
    EXPECT_EQ(searches, 3);
    EXPECT_GT(reads, 10);
    EXPECT_EQ(DevicesOf(a), mine);
}

} // namespace

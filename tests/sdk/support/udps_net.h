// Fixture of the UDP layer's networked tests: simulated devices in the
// private test network and an owner on the test's thread.
#ifndef UDPS_NET_H
#define UDPS_NET_H

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "udps_owner.h"
#include "vxsim.h"

namespace sdktest {

class UdpsNetTest : public ::testing::Test {
protected:
    // Starts the simulator with `count` default devices (after Configure).
    void StartDevices(int count) {
        ASSERT_TRUE(vxsim::in_test_network()) << vxsim::kNotInTestNetwork;
        for (int i = 0; i < count; ++i) Sim.add_device();
        std::string err;
        ASSERT_TRUE(Sim.start(&err)) << err;
    }
    // Searches with udps and pumps until its OnSearch (or OnError) arrives.
    void SearchAndWait(vxlapi::TUdps &udps, UdpsOwner &owner) {
        int before = owner.CountOf("search") + owner.CountOf("error:0");
        ASSERT_EQ(udps.Search(), 0);
        ASSERT_TRUE(vxtest::pump_until(
            [&] { return owner.CountOf("search") + owner.CountOf("error:0") > before; }, 20000));
    }
    // Index of the device with this MAC in udps's last search, or -1.
    static int IndexOf(vxlapi::TUdps &udps, const std::string &mac) {
        for (int i = 0; i < udps.GetCount(); ++i) {
            vxlapi::TUdpsDevice d;
            if (udps.GetDevice(i, &d) == 0 && d.MAC == mac) return i;
        }
        return -1;
    }

    vxsim::Simulator Sim;
    int OwnerTag = 0;
};

} // namespace sdktest

#endif

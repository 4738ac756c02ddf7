// The simulator's API without any network: defaults and the refusal to
// start outside the test network.
#include "vxsim.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace vxsim {
namespace {

TEST(Api, DefaultsComeFromTheIndex) {
    setenv("VX_NET_DEVICE_PREFIX", "10.200.1.", 1);
    Simulator sim;
    DeviceConfig own;
    own.mac = {{0x02, 0, 0, 0x0A, 0x0B, 0x0C}};
    own.ip = "10.200.1.99";
    own.http_port = 8080;
    own.name = "Hall";
    EXPECT_EQ(sim.add_device(), 0);
    EXPECT_EQ(sim.add_device(own), 1);
    // ASSERT ends the test at the first wrong index, since the cases below look devices up by it.
    for (int i = 2; i < 252; ++i) ASSERT_EQ(sim.add_device(), i);
    EXPECT_EQ(sim.size(), 252);

    struct Case {
        int index;
        const char *mac, *ip;
        int port;
        const char *name;
    } cases[] = {
        {0, "02:00:00:00:00:01", "10.200.1.1", 80, "Device 1"},
        {1, "02:00:00:0A:0B:0C", "10.200.1.99", 8080, "Hall"},
        {249, "02:00:00:00:00:FA", "10.200.1.250", 80, "Device 250"},
        {250, "02:00:00:00:00:FB", "10.200.1.1", 8250, "Device 251"},
        {251, "02:00:00:00:00:FC", "10.200.1.2", 8251, "Device 252"},
    };
    for (const Case &c : cases) {
        DeviceState d = sim.device(c.index);
        EXPECT_EQ(d.mac_text(), c.mac) << c.index;
        EXPECT_EQ(d.config.ip, c.ip) << c.index;
        EXPECT_EQ(d.config.http_port, c.port) << c.index;
        EXPECT_EQ(d.config.name, c.name) << c.index;
    }
    EXPECT_EQ(sim.device(252).config.ip, ""); // out of range: an empty state
    EXPECT_EQ(sim.device(-1).config.ip, "");
}

TEST(Api, RefusesToStartOutsideTheTestNetwork) {
    unsetenv("VX_NET_INSIDE");
    unsetenv("VX_NET_DEVNS");
    EXPECT_FALSE(in_test_network());
    Simulator sim;
    sim.add_device();
    std::string err;
    EXPECT_FALSE(sim.start(&err));
    EXPECT_EQ(err, kNotInTestNetwork);
    EXPECT_FALSE(sim.start(&err)); // once refused, never started
    // stop has to cope with a simulator that did not start.
    sim.stop();

    setenv("VX_NET_INSIDE", "1", 1);
    EXPECT_FALSE(in_test_network()); // the devices' namespace is missing
    setenv("VX_NET_DEVNS", "/proc/self/ns/net", 1);
    EXPECT_TRUE(in_test_network());
    // The environment belongs to the whole process, so both are removed again for the tests that
    // follow.
    unsetenv("VX_NET_INSIDE");
    unsetenv("VX_NET_DEVNS");
}

} // namespace
} // namespace vxsim

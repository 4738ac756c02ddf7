// 150 devices answering one search at once, each asked for its name over
// HTTP, a few of them broken: the table takes the first 100, every healthy
// device among them gets its own name, the broken ones leave theirs empty,
// and a further search finds the table full again with nothing leaked.
#include "fault_resources.h"
#include "support/library.h"

#include "vxsim.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace udpstest;
using namespace vxtest;

class Crowd : public LibraryTest {};

TEST_F(Crowd, HundredFiftyAnswerAtOnceWithNames) {
    vxsim::Simulator sim;
    const int kDevices = 150;
    for (int i = 0; i < kDevices; i++) sim.add_device();
    std::string err;
    ASSERT_TRUE(sim.start(&err)) << err;
    // Broken HTTP sides among the first answers, one of each kind.
    vxsim::Faults reset, stall, status, huge;
    reset.reset_after = 10;
    stall.stall_ms = -1;
    status.status_line_only = true;
    huge.huge_body = 100000;
    sim.set_fault(3, reset);
    sim.set_fault(7, stall);
    sim.set_fault(11, status);
    sim.set_fault(15, huge);
    sim.set_values_xml(19, std::string(5000, '\x01'));
    // Their names afterwards (the huge reply holds the name before its cut).
    const std::map<int, std::string> broken = {
        {3, ""}, {7, ""}, {11, ""}, {15, "Device 16"}, {19, ""}};
    std::map<std::string, int> index;
    for (int i = 0; i < kDevices; i++) index[sim.device(i).mac_text()] = i;
    Resources base = resources_now();

    ASSERT_TRUE(search(1, nullptr, 60000));
    EXPECT_EQ(g_events.count("search_failed"), 0);
    std::vector<vxudps_record_t> r = records();
    ASSERT_EQ(r.size(), 100u);
    std::set<std::string> macs;
    int named = 0;
    for (const vxudps_record_t &x : r) {
        ASSERT_EQ(index.count(x.mac), 1u) << x.mac;
        macs.insert(x.mac);
        int i = index[x.mac];
        auto b = broken.find(i);
        std::string want = b != broken.end() ? b->second : sim.device(i).config.name;
        EXPECT_EQ(x.name, want) << "device " << i;
        EXPECT_STREQ(x.ip, sim.device(i).config.ip.c_str());
        named += x.name[0] != 0;
    }
    EXPECT_EQ(macs.size(), 100u) << "each device once";
    EXPECT_GE(named, 95);
    std::string left;
    EXPECT_TRUE(settle_to(base, 5000, &left)) << left;

    ASSERT_TRUE(search(0));
    EXPECT_EQ(vxudps_count(), 100);
    EXPECT_STREQ(error().sdk_desc, "Count modules >= MAX_MODULES");
    EXPECT_TRUE(settle_to(base, 5000, &left)) << left;
}

} // namespace

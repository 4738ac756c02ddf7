// Device names read over HTTP from devices that misbehave: a reset in the
// middle of the body, a stall, 100 KB of reply, garbage, the status line
// alone. The search succeeds, the name is what the reply allowed, the last
// error says what went wrong, and the next search against a healthy device
// reads the name again with no socket or thread left behind.
#include "fault_builders.h"
#include "fault_resources.h"
#include "support/library.h"

#include "vxsim.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

using namespace udpstest;
using namespace vxtest;

struct NameFault {
    const char *what;
    vxsim::Faults faults;
    std::string values_xml; // served instead of the device's document when set
    std::string name;       // the record's name afterwards
    std::string message;    // the last error afterwards
    int sys_code;           // its system code, -1 when any
};

class NameFaults : public LibraryTest, public ::testing::WithParamInterface<NameFault> {};

TEST_P(NameFaults, SearchSucceedsAndTheNextOneReadsTheName) {
    const NameFault &c = GetParam();
    vxsim::Simulator sim;
    vxsim::DeviceConfig dc;
    dc.name = "Hall";
    int d = sim.add_device(dc);
    std::string err;
    ASSERT_TRUE(sim.start(&err)) << err;
    Resources base = resources_now();

    sim.set_fault(d, c.faults);
    if (!c.values_xml.empty()) sim.set_values_xml(d, c.values_xml);
    ASSERT_TRUE(search(1));
    EXPECT_EQ(g_events.count("search_failed"), 0);
    ASSERT_EQ(vxudps_count(), 1);
    EXPECT_EQ(records()[0].name, c.name);
    vx_error_t e = error();
    EXPECT_EQ(e.sdk_desc, c.message);
    if (c.sys_code >= 0) {
        EXPECT_EQ(e.sys_code, c.sys_code);
    }
    EXPECT_EQ(e.sdk_code, 0);
    EXPECT_NE(e.sys_desc[0], '\0') << "a failed step carries its system text";
    std::string left;
    EXPECT_TRUE(settle_to(base, 5000, &left)) << left;

    sim.set_fault(d, vxsim::Faults());
    sim.set_values_xml(d, "");
    ASSERT_TRUE(search(1));
    ASSERT_EQ(vxudps_count(), 1);
    EXPECT_STREQ(records()[0].name, "Hall");
    EXPECT_TRUE(settle_to(base, 5000, &left)) << left;
}

const std::string kHead = "<?xml version=\"1.0\"?>\n<val:Root>\n<Agent>\n";

INSTANTIATE_TEST_SUITE_P(
    Faults, NameFaults,
    ::testing::Values(
        NameFault{"reset_before_the_element", reset_after(10), "", "", "DeviceName not found",
                  ENOENT},
        NameFault{"reset_after_the_element", reset_after(400), "", "Hall", "Recv failed",
                  ECONNRESET},
        NameFault{"stall", stall(), "", "", "XML file not found", ENOENT},
        NameFault{"answers_100_KB", huge(), "", "Hall", "XML file size >= UDPS_XML_FILE_SIZE",
                  EFBIG},
        NameFault{"garbage", vxsim::Faults(), garbage(), "", "DeviceName not found", ENOENT},
        NameFault{"status_line_alone", status_line(), "", "", "DeviceName not found", ENOENT},
        NameFault{"broken_document_after_the_name", malformed(), "", "Hall", "Socket timeout",
                  ETIMEDOUT},
        // Undecodable references and stray bytes stay bytes; the name is cut
        // to its 99 bytes like any other.
        NameFault{"junk_inside_the_element", vxsim::Faults(),
                  kHead + "<DeviceName>&#99999999;&amp\xff" + std::string(200, 'j') +
                      "</DeviceName>\n</Agent>\n</val:Root>\n",
                  "&#99999999;&amp\xff" + std::string(83, 'j'), "Socket timeout", ETIMEDOUT}),
    [](const ::testing::TestParamInfo<NameFault> &i) { return std::string(i.param.what); });

} // namespace

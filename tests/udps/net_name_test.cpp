// Device names over HTTP: read from /values.xml after a search, set by
// POST /setup.xml after a setup, against the simulator's HTTP side.
#include "support/library.h"

#include "vxsim.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace udpstest;

class Names : public LibraryTest {};

vxsim::DeviceConfig device(uint8_t type, const std::string &name) {
    vxsim::DeviceConfig c;
    c.type_code = type;
    c.name = name;
    return c;
}

TEST_F(Names, ReadFromValuesXmlOfNameCapableDevices) {
    vxsim::Simulator sim;
    int hall = sim.add_device(device(3, "Hall"));
    int amp = sim.add_device(device(2, "A&B <x> caf\xC3\xA9"));
    int cabrix = sim.add_device(device(20, "Not asked"));
    int ext = sim.add_device(device(31, "From option"));
    int longer = sim.add_device(device(10, std::string(150, 'L')));
    int missing = sim.add_device(device(4, "x"));
    std::string err;
    ASSERT_TRUE(sim.start(&err)) << err;
    sim.set_values_xml(missing, "<Root><Agent><Title>t</Title></Agent></Root>");

    ASSERT_TRUE(search(1));
    ASSERT_EQ(vxudps_count(), 6);
    std::vector<vxudps_record_t> r = records();
    EXPECT_STREQ(r[hall].name, "Hall");
    EXPECT_STREQ(r[amp].name, "A&B <x> caf\xC3\xA9"); // stored decoded
    EXPECT_STREQ(r[cabrix].name, "");
    EXPECT_STREQ(r[ext].name, "From option");
    EXPECT_EQ(std::string(r[longer].name), std::string(99, 'L'));
    EXPECT_STREQ(r[missing].name, "");

    std::vector<vxsim::HttpRequest> q = sim.requests(hall);
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].raw, "GET /values.xml HTTP/1.0\r\n\r\n");
    EXPECT_TRUE(sim.requests(cabrix).empty());
    EXPECT_TRUE(sim.requests(ext).empty());
    EXPECT_EQ(sim.requests(missing).size(), 1u);
}

struct FaultCase {
    const char *what;
    vxsim::Faults faults;
    const char *name;    // the record's name afterwards
    const char *message; // the last error afterwards
};

TEST_F(Names, FailuresLeaveTheNameAndTheSearchSucceeds) {
    vxsim::Faults stall, huge, cut, status;
    stall.stall_ms = 3000;
    huge.huge_body = 150000;
    cut.truncate_body = 10;
    status.http_status = 404;
    const FaultCase cases[] = {
        {"silent device", stall, "", "XML file not found"},
        {"reply over the size limit", huge, "Big", "XML file size >= UDPS_XML_FILE_SIZE"},
        {"body cut short", cut, "", "DeviceName not found"},
        {"error status without the element", status, "", "DeviceName not found"},
    };
    for (const FaultCase &c : cases) {
        SCOPED_TRACE(c.what);
        vxsim::Simulator sim;
        int i = sim.add_device(device(3, "Big"));
        sim.set_fault(i, c.faults);
        std::string err;
        ASSERT_TRUE(sim.start(&err)) << err;
        Clock::time_point t0 = Clock::now();
        ASSERT_TRUE(search(1));
        EXPECT_EQ(g_events.count("search_failed"), 0);
        ASSERT_EQ(vxudps_count(), 1);
        EXPECT_STREQ(records()[0].name, c.name);
        EXPECT_STREQ(error().sdk_desc, c.message);
        if (c.faults.stall_ms) {
            EXPECT_GE(ms_between(t0, Clock::now()), 1000 + 1900);
        }
    }
}

TEST_F(Names, NoListenerFailsTheConnect) {
    char name[VXUDPS_NAME_SIZE] = "kept";
    ASSERT_EQ(vxudps_get_name("10.200.1.200", 80, name, 3), -1) << "nothing listens there";
    EXPECT_STREQ(name, "kept");
    EXPECT_STREQ(error().sdk_desc, "Socket connect failure");
    EXPECT_EQ(error().sys_code, ECONNREFUSED);
}

// The rename after a setup, and a search afterwards that reads it back:
// "A&B" must arrive as A&B, not as its escaped text.
TEST_F(Names, RenameAfterSetupRoundTrip) {
    vxsim::Simulator sim;
    int i = sim.add_device(device(3, "Old"));
    std::string err;
    ASSERT_TRUE(sim.start(&err)) << err;
    ASSERT_TRUE(search(1));
    vxudps_record_t in = records().at(0);
    EXPECT_STREQ(in.name, "Old");
    strcpy(in.name, "A&B <x>");
    sim.clear_logs();
    ASSERT_EQ(vxudps_setup(&in, 1, nullptr), 0);
    ASSERT_TRUE(g_events.wait_count("setup_done", 1, 15000));
    EXPECT_EQ(g_events.count("setup_failed"), 0);

    std::vector<vxsim::HttpRequest> q = sim.requests(i);
    ASSERT_EQ(q.size(), 1u);
    const std::string body = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Root>\n<Network>\n"
                             "<Name>A&amp;B &lt;x&gt;</Name>\n</Network>\n</Root>";
    EXPECT_EQ(q[0].raw, "POST /setup.xml HTTP/1.0\r\nContent-Type: text/xml\r\nContent-Length: " +
                            std::to_string(body.size()) + "\r\n\r\n" + body);
    EXPECT_EQ(sim.device(i).config.name, "A&B <x>");

    ASSERT_TRUE(search(1));
    EXPECT_STREQ(records().at(0).name, "A&B <x>");
}

// A device that keeps its old port: the rename goes to the new one, finds
// no listener and says so; the setup itself still ends with setup_done.
TEST_F(Names, RenameThatCannotConnect) {
    vxsim::Simulator sim;
    int i = sim.add_device(device(3, "Old"));
    vxsim::Faults deaf;
    deaf.ignore_setup = true;
    sim.set_fault(i, deaf);
    std::string err;
    ASSERT_TRUE(sim.start(&err)) << err;
    ASSERT_TRUE(search(0));
    vxudps_record_t in = records().at(0);
    in.port = 8099;
    strcpy(in.name, "New");
    ASSERT_EQ(vxudps_setup(&in, 1, nullptr), 0);
    ASSERT_TRUE(g_events.wait_count("setup_done", 1, 15000));
    EXPECT_EQ(g_events.count("setup_failed"), 0);
    EXPECT_STREQ(error().sdk_desc, "Socket connect failure");
    EXPECT_EQ(sim.device(i).config.name, "Old");
}

} // namespace

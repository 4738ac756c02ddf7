// Jobs against a simulated device that misbehaves: a reset in the middle of
// the body, a stall, 100 KB of reply, garbage, the status line alone, an
// error status, a broken or cut document, and the same for the reply to a
// setup POST. Each job ends with its callback (null data when it failed),
// its code and message in the connection's record; the next job on the same
// connection succeeds, and the close leaves no socket or thread behind.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "fault_builders.h"
#include "fault_resources.h"
#include "support/xml_env.h"
#include "vxsim.h"

namespace {

using xmltest::Recorder;
using namespace vxtest;

enum Job { kValues, kSetup, kPost };

struct JobFault {
    const char *what;
    Job job;
    vxsim::Faults faults;
    std::string document; // served instead of the device's own when set
    int code;             // the connection's code after the job
    bool data;            // the callback received structures
    std::string text;     // their DeviceName (values) or Network Name (setup, post)
};

// One connection to one simulated device, closed and counted at the end.
class FaultyDevice : public xmltest::LibTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(vxsim::in_test_network()) << vxsim::kNotInTestNetwork;
        vxsim::DeviceConfig c;
        c.name = "Hall";
        dev_ = sim_.add_device(c);
        std::string err;
        ASSERT_TRUE(sim_.start(&err)) << err;
        xmltest::LibTest::SetUp();
        base_ = vxtest::resources_now();
        vxxml_settings_t s;
        vxxml_clr_settings_struct(&s);
        s.callbacks = Recorder::table();
        id_ = xmltest::open_running(sim_.device(dev_).config.ip.c_str(), 80, &s, &rec_);
        ASSERT_GT(id_, 0);
    }

    void TearDown() override {
        if (id_ > 0) {
            EXPECT_EQ(vxxml_close(id_), 0);
        }
        std::string left;
        EXPECT_TRUE(vxtest::settle_to(base_, 5000, &left)) << left;
        xmltest::LibTest::TearDown();
        sim_.stop();
    }

    // Runs one job to its callback: the callback's record.
    xmltest::Call run(Job job) {
        static const char *const kCallback[] = {"values", "setup", "sent"};
        static const unsigned kFinish[] = {VXXML_FINISH_VALUES, VXXML_FINISH_SETUP,
                                           VXXML_FINISH_SEND};
        int n = rec_.count(kCallback[job]);
        int rc = job == kValues  ? vxxml_get_values(id_)
                 : job == kSetup ? vxxml_get_setup(id_)
                                 : vxxml_send_setup_xml(id_, kPosted, (int)strlen(kPosted));
        EXPECT_EQ(rc, 0);
        EXPECT_EQ(vxxml_wait_finish(id_, kFinish[job], 20), 0);
        EXPECT_TRUE(rec_.wait_count(kCallback[job], n + 1, 5000));
        xmltest::Call last;
        for (const xmltest::Call &c : rec_.all())
            if (c.what == kCallback[job]) last = c;
        return last;
    }

    static const char kPosted[];
    vxsim::Simulator sim_;
    int dev_ = -1;
    int id_ = -1;
    Recorder rec_;
    vxtest::Resources base_;
};

const char FaultyDevice::kPosted[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Root>\n<Network>\n<Name>Hall</Name>\n"
    "</Network>\n</Root>";

void PrintTo(const JobFault &f, std::ostream *os) {
    *os << f.what;
}

class DeviceFaults : public FaultyDevice, public ::testing::WithParamInterface<JobFault> {};

TEST_P(DeviceFaults, JobEndsWithItsCodeAndTheNextJobSucceeds) {
    const JobFault &c = GetParam();
    sim_.set_fault(dev_, c.faults);
    if (!c.document.empty()) {
        if (c.job == kValues)
            sim_.set_values_xml(dev_, c.document);
        else
            sim_.set_setup_xml(dev_, c.document);
    }
    xmltest::Call call = run(c.job);
    EXPECT_EQ(call.data, c.data);
    EXPECT_EQ(call.text, c.text);
    vx_error_t e;
    ASSERT_EQ(vxxml_error(id_, &e), 0);
    EXPECT_EQ(e.sdk_code, c.code);
    char text[64];
    EXPECT_STREQ(e.sdk_desc, vx_error_i2s(c.code, text)) << "the table's message of the code";
    EXPECT_EQ(rec_.count("failed"), 0) << "the connect itself worked";

    sim_.set_fault(dev_, vxsim::Faults());
    sim_.set_values_xml(dev_, "");
    sim_.set_setup_xml(dev_, "");
    call = run(c.job);
    EXPECT_TRUE(call.data);
    EXPECT_EQ(call.text, "Hall");
    EXPECT_EQ(xmltest::code_of(id_), 0);
    if (c.job == kValues) {
        char *xml = nullptr;
        int len = 0;
        ASSERT_EQ(vxxml_get_values_xml(id_, &xml, &len), 0);
        // The whole body, with the root tag rewritten in place by the parse.
        const std::string doc = sim_.values_xml(dev_);
        ASSERT_EQ((size_t)len, doc.size());
        size_t agent = doc.find("<Agent>");
        EXPECT_EQ(std::string(xml + agent, (size_t)len - agent), doc.substr(agent));
    }
}

// Codes of the error table used below.
enum {
    kNone = VXXML_E_NONE,
    kBufferFull = VXXML_E_FILE_TOO_BIG,
    kRecvFailed = VXXML_E_RECV,
    kNotValid = VXXML_E_XML_NOT_VALID,
    kUnavailable = VXXML_E_HTTP_503
};

INSTANTIATE_TEST_SUITE_P(
    Faults, DeviceFaults,
    ::testing::Values(
        JobFault{"values_reset_mid_body", kValues, reset_after(200), "", kRecvFailed, false, ""},
        JobFault{"values_stall", kValues, stall(), "", kNotValid, false, ""},
        JobFault{"values_100_KB", kValues, huge(), "", kBufferFull, false, ""},
        // Garbage is a document that stopped being well-formed at once:
        // accepted, with nothing in it.
        JobFault{"values_garbage", kValues, vxsim::Faults(), garbage(), kNone, true, ""},
        JobFault{"values_status_line_alone", kValues, status_line(), "", kNotValid, false, ""},
        JobFault{"values_status_503", kValues, status(503), "", kUnavailable, false, ""},
        JobFault{"values_broken_after_the_name", kValues, malformed(), "", kNone, true, "Hall"},
        JobFault{"values_cut_before_the_name", kValues, truncated(30), "", kNone, true, ""},
        JobFault{"setup_reset_mid_body", kSetup, reset_after(200), "", kRecvFailed, false, ""},
        JobFault{"setup_100_KB", kSetup, huge(), "", kBufferFull, false, ""},
        JobFault{"post_reply_reset", kPost, reset_after(50), "", kRecvFailed, false, ""},
        JobFault{"post_reply_status_line_alone", kPost, status_line(), "", kNotValid, false, ""}),
    [](const ::testing::TestParamInfo<JobFault> &i) { return std::string(i.param.what); });

// The library's accessors refuse what a garbage reply left, with their code.
TEST_F(FaultyDevice, GarbageIsRefusedByTheAccessors) {
    sim_.set_values_xml(dev_, garbage());
    ASSERT_TRUE(run(kValues).data);
    char *xml = nullptr;
    int len = 0;
    EXPECT_EQ(vxxml_get_values_xml(id_, &xml, &len), -1);
    EXPECT_EQ(xmltest::code_of(id_), VXXML_E_FILE_NOT_VALID)
        << "File not valid: no XML declaration";
    vxxml_values_t *v = nullptr;
    vxxml_values_count_t *n = nullptr;
    EXPECT_EQ(vxxml_get_values_cache(id_, &v, &n), -1);
}

} // namespace

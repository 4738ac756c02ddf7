// Multi-module passes against scripted devices on loopback: order of the
// outcomes, a dead module in the middle, module records, POSTs per module.
// Runs inside scripts/netrun.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "support/fake_http.h"
#include "support/xml_env.h"

using xmltest::Call;
using xmltest::code_of;
using xmltest::Recorder;

namespace {

class ModulePass : public xmltest::LibTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(getenv("VX_NET_INSIDE")) << "run inside scripts/netrun";
        xmltest::LibTest::SetUp();
        id_ = xmltest::open_many_running(&rec_);
        ASSERT_GT(id_, 0);
        vxxml_callback_t t = Recorder::table();
        ASSERT_EQ(vxxml_callback(id_, &t), 0);
    }

    // A device answering every GET with its own documents.
    xmltest::Server *device(const std::string &name) {
        devs_.emplace_back(new xmltest::Server);
        devs_.back()->set_handler([name](const std::string &req) {
            if (req.rfind("GET /values", 0) == 0) return xmltest::ok(xmltest::values_doc(name));
            return xmltest::ok(xmltest::setup_doc(name));
        });
        return devs_.back().get();
    }

    int add(int port, const vxxml_settings_t *s = nullptr) {
        return vxxml_add_module(id_, "127.0.0.1", port, s);
    }

    // Runs one pass and waits for its all-done call (or, for a send pass,
    // for n sent calls).
    void pass(int (*request)(int), unsigned type, const char *done, int n = 1) {
        int before = rec_.count(done);
        ASSERT_EQ(request(id_), 0);
        ASSERT_EQ(vxxml_wait_finish(id_, type, 30), 0);
        ASSERT_TRUE(rec_.wait_count(done, before + n, 2000));
    }

    int id_ = -1;
    Recorder rec_;
    std::vector<std::unique_ptr<xmltest::Server>> devs_;
};

TEST_F(ModulePass, DeadModuleInTheMiddle) {
    ASSERT_EQ(add(device("M0")->port()), 0);
    ASSERT_EQ(add(xmltest::refused_port()), 1);
    ASSERT_EQ(add(device("M2")->port()), 2);
    pass(vxxml_get_values, VXXML_FINISH_VALUES, "all_values");

    std::vector<Call> c;
    for (const Call &x : rec_.all())
        if (x.what == "values" || x.what == "all_values") c.push_back(x);
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[0].index, 0);
    EXPECT_EQ(c[0].text, "M0");
    EXPECT_EQ(c[1].index, 1);
    EXPECT_FALSE(c[1].data);
    EXPECT_EQ(c[2].index, 2);
    EXPECT_EQ(c[2].text, "M2");
    EXPECT_EQ(c[3].what, "all_values");
    EXPECT_EQ(rec_.count("failed"), 1);

    EXPECT_EQ(code_of(id_), 0) << "the connection's record is back at 0 after a pass";
    vx_error_t e;
    ASSERT_EQ(vxxml_error_many(id_, 1, &e), 0);
    EXPECT_EQ(e.sdk_code, VXXML_E_SOCKET_CONNECT);
    ASSERT_EQ(vxxml_error_many(id_, 0, &e), 0);
    EXPECT_EQ(e.sdk_code, 0);

    // Module accessors: the good ones hand out their own copies.
    vxxml_values_t *v;
    vxxml_values_count_t *n;
    ASSERT_EQ(vxxml_get_values_cache_many(id_, 2, &v, &n), 0);
    EXPECT_STREQ(v->Root_Agent_DeviceName, "M2");
    ASSERT_EQ(vxxml_get_values_cache_many(id_, 0, &v, &n), 0);
    EXPECT_STREQ(v->Root_Agent_DeviceName, "M0");
    char *xml;
    int len, time = 0;
    EXPECT_EQ(vxxml_get_values_xml_many(id_, 1, &xml, &len), -1);
    EXPECT_EQ(code_of(id_), VXXML_E_SOCKET_CONNECT)
        << "the module's failure is copied to the connection";
    EXPECT_EQ(vxxml_get_values_many_status(id_, 1, &time), -1);
    EXPECT_EQ(code_of(id_), VXXML_E_FILE_NOT_FOUND);
    EXPECT_GT(time, 0) << "stamped by the failed job too";
    EXPECT_EQ(vxxml_get_values_many_status(id_, 0, &time), 0);
}

TEST_F(ModulePass, InactiveModulesAreSkipped) {
    xmltest::Server *a = device("A");
    xmltest::Server *b = device("B");
    ASSERT_EQ(add(a->port()), 0);
    ASSERT_EQ(add(b->port()), 1);
    int flags[2] = {0, 1};
    ASSERT_EQ(vxxml_active_modules(id_, flags), 0);
    pass(vxxml_get_setup, VXXML_FINISH_SETUP, "all_setup");
    EXPECT_EQ(a->requests().size(), 0u);
    EXPECT_EQ(b->requests().size(), 1u);
    EXPECT_EQ(rec_.count("setup"), 1);
    vxxml_setup_t s;
    vxxml_setup_count_t sc;
    ASSERT_EQ(vxxml_get_setup_cache_many_copy(id_, 1, &s, &sc), 0);
    EXPECT_STREQ(s.Root_Network_Name, "B");
}

TEST_F(ModulePass, ModulesUseTheirOwnCredentials) {
    xmltest::Server *a = device("A");
    xmltest::Server *b = device("B");
    vxxml_settings_t s;
    vxxml_clr_settings_struct(&s);
    strcpy(s.get_user, "admin");
    strcpy(s.set_user, "admin");
    ASSERT_EQ(add(a->port()), 0);
    ASSERT_EQ(add(b->port(), &s), 1);
    pass(vxxml_get_setup, VXXML_FINISH_SETUP, "all_setup");
    EXPECT_EQ(a->requests()[0], "GET /setup.xml HTTP/1.0\r\n\r\n");
    EXPECT_EQ(b->requests()[0], "GET /setup.xml HTTP/1.0\r\nAuthorization: Basic YWRtaW46\r\n\r\n");

    const char xml[] = "<Root><Network><Name>x</Name></Network></Root>";
    ASSERT_EQ(vxxml_send_setup_xml_many(id_, xml, (int)sizeof xml - 1), 0);
    pass([](int) { return 0; }, VXXML_FINISH_SEND, "sent", 2);
    ASSERT_EQ(a->requests().size(), 2u);
    ASSERT_EQ(b->requests().size(), 2u);
    EXPECT_EQ(a->requests()[1].find("Authorization"), std::string::npos);
    EXPECT_NE(b->requests()[1].find("Authorization: Basic YWRtaW46\r\n"), std::string::npos);
    EXPECT_EQ(vxxml_finish(id_, VXXML_FINISH_SETUP), 0) << "a send pass finishes setup too";
}

TEST_F(ModulePass, FailedPostIsKeptInTheModuleRecord) {
    xmltest::Server *a = device("A");
    xmltest::Server bad;
    bad.set_reply(xmltest::ok("", 401));
    ASSERT_EQ(add(a->port()), 0);
    ASSERT_EQ(add(bad.port()), 1);
    int codes_in_callback[2] = {-1, -1};
    rec_.on_call = [&](const Call &c) {
        if (c.what != "sent") return;
        vx_error_t e;
        if (vxxml_error_many(c.id, c.index, &e) == 0) codes_in_callback[c.index] = e.sdk_code;
    };
    const char xml[] = "<Root><Network><Name>x</Name></Network></Root>";
    ASSERT_EQ(vxxml_send_setup_xml_many(id_, xml, (int)sizeof xml - 1), 0);
    pass([](int) { return 0; }, VXXML_FINISH_SEND, "sent", 2);
    std::vector<Call> c = rec_.all();
    EXPECT_EQ(codes_in_callback[0], 0);
    EXPECT_EQ(codes_in_callback[1], 48) << "recorded before its delivery";
    vx_error_t e;
    ASSERT_EQ(vxxml_error_many(id_, 1, &e), 0);
    EXPECT_EQ(e.sdk_code, VXXML_E_HTTP_401);
    EXPECT_EQ(code_of(id_), 0);
}

} // namespace

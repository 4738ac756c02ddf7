// HTTP exchanges of single-device connections against a scripted device on
// loopback: request bytes, statuses, limits, time-outs, closes, queued jobs
// and the SNMP manager. Runs inside scripts/netrun.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "fault_resources.h"
#include "poll_until.h"
#include "support/fake_http.h"
#include "support/xml_env.h"

using namespace std::chrono;
using xmltest::code_of;
using xmltest::open_running;
using xmltest::Recorder;
using xmltest::Reply;

namespace {

const char kLoopback[] = "127.0.0.1";

class Exchange : public xmltest::LibTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(getenv("VX_NET_INSIDE")) << "run inside scripts/netrun";
        xmltest::LibTest::SetUp();
        settings_ = make_settings("", "", "", "");
    }

    vxxml_settings_t make_settings(const std::string &gu, const std::string &gp,
                                   const std::string &su, const std::string &sp) {
        vxxml_settings_t s;
        vxxml_clr_settings_struct(&s);
        s.callbacks = Recorder::table();
        strncpy(s.get_user, gu.c_str(), sizeof s.get_user - 1);
        strncpy(s.get_password, gp.c_str(), sizeof s.get_password - 1);
        strncpy(s.set_user, su.c_str(), sizeof s.set_user - 1);
        strncpy(s.set_password, sp.c_str(), sizeof s.set_password - 1);
        return s;
    }

    int open_to(int port) { return open_running(kLoopback, port, &settings_, &rec_); }

    // Runs one job to its end and its callback: the connection's code then.
    int run(int id, int (*request)(int), unsigned type, const char *callback, int seconds = 15) {
        int n = rec_.count(callback);
        EXPECT_EQ(request(id), 0);
        EXPECT_EQ(vxxml_wait_finish(id, type, seconds), 0);
        EXPECT_TRUE(rec_.wait_count(callback, n + 1, 2000)) << callback;
        return code_of(id);
    }
    int fetch_values(int id, int seconds = 15) {
        return run(id, vxxml_get_values, VXXML_FINISH_VALUES, "values", seconds);
    }
    int fetch_setup(int id) { return run(id, vxxml_get_setup, VXXML_FINISH_SETUP, "setup"); }
    // Sends the caller's setup text and waits for its callback.
    int send_xml(int id, const std::string &xml) {
        int n = rec_.count("sent");
        EXPECT_EQ(vxxml_send_setup_xml(id, xml.c_str(), (int)xml.size()), 0);
        EXPECT_EQ(vxxml_wait_finish(id, VXXML_FINISH_SEND, 15), 0);
        EXPECT_TRUE(rec_.wait_count("sent", n + 1, 2000));
        return code_of(id);
    }

    xmltest::Server dev_;
    Recorder rec_;
    vxxml_settings_t settings_;
};

// ---- Request bytes.

struct RequestCase {
    const char *name;
    std::string get_user, get_password, set_user, set_password;
    std::string setup_get; // expected request of the setup GET
    std::string post_auth; // expected Authorization line of the POST, "" for none
};

const RequestCase kRequestCases[] = {
    {"no_credentials", "", "", "", "", "GET /setup.xml HTTP/1.0\r\n\r\n", ""},
    {"get_user_only", "admin", "pw", "", "",
     "GET /setup.xml HTTP/1.0\r\nAuthorization: Basic YWRtaW46cHc=\r\n\r\n", ""},
    {"set_password_without_user", "", "", "", "secret", "GET /setup.xml HTTP/1.0\r\n\r\n", ""},
    {"both", "Aladdin", "open sesame", "admin", "",
     "GET /setup.xml HTTP/1.0\r\nAuthorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==\r\n\r\n",
     "Authorization: Basic YWRtaW46\r\n"},
};

class RequestBytes : public Exchange, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(RequestBytes, GetsAndPostAsSent) {
    const RequestCase &c = GetParam();
    settings_ = make_settings(c.get_user, c.get_password, c.set_user, c.set_password);
    dev_.set_handler([](const std::string &req) {
        return xmltest::ok(req.rfind("GET /values", 0) == 0 ? xmltest::values_doc("D")
                                                            : xmltest::setup_doc("N"));
    });
    int id = open_to(dev_.port());
    ASSERT_GT(id, 0);
    EXPECT_EQ(fetch_values(id), 0);
    EXPECT_EQ(fetch_setup(id), 0);
    EXPECT_EQ(send_xml(id, "<Root><Network><Name>x</Name></Network></Root>"), 0);

    std::vector<std::string> r = dev_.requests();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0], "GET /values.xml HTTP/1.0\r\n\r\n");
    EXPECT_EQ(r[1], c.setup_get);
    const std::string body = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                             "<Root><Network><Name>x</Name></Network></Root>";
    EXPECT_EQ(r[2], "POST /setup.xml HTTP/1.0\r\n" + c.post_auth +
                        "Content-Type: text/xml\r\nContent-Length: " + std::to_string(body.size()) +
                        "\r\n\r\n" + body);
}

INSTANTIATE_TEST_SUITE_P(Table, RequestBytes, ::testing::ValuesIn(kRequestCases),
                         [](const ::testing::TestParamInfo<RequestCase> &i) {
                             return std::string(i.param.name);
                         });

TEST_F(Exchange, LongestCredentialsGoOutWhole) {
    settings_ = make_settings(std::string(99, 'u'), std::string(99, 'p'), "", "");
    dev_.set_reply(xmltest::ok(xmltest::setup_doc("N")));
    int id = open_to(dev_.port());
    ASSERT_GT(id, 0);
    EXPECT_EQ(fetch_setup(id), 0);
    ASSERT_EQ(dev_.requests().size(), 1u);
    EXPECT_EQ(dev_.requests()[0].size(), 318u);
}

// ---- Statuses and the body.

TEST_F(Exchange, StatusTable) {
    struct {
        int status, code;
    } rows[] = {{401, VXXML_E_HTTP_401},
                {404, VXXML_E_HTTP_404},
                {505, VXXML_E_HTTP_505},
                {200, 0},
                {302, 0},
                {418, 0}};
    int id = open_to(dev_.port());
    ASSERT_GT(id, 0);
    for (const auto &row : rows) {
        dev_.set_reply(
            xmltest::ok(xmltest::values_doc("S" + std::to_string(row.status)), row.status));
        EXPECT_EQ(fetch_values(id), row.code) << row.status;
        char *xml = nullptr;
        int len = 0;
        EXPECT_EQ(vxxml_get_values_xml(id, &xml, &len), row.code ? -1 : 0) << row.status;
        if (!row.code) {
            EXPECT_NE(std::string(xml, len).find("S" + std::to_string(row.status)),
                      std::string::npos);
        }
    }
}

// A values document padded with a comment to exactly n bytes.
std::string doc_of_size(size_t n) {
    std::string doc = xmltest::values_doc("Big");
    std::string pad = "<!--" + std::string(n - doc.size() - 7, 'x') + "-->";
    return doc + pad;
}

TEST_F(Exchange, BodyLimit) {
    int id = open_to(dev_.port());
    ASSERT_GT(id, 0);
    std::string fits = doc_of_size(19999);
    ASSERT_EQ(fits.size(), 19999u);
    dev_.set_reply(xmltest::ok(fits));
    EXPECT_EQ(fetch_values(id), 0);
    char *xml = nullptr;
    int len = 0;
    ASSERT_EQ(vxxml_get_values_xml(id, &xml, &len), 0);
    EXPECT_EQ(len, 19999);

    dev_.set_reply(xmltest::ok(doc_of_size(20000)));
    EXPECT_EQ(fetch_values(id), 12);
    EXPECT_EQ(rec_.all().back().data, false);
}

TEST_F(Exchange, SplitHeaderIsRecognised) {
    Reply r;
    r.segments = {"HTTP/1.0 200 OK\r\n", "X-Pad: " + std::string(1500, 'p') + "\r\nContent-Ty",
                  "pe: text/xml\r\n\r", "\n" + xmltest::values_doc("Split")};
    r.gap_ms = 30;
    dev_.set_reply(r);
    int id = open_to(dev_.port());
    ASSERT_GT(id, 0);
    EXPECT_EQ(fetch_values(id), 0);
    EXPECT_EQ(rec_.all().back().text, "Split");
    char *xml = nullptr;
    int len = 0;
    ASSERT_EQ(vxxml_get_values_xml(id, &xml, &len), 0);
    // The body exactly, as the parser left it (its root tag rewritten).
    std::string doc = xmltest::values_doc("Split");
    EXPECT_EQ(len, (int)doc.size());
    EXPECT_EQ(std::string(xml, len).substr(doc.find("<Agent>")), doc.substr(doc.find("<Agent>")));
}

TEST_F(Exchange, HeaderThatNeverEndsFails) {
    Reply r;
    r.segments = {"HTTP/1.0 200 OK\r\n", "Content-Type: text/xml\r\n"};
    dev_.set_reply(r);
    int id = open_to(dev_.port());
    ASSERT_GT(id, 0);
    EXPECT_EQ(fetch_values(id), 45);
}

TEST_F(Exchange, DocumentWithoutDeclarationParsesButIsRefusedByAccessors) {
    std::string doc = xmltest::values_doc("NoDecl");
    doc = doc.substr(doc.find('\n') + 1);
    dev_.set_reply(xmltest::ok(doc));
    int id = open_to(dev_.port());
    ASSERT_GT(id, 0);
    EXPECT_EQ(fetch_values(id), 0);
    EXPECT_TRUE(rec_.all().back().data);
    EXPECT_EQ(rec_.all().back().text, "NoDecl");
    char *xml;
    int len;
    EXPECT_EQ(vxxml_get_values_xml(id, &xml, &len), -1);
    EXPECT_EQ(code_of(id), VXXML_E_FILE_NOT_VALID);
}

// ---- Silence, held connections, unreachable devices.

TEST_F(Exchange, SilentDeviceFailsAfterTenSeconds) {
    Reply r;
    r.hold_ms = -1; // reads the request, answers nothing
    dev_.set_reply(r);
    int id = open_to(dev_.port());
    ASSERT_GT(id, 0);
    auto t0 = steady_clock::now();
    EXPECT_EQ(fetch_values(id, 20), 45);
    auto took = steady_clock::now() - t0;
    EXPECT_GE(took, milliseconds(9500));
    EXPECT_LT(took, milliseconds(12500));
}

TEST_F(Exchange, DeviceThatKeepsTheSocketOpenCompletesAfterTenSeconds) {
    Reply r = xmltest::ok(xmltest::values_doc("Held"));
    r.hold_ms = -1;
    dev_.set_reply(r);
    int id = open_to(dev_.port());
    ASSERT_GT(id, 0);
    auto t0 = steady_clock::now();
    EXPECT_EQ(fetch_values(id, 20), 0);
    auto took = steady_clock::now() - t0;
    EXPECT_GE(took, milliseconds(9500));
    EXPECT_LT(took, milliseconds(12500));
    EXPECT_EQ(rec_.all().back().text, "Held");
}

TEST_F(Exchange, RefusedPortFailsAtOnceWithConnectFailed) {
    int id = open_to(xmltest::refused_port());
    ASSERT_GT(id, 0);
    auto t0 = steady_clock::now();
    EXPECT_EQ(fetch_values(id), 28);
    EXPECT_LT(steady_clock::now() - t0, seconds(3));
    std::vector<xmltest::Call> c = rec_.all();
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].what, "failed");
    EXPECT_EQ(c[0].index, -1);
    EXPECT_EQ(c[0].error_code, VXXML_E_SOCKET_CONNECT);
    EXPECT_EQ(c[1].what, "values");
    EXPECT_FALSE(c[1].data);
    char *xml;
    int len;
    EXPECT_EQ(vxxml_get_values_xml(id, &xml, &len), -1);
    EXPECT_EQ(code_of(id), VXXML_E_SOCKET_CONNECT) << "accessors leave the job's failure in place";
}

TEST_F(Exchange, StalledConnectFailsAfterFiveWaits) {
    xmltest::StalledListener stalled;
    int id = open_to(stalled.port());
    ASSERT_GT(id, 0);
    auto t0 = steady_clock::now();
    EXPECT_EQ(fetch_values(id, 15), 28);
    auto took = steady_clock::now() - t0;
    EXPECT_GE(took, milliseconds(4500));
    EXPECT_LT(took, milliseconds(7500));
    EXPECT_EQ(rec_.kinds(), (std::vector<std::string>{"failed", "values"}));
}

TEST_F(Exchange, UnresolvableHostEmptiesTheAddress) {
    int id = open_running("host.invalid", 80, &settings_, &rec_);
    ASSERT_GT(id, 0);
    EXPECT_EQ(fetch_values(id, 30), 89);
    char ip[16] = "x";
    int port = 0;
    ASSERT_EQ(vxxml_get_module(id, ip, &port), 0);
    EXPECT_STREQ(ip, "");
    EXPECT_EQ(port, 80);
}

TEST_F(Exchange, ConnectedAndAddressAfterAJob) {
    dev_.set_reply(xmltest::ok(xmltest::values_doc("A")));
    int id = open_to(dev_.port());
    ASSERT_GT(id, 0);
    char ip[16];
    int port;
    ASSERT_EQ(vxxml_get_module(id, ip, &port), 0);
    EXPECT_STREQ(ip, "") << "empty before the first connect";
    EXPECT_EQ(fetch_values(id), 0);
    EXPECT_EQ(rec_.kinds(), (std::vector<std::string>{"connected", "values"}));
    ASSERT_EQ(vxxml_get_module(id, ip, &port), 0);
    EXPECT_STREQ(ip, kLoopback);
    EXPECT_EQ(port, dev_.port());
}

// ---- Closing while a job runs, and from inside a callback.

TEST_F(Exchange, CloseWhileAJobRunsLeavesNothingBehind) {
    Reply r = xmltest::ok(xmltest::values_doc("Late"));
    r.delay_ms = 4000;
    dev_.set_reply(r);
    int fds = vxtest::resources_now().fds, threads = vxtest::resources_now().threads;
    int id = open_to(dev_.port());
    ASSERT_GT(id, 0);
    ASSERT_EQ(vxxml_get_values(id), 0);
    ASSERT_TRUE(dev_.wait_requests(1, 5000));
    auto t0 = steady_clock::now();
    EXPECT_EQ(vxxml_close(id), 0);
    EXPECT_LT(steady_clock::now() - t0, milliseconds(2500));
    std::this_thread::sleep_for(milliseconds(300));
    EXPECT_EQ(rec_.count("values"), 0) << "no callback after the close";
    // The device still holds its end (and its thread) while it waits.
    int held = dev_.open_connections();
    EXPECT_EQ(held, 1);
    EXPECT_EQ(vxtest::resources_now().fds, fds + held) << "the exchange's socket was closed";
    EXPECT_EQ(vxtest::resources_now().threads, threads + held) << "the worker ended";
    EXPECT_EQ(vxxml_get_values(id), -1);
    EXPECT_EQ(code_of(id), VXXML_E_THREAD_NOT_RUN);
}

// A callback ends its connection from inside: nothing more is called, and
// neither the worker nor the exchange's socket (still open in `connected`)
// is left behind.
TEST_F(Exchange, CloseFromInsideACallback) {
    dev_.set_reply(xmltest::ok(xmltest::values_doc("Cb")));
    struct {
        const char *in;
        std::vector<std::string> kinds;
    } rows[] = {
        {"values", {"connected", "values"}},
        {"connected", {"connected"}},
    };
    for (const auto &r : rows) {
        Recorder rec;
        int fds = vxtest::resources_now().fds, threads = vxtest::resources_now().threads;
        std::string in = r.in;
        rec.on_call = [in](const xmltest::Call &c) {
            if (c.what == in) vxxml_close_for_callback(c.id);
        };
        int id = open_running(kLoopback, dev_.port(), &settings_, &rec);
        ASSERT_GT(id, 0);
        ASSERT_EQ(vxxml_get_values(id), 0);
        ASSERT_TRUE(rec.wait_total(r.kinds.size(), 5000)) << r.in;
        ASSERT_TRUE(
            vxtest::poll_until([&] { return vxtest::resources_now().threads == threads; }, 3000))
            << r.in;
        EXPECT_TRUE(vxtest::poll_until([&] { return vxtest::resources_now().fds == fds; }, 3000))
            << r.in << ": " << vxtest::resources_now().fds - fds << " descriptors left";
        EXPECT_EQ(vxxml_type_of(id), -1) << r.in;
        EXPECT_EQ(code_of(id), VXXML_E_THREAD_NOT_RUN) << r.in << ": the slot is free";
        EXPECT_EQ(rec.kinds(), r.kinds) << r.in;
    }
}

// ---- Queued jobs.

TEST_F(Exchange, BackToBackRequestsBothRun) {
    dev_.set_handler([](const std::string &req) {
        Reply r = xmltest::ok(req.rfind("GET /values", 0) == 0 ? xmltest::values_doc("V")
                                                               : xmltest::setup_doc("S"));
        r.delay_ms = 200;
        return r;
    });
    int id = open_to(dev_.port());
    ASSERT_GT(id, 0);
    ASSERT_EQ(vxxml_get_values(id), 0);
    ASSERT_EQ(vxxml_get_setup(id), 0);
    EXPECT_NE(code_of(id), VXXML_E_SEM_POST) << "a pending wake-up is no error";
    ASSERT_EQ(vxxml_wait_finish(id, VXXML_FINISH_SETUP, 10), 0);
    ASSERT_EQ(vxxml_wait_finish(id, VXXML_FINISH_VALUES, 10), 0);
    EXPECT_TRUE(rec_.wait_count("setup", 1, 2000));
    EXPECT_EQ(dev_.requests().size(), 2u);
    EXPECT_EQ(rec_.count("values"), 1);
}

// ---- POST replies.

TEST_F(Exchange, PostReplyBecomesTheSetup) {
    dev_.set_reply(xmltest::ok(xmltest::setup_doc("Posted")));
    int id = open_to(dev_.port());
    ASSERT_GT(id, 0);
    EXPECT_EQ(send_xml(id, "<Root><Network><Name>Posted</Name></Network></Root>"), 0);
    EXPECT_EQ(rec_.all().back().what, "sent");
    EXPECT_EQ(rec_.all().back().text, "Posted");
    EXPECT_EQ(vxxml_finish(id, VXXML_FINISH_SETUP), 0);
    vxxml_setup_t setup;
    vxxml_setup_count_t counts;
    ASSERT_EQ(vxxml_get_setup_cache_copy(id, &setup, &counts), 0);
    EXPECT_STREQ(setup.Root_Network_Name, "Posted");
}

TEST_F(Exchange, FailedPostReplyLeavesNoPartialSetup) {
    // The POST's reply outgrows the buffer part-way; GETs are answered well.
    dev_.set_handler([](const std::string &req) {
        if (req.rfind("POST", 0) == 0)
            return xmltest::ok(xmltest::setup_doc("New") + std::string(25000, ' '));
        if (req.rfind("GET /values", 0) == 0) return xmltest::ok(xmltest::values_doc("V"));
        return xmltest::ok(xmltest::setup_doc("Old"));
    });
    int id = open_to(dev_.port());
    ASSERT_GT(id, 0);
    EXPECT_EQ(fetch_setup(id), 0);
    EXPECT_EQ(send_xml(id, "<Root><Network><Name>New</Name></Network></Root>"), 12);
    EXPECT_FALSE(rec_.all().back().data);
    // A later job resets the record; the setup text stays gone.
    EXPECT_EQ(fetch_values(id), 0);
    char *text;
    int len = -1;
    EXPECT_EQ(vxxml_get_setup_xml(id, &text, &len), -1);
    EXPECT_EQ(code_of(id), VXXML_E_FILE_NOT_FOUND);
}

// ---- SNMP manager.

TEST_F(Exchange, SnmpManagerWrite) {
    settings_ = make_settings("", "", "admin", "pw"); // never used for this POST
    dev_.set_reply(xmltest::ok(xmltest::setup_doc("M", "192.168.1.10", 162)));
    int id = open_to(dev_.port());
    ASSERT_GT(id, 0);
    ASSERT_EQ(vxxml_set_snmp_manager(id, "192.168.1.10", 162), 0);
    ASSERT_EQ(vxxml_wait_finish(id, VXXML_FINISH_SEND, 15), 0);
    ASSERT_TRUE(rec_.wait_count("sent", 1, 2000));
    ASSERT_EQ(dev_.requests().size(), 1u);
    const std::string body = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Root>\n<SnmpTraps>\n"
                             "<Entry>\n<Idx>1</Idx>\n<Community>public</Community>\n"
                             "<IPaddr>192.168.1.10</IPaddr>\n<Port>162</Port>\n<E>1</E>\n"
                             "</Entry>\n</SnmpTraps>\n</Root>";
    EXPECT_EQ(dev_.requests()[0], "POST /setup.xml HTTP/1.0\r\nContent-Type: text/xml\r\n"
                                  "Content-Length: " +
                                      std::to_string(body.size()) + "\r\n\r\n" + body);
    EXPECT_EQ(rec_.all().back().what, "sent");
    EXPECT_EQ(rec_.all().back().snmp_traps, 1);
}

TEST_F(Exchange, SnmpManagerRead) {
    dev_.set_reply(xmltest::ok(xmltest::setup_doc("M", "10.1.2.3", 1162)));
    int id = open_to(dev_.port());
    ASSERT_GT(id, 0);
    char ip[16];
    int port = 0;
    EXPECT_EQ(vxxml_get_snmp_manager_cache(id, ip, &port), -1);
    EXPECT_EQ(code_of(id), VXXML_E_IP_PORT_NOT_FOUND);
    ASSERT_EQ(vxxml_get_snmp_manager(id), 0);
    ASSERT_EQ(vxxml_wait_finish(id, VXXML_FINISH_SNMP_MANAGER, 15), 0);
    ASSERT_TRUE(rec_.wait_count("setup", 1, 2000));
    ASSERT_EQ(vxxml_get_snmp_manager_cache(id, ip, &port), 0);
    EXPECT_STREQ(ip, "10.1.2.3");
    EXPECT_EQ(port, 1162);
    EXPECT_EQ(rec_.all().back().what, "setup");

    // A failed read forgets the manager.
    dev_.set_reply(xmltest::ok("", 404));
    ASSERT_EQ(vxxml_get_snmp_manager(id), 0);
    ASSERT_EQ(vxxml_wait_finish(id, VXXML_FINISH_SNMP_MANAGER, 15), 0);
    EXPECT_EQ(vxxml_get_snmp_manager_cache(id, ip, &port), -1);
    EXPECT_EQ(code_of(id), VXXML_E_IP_PORT_NOT_FOUND);
}

} // namespace

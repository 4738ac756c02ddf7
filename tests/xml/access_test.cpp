// Requests, result accessors, callbacks and credentials without a network:
// documents reach the connection through the load requests.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "support/xml_env.h"

using xmltest::code_of;
using xmltest::Recorder;

namespace {

// Each test starts with one running connection whose Recorder counts callbacks. Documents are
// pushed in with load(), which queues a load job and blocks until both the job's finish flag and
// its callback have arrived. The accessors are then called on that connection and judged by their
// return value, 0 or -1, and by the code left in the error record. A refusal on a valid id is read
// back from that id's own record, while an id out of range or a timed-out wait is read from slot
// 0.
class Access : public xmltest::LibTest {
protected:
    void SetUp() override {
        xmltest::LibTest::SetUp();
        vxxml_settings_t s;
        vxxml_clr_settings_struct(&s);
        s.callbacks = Recorder::table();
        // Nothing connects: no job of these tests touches the network.
        id_ = xmltest::open_running("127.0.0.1", 9, &s, &rec_);
        ASSERT_GT(id_, 0);
    }

    // Loads a document and waits for its callback.
    void load(int kind, const std::string &text) {
        const char *cb = kind == 0 ? "values" : "setup";
        // The count is taken before the request, so waiting for n + 1 can only be met by this job
        // and not by a callback from an earlier load.
        int n = rec_.count(cb);
        if (kind == 0)
            ASSERT_EQ(vxxml_load_values(id_, text.c_str(), (int)text.size()), 0);
        else
            ASSERT_EQ(vxxml_load_setup(id_, text.c_str(), (int)text.size()), 0);
        ASSERT_EQ(vxxml_wait_finish(
                      id_, kind == 0 ? VXXML_FINISH_LOAD_VALUES : VXXML_FINISH_LOAD_SETUP, 5),
                  0);
        // A failed ASSERT in this helper returns from load() only. The calling test goes on, so
        // its later checks may fail as a consequence.
        ASSERT_TRUE(rec_.wait_count(cb, n + 1, 2000));
    }

    int id_ = -1;
    // Its address is handed to the library as the callback context, so it has to live for as long
    // as the connection can call back.
    Recorder rec_;
};

// Binary mode keeps the bytes as written. A file that can't be opened gives an empty string, not
// an error.
std::string read_file(const std::string &path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

TEST_F(Access, EveryFormAfterALoad) {
    const std::string doc = xmltest::values_doc("Hall");
    load(0, doc);
    EXPECT_EQ(vxxml_finish(id_, VXXML_FINISH_VALUES), 0) << "a load finishes the document";

    char *xml = nullptr;
    int len = 0;
    ASSERT_EQ(vxxml_get_values_xml(id_, &xml, &len), 0);
    EXPECT_EQ(len, (int)doc.size());

    // Static because the copy form takes no buffer size: the caller must bring room for the
    // largest document, which is too much to put on the stack lightly.
    static char copy[VXXML_BUFFER_SIZE_MAX];
    int copy_len = 0;
    ASSERT_EQ(vxxml_get_values_xml_copy(id_, copy, &copy_len), 0);
    // The left side is read up to its terminator, the right side by length, so equality also
    // proves that the copy is terminated in the right place.
    EXPECT_EQ(std::string(copy), std::string(xml, len));
    EXPECT_EQ(copy_len, len);

    vxxml_values_t *cache = nullptr;
    vxxml_values_count_t *counts = nullptr;
    ASSERT_EQ(vxxml_get_values_cache(id_, &cache, &counts), 0);
    EXPECT_STREQ(cache->Root_Agent_DeviceName, "Hall");
    EXPECT_EQ(counts->SenSet, 1);

    static vxxml_values_t v;
    vxxml_values_count_t c;
    ASSERT_EQ(vxxml_get_values_cache_copy(id_, &v, &c), 0);
    EXPECT_STREQ(v.Root_SenSet_Entry_Value[0], "21.5");
    EXPECT_EQ(c.SenSet, 1);

    // mkstemp writes the chosen name over the X characters, so this has to be a writable array.
    // The descriptor is closed at once because the library opens the file by its path.
    char path[] = "/tmp/vxxml_access_XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    ASSERT_EQ(vxxml_get_values_to_file(id_, path), 0);
    EXPECT_EQ(read_file(path), std::string(xml, len)) << "the body, no terminator";
    unlink(path);
}

TEST_F(Access, SetupFormsReadTheSetupDocument) {
    load(1, xmltest::setup_doc("Net", "10.0.0.5", 162));
    vxxml_setup_t *setup = nullptr;
    vxxml_setup_count_t *counts = nullptr;
    ASSERT_EQ(vxxml_get_setup_cache(id_, &setup, &counts), 0);
    EXPECT_STREQ(setup->Root_Network_Name, "Net");
    EXPECT_EQ(counts->SnmpTraps, 1);
    char *xml;
    int len;
    EXPECT_EQ(vxxml_get_setup_xml(id_, &xml, &len), 0);
    // Values and setup have separate finish flags, so a loaded setup document doesn't open the
    // values accessors.
    EXPECT_EQ(vxxml_get_values_xml(id_, &xml, &len), -1) << "values never loaded";
    EXPECT_EQ(code_of(id_), VXXML_E_ACTION_NOT_FINISHED);
}

TEST_F(Access, RefusalsOfTheChecks) {
    char *xml;
    int len;
    EXPECT_EQ(vxxml_get_values_xml(id_, &xml, &len), -1);
    EXPECT_EQ(code_of(id_), VXXML_E_ACTION_NOT_FINISHED) << "never requested";

    std::string doc = xmltest::values_doc("X");
    // Cutting after the first newline drops the declaration line and leaves the elements whole.
    // The accessor refuses such a text although the job succeeded and its callback carried data.
    load(0, doc.substr(doc.find('\n') + 1)); // no declaration
    EXPECT_TRUE(rec_.all().back().data) << "the parse still succeeds";
    EXPECT_EQ(vxxml_get_values_xml(id_, &xml, &len), -1);
    EXPECT_EQ(code_of(id_), VXXML_E_FILE_NOT_VALID);

    load(0, "");
    // Here the job itself failed, so the accessor reports the parse failure and not the missing
    // declaration of the step before.
    EXPECT_EQ(vxxml_get_values_xml(id_, &xml, &len), -1);
    EXPECT_EQ(code_of(id_), VXXML_E_XML_NOT_VALID) << "an empty text does not parse";

    EXPECT_EQ(vxxml_get_values_xml(id_, nullptr, &len), -1);
    EXPECT_EQ(code_of(id_), VXXML_E_NULL_POINTER);
    // Id 100 has no slot to hold a record, so the code is found in slot 0.
    EXPECT_EQ(vxxml_get_values_xml(100, &xml, &len), -1);
    EXPECT_EQ(code_of(0), VXXML_E_ID_RANGE);
}

TEST_F(Access, FailedJobCodeStaysInPlace) {
    load(0, xmltest::values_doc("Ok"));
    // A load that fails leaves its code; the accessors keep it.
    load(0, "");
    char *xml;
    int len;
    // The second pass shows that a refused accessor call doesn't replace the job's code with one
    // of its own.
    for (int i = 0; i < 2; i++) {
        EXPECT_EQ(vxxml_get_values_xml(id_, &xml, &len), -1);
        EXPECT_EQ(code_of(id_), VXXML_E_XML_NOT_VALID);
    }
    load(0, xmltest::values_doc("Again"));
    EXPECT_EQ(vxxml_get_values_xml(id_, &xml, &len), 0);
}

TEST_F(Access, ToFileInAMissingDirectory) {
    load(0, xmltest::values_doc("F"));
    EXPECT_EQ(vxxml_get_values_to_file(id_, "/nonexistent-dir/v.xml"), -1);
    EXPECT_EQ(code_of(id_), VXXML_E_FILE_OPEN);
    EXPECT_EQ(vxxml_get_values_to_file(id_, nullptr), -1);
    EXPECT_EQ(code_of(id_), VXXML_E_FILE_OPEN);
}

TEST_F(Access, LoadLengthLimit) {
    std::string doc = xmltest::values_doc("L");
    // The comment marks take 4 + 3 = 7 characters, hence the 7 in the filler length. For a
    // document of 500 characters the filler is 19492, and 500 + 4 + 19492 + 3 = 19999. A comment
    // after the root element keeps the document well formed.
    std::string big = doc + "<!--" + std::string(19999 - doc.size() - 7, 'x') + "-->";
    ASSERT_EQ(big.size(), 19999u);
    load(0, big);
    char *xml;
    int len;
    EXPECT_EQ(vxxml_get_values_xml(id_, &xml, &len), 0);
    EXPECT_EQ(len, 19999);

    // One more character makes 20000, the first length refused. A negative length gets the same
    // code.
    std::string over = big + " ";
    EXPECT_EQ(vxxml_load_values(id_, over.c_str(), (int)over.size()), -1);
    EXPECT_EQ(code_of(id_), VXXML_E_LENGTH_TOO_BIG);
    EXPECT_EQ(vxxml_load_setup(id_, over.c_str(), -1), -1);
    EXPECT_EQ(code_of(id_), VXXML_E_LENGTH_TOO_BIG);
    EXPECT_EQ(vxxml_finish(id_, VXXML_FINISH_LOAD_SETUP), -1) << "a refused request queues nothing";
}

TEST_F(Access, ClosedConnectionRefusesWith40) {
    // Loading first makes sure the refusals below come from the close and not from a document that
    // was never there.
    load(0, xmltest::values_doc("Gone"));
    ASSERT_EQ(vxxml_close(id_), 0);
    char *xml;
    int len;
    vxxml_values_t *cache;
    vxxml_values_count_t *counts;
    EXPECT_EQ(vxxml_get_values_xml(id_, &xml, &len), -1);
    EXPECT_EQ(code_of(id_), VXXML_E_THREAD_NOT_RUN);
    EXPECT_EQ(vxxml_get_values_cache(id_, &cache, &counts), -1);
    EXPECT_EQ(code_of(id_), VXXML_E_THREAD_NOT_RUN);
    EXPECT_EQ(vxxml_get_values(id_), -1);
    EXPECT_EQ(vxxml_load_values(id_, "x", 1), -1);
    EXPECT_EQ(code_of(id_), VXXML_E_THREAD_NOT_RUN);
    vxxml_callback_t t;
    vxxml_clr_callback(0, &t);
    EXPECT_EQ(vxxml_callback(id_, &t), -1);
    EXPECT_EQ(code_of(id_), VXXML_E_THREAD_NOT_RUN);
}

TEST_F(Access, ReplacedCallbacksAreUsed) {
    vxxml_callback_t t;
    ASSERT_EQ(vxxml_clr_callback(0, &t), 0);
    EXPECT_EQ(t.values_read, nullptr);
    EXPECT_EQ(t.connect_failed, nullptr);
    ASSERT_EQ(vxxml_callback(id_, &t), 0);
    ASSERT_EQ(vxxml_load_values(id_, "<a/>", 4), 0);
    // With the callback cleared only the finish flag can be waited for; load() would wait for a
    // callback that never comes.
    ASSERT_EQ(vxxml_wait_finish(id_, VXXML_FINISH_LOAD_VALUES, 5), 0);
    t = Recorder::table();
    ASSERT_EQ(vxxml_callback(id_, &t), 0);
    load(0, "<a/>");
    EXPECT_EQ(rec_.count("values"), 1) << "only the job after the replacement called back";
}

TEST_F(Access, CredentialLimits) {
    // 99 characters is the longest user or password taken. When both are too long the user is
    // reported, so the user is checked first.
    struct {
        size_t user, password;
        int rc, code;
    } rows[] = {{99, 99, 0, 0},
                {100, 0, -1, VXXML_E_USER_TOO_LONG},
                {0, 100, -1, VXXML_E_PASSWORD_TOO_LONG},
                {100, 100, -1, VXXML_E_USER_TOO_LONG}};
    for (const auto &r : rows) {
        std::string u(r.user, 'u'), p(r.password, 'p');
        EXPECT_EQ(vxxml_authenticate_get(id_, u.c_str(), p.c_str()), r.rc);
        if (r.rc) {
            EXPECT_EQ(code_of(id_), r.code);
        }
        EXPECT_EQ(vxxml_authenticate_set(id_, u.c_str(), p.c_str()), r.rc);
        if (r.rc) {
            EXPECT_EQ(code_of(id_), r.code);
        }
    }
    EXPECT_EQ(vxxml_authenticate_get(id_, nullptr, nullptr), 0) << "null switches it off";
    EXPECT_EQ(vxxml_authenticate_get(100, "", ""), -1);
    EXPECT_EQ(code_of(0), VXXML_E_ID_RANGE);
}

TEST_F(Access, RefusedSendsQueueNothing) {
    const char xml[] = "<Root><Network><Name>x</Name></Network></Root>";
    EXPECT_EQ(vxxml_send_setup_xml(id_, xml, -1), -1);
    EXPECT_EQ(code_of(id_), VXXML_E_LENGTH_TOO_BIG);
    EXPECT_EQ(vxxml_set_snmp_manager(id_, "255.255.255.2555", 162), -1);
    EXPECT_EQ(code_of(id_), VXXML_E_IP_NOT_VALID) << "16 characters";
    // The flag starts out finished, so 0 here shows that neither refused call marked a send as
    // pending.
    EXPECT_EQ(vxxml_finish(id_, VXXML_FINISH_SEND), 0) << "the send flag stays finished";
}

TEST_F(Access, ModuleQueryOfASingleConnection) {
    // Room for 15 characters of dotted IPv4 and the terminator. The junk text shows that the call
    // really writes the empty string.
    char ip[16] = "junk";
    int port = 0;
    ASSERT_EQ(vxxml_get_module(id_, ip, &port), 0);
    EXPECT_STREQ(ip, "") << "no connect yet";
    EXPECT_EQ(port, 9);
    EXPECT_EQ(vxxml_get_module(0, ip, &port), -1);
    EXPECT_EQ(code_of(0), VXXML_E_THREAD_NOT_RUN) << "slot 0 is never a running connection";
    EXPECT_EQ(vxxml_get_module(100, ip, &port), -1);
    EXPECT_EQ(code_of(0), VXXML_E_ID_RANGE);
    // The test has opened a single connection so far, so the next id is in range but not running.
    // Its code goes to its own slot, unlike that of id 100.
    EXPECT_EQ(vxxml_get_module(id_ + 1, ip, &port), -1);
    EXPECT_EQ(code_of(id_ + 1), VXXML_E_THREAD_NOT_RUN);
    int many = xmltest::open_many_running(nullptr);
    ASSERT_GT(many, 0);
    EXPECT_EQ(vxxml_get_module(many, ip, &port), -1);
    EXPECT_EQ(code_of(many), VXXML_E_ID_NOT_FOUND);
}

TEST_F(Access, LoadRequestsOnAMultiModuleConnectionNeverFinish) {
    int many = xmltest::open_many_running(nullptr);
    ASSERT_GT(many, 0);
    ASSERT_EQ(vxxml_load_values(many, "<a/>", 4), 0);
    // The request was accepted, yet its flag never becomes finished. The limit of 0 keeps the test
    // short, and the timeout is recorded in slot 0, not in the connection's slot.
    EXPECT_EQ(vxxml_wait_finish(many, VXXML_FINISH_LOAD_VALUES, 0), -1);
    EXPECT_EQ(code_of(0), VXXML_E_TIMEOUT);
}

} // namespace

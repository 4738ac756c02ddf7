// Multi-module connections without a network: the module table, its
// refusals, a pass with no active module, and what a close leaves.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/xml_env.h"

using xmltest::code_of;
using xmltest::Recorder;

namespace {

class Modules : public xmltest::LibTest {
protected:
    void SetUp() override {
        xmltest::LibTest::SetUp();
        id_ = xmltest::open_many_running(&rec_);
        ASSERT_GT(id_, 0);
        vxxml_callback_t t = Recorder::table();
        ASSERT_EQ(vxxml_callback(id_, &t), 0);
    }

    int id_ = -1;
    Recorder rec_;
};

TEST_F(Modules, AddingModules) {
    EXPECT_EQ(vxxml_type_of(id_), 1);
    EXPECT_EQ(vxxml_count_modules(id_), 0);
    EXPECT_EQ(vxxml_add_module(id_, "10.200.1.1", 80, nullptr), 0);
    EXPECT_EQ(vxxml_add_module(id_, "10.200.1.1", 81, nullptr), 1) << "same address, other port";
    EXPECT_EQ(vxxml_add_module(id_, "10.200.1.1", 80, nullptr), -1);
    EXPECT_EQ(code_of(id_), VXXML_E_IP_PORT_IN_USE);
    EXPECT_EQ(vxxml_add_module(id_, "255.255.255.255X", 80, nullptr), -1);
    EXPECT_EQ(code_of(id_), VXXML_E_IP_NOT_VALID) << "16 characters";
    EXPECT_EQ(vxxml_add_module(id_, nullptr, 80, nullptr), -1);
    EXPECT_EQ(code_of(id_), VXXML_E_IP_NOT_VALID);
    EXPECT_EQ(vxxml_count_modules(id_), 2);

    char ip[16];
    int port = 0;
    ASSERT_EQ(vxxml_get_module_many(id_, 1, ip, &port), 0);
    EXPECT_STREQ(ip, "10.200.1.1");
    EXPECT_EQ(port, 81);
    EXPECT_EQ(vxxml_get_module_many(id_, 2, ip, &port), -1);
    EXPECT_EQ(code_of(id_), VXXML_E_INDEX_NOT_FOUND);
    EXPECT_EQ(vxxml_get_module_many(id_, -1, ip, &port), -1);
    EXPECT_EQ(code_of(id_), VXXML_E_INDEX_NOT_FOUND);
}

TEST_F(Modules, FiveHundredAtMost) {
    for (int i = 0; i < VXXML_MODULES_MAX; i++)
        ASSERT_EQ(vxxml_add_module(id_, "10.200.1.1", 1000 + i, nullptr), i);
    EXPECT_EQ(vxxml_add_module(id_, "10.200.1.2", 80, nullptr), -1);
    EXPECT_EQ(code_of(id_), VXXML_E_MODULES_FULL);
    EXPECT_EQ(vxxml_count_modules(id_), VXXML_MODULES_MAX);
}

TEST_F(Modules, SingleDeviceConnectionRefusesModuleFunctions) {
    int single = xmltest::open_running("127.0.0.1", 9, nullptr, nullptr);
    ASSERT_GT(single, 0);
    char ip[16];
    int port, time;
    EXPECT_EQ(vxxml_add_module(single, "10.200.1.1", 80, nullptr), -1);
    EXPECT_EQ(code_of(single), VXXML_E_ID_NOT_FOUND);
    EXPECT_EQ(vxxml_count_modules(single), -1);
    EXPECT_EQ(code_of(single), VXXML_E_ID_NOT_FOUND);
    EXPECT_EQ(vxxml_get_module_many(single, 0, ip, &port), -1);
    EXPECT_EQ(code_of(single), VXXML_E_ID_NOT_FOUND);
    EXPECT_EQ(vxxml_get_values_many_status(single, 0, &time), -1);
    EXPECT_EQ(code_of(single), VXXML_E_INDEX_NOT_VALID);
    int flags[1] = {0};
    EXPECT_EQ(vxxml_active_modules(single, flags), 0) << "nothing to switch";
    EXPECT_EQ(vxxml_add_module(100, "10.200.1.1", 80, nullptr), -1);
    EXPECT_EQ(code_of(0), VXXML_E_ID_RANGE);
}

TEST_F(Modules, PassWithoutActiveModuleCallsAllDoneOnce) {
    ASSERT_EQ(vxxml_add_module(id_, "10.200.1.1", 80, nullptr), 0);
    ASSERT_EQ(vxxml_add_module(id_, "10.200.1.2", 80, nullptr), 1);
    int off[2] = {0, 0};
    ASSERT_EQ(vxxml_active_modules(id_, off), 0);
    ASSERT_EQ(vxxml_get_values(id_), 0);
    ASSERT_EQ(vxxml_wait_finish(id_, VXXML_FINISH_VALUES, 5), 0);
    ASSERT_TRUE(rec_.wait_total(1, 2000));
    EXPECT_EQ(rec_.kinds(), (std::vector<std::string>{"all_values"}));
    EXPECT_EQ(code_of(id_), 0);

    // The same for a setup pass, queued back to back with another values pass.
    ASSERT_EQ(vxxml_get_setup(id_), 0);
    ASSERT_EQ(vxxml_get_values(id_), 0);
    ASSERT_EQ(vxxml_wait_finish(id_, VXXML_FINISH_SETUP, 5), 0);
    ASSERT_EQ(vxxml_wait_finish(id_, VXXML_FINISH_VALUES, 5), 0);
    ASSERT_TRUE(rec_.wait_total(3, 2000));
    EXPECT_EQ(rec_.count("all_setup"), 1);
    EXPECT_EQ(rec_.count("all_values"), 2);
}

TEST_F(Modules, ModuleAccessorsBeforeAnyJob) {
    ASSERT_EQ(vxxml_add_module(id_, "10.200.1.1", 80, nullptr), 0);
    char *xml;
    int len, time = -1;
    EXPECT_EQ(vxxml_get_values_xml_many(id_, 1, &xml, &len), -1);
    EXPECT_EQ(code_of(id_), VXXML_E_INDEX_NOT_VALID) << "index equal to the count";
    EXPECT_EQ(vxxml_get_values_xml_many(id_, -1, &xml, &len), -1);
    EXPECT_EQ(code_of(id_), VXXML_E_INDEX_NOT_VALID);
    EXPECT_EQ(vxxml_get_setup_xml_many(id_, 0, &xml, &len), -1);
    EXPECT_EQ(code_of(id_), VXXML_E_FILE_NOT_FOUND);
    EXPECT_EQ(vxxml_get_values_many_status(id_, 0, &time), -1);
    EXPECT_EQ(code_of(id_), VXXML_E_FILE_NOT_FOUND);
    EXPECT_EQ(time, 0);
    vx_error_t e;
    EXPECT_EQ(vxxml_error_many(id_, 0, &e), 0);
    EXPECT_EQ(e.sdk_code, 0);
    EXPECT_EQ(vxxml_error_many(id_, 1, &e), -1);
    EXPECT_EQ(code_of(id_), VXXML_E_INDEX_NOT_VALID);
}

TEST_F(Modules, SendFormsMatchTheKindOfConnection) {
    int single = xmltest::open_running("127.0.0.1", 9, nullptr, nullptr);
    ASSERT_GT(single, 0);
    const char xml[] = "<Root><Network><Name>x</Name></Network></Root>";
    EXPECT_EQ(vxxml_send_setup_xml_many(single, xml, (int)sizeof xml - 1), -1);
    EXPECT_EQ(code_of(single), VXXML_E_ID_NOT_FOUND);
    EXPECT_EQ(vxxml_send_setup_xml(id_, xml, (int)sizeof xml - 1), -1);
    EXPECT_EQ(code_of(id_), VXXML_E_ID_NOT_FOUND);
    EXPECT_EQ(vxxml_set_snmp_manager(id_, "10.0.0.1", 162), -1);
    EXPECT_EQ(code_of(id_), VXXML_E_ID_NOT_FOUND);
    EXPECT_EQ(vxxml_get_snmp_manager(id_), -1);
    EXPECT_EQ(code_of(id_), VXXML_E_ID_NOT_FOUND);
    EXPECT_EQ(vxxml_send_setup_many(id_, nullptr), -1);
    EXPECT_EQ(code_of(id_), VXXML_E_NULL_POINTER);
    EXPECT_EQ(vxxml_finish(id_, VXXML_FINISH_SEND), 0) << "nothing was queued";
}

TEST_F(Modules, PreparedRequestsOfEveryModule) {
    ASSERT_EQ(vxxml_add_module(id_, "10.200.1.1", 80, nullptr), 0);
    vxxml_settings_t s;
    vxxml_clr_settings_struct(&s);
    strcpy(s.set_user, "admin");
    ASSERT_EQ(vxxml_add_module(id_, "10.200.1.2", 80, &s), 1);
    int off[2] = {0, 0}; // prepared, but not sent
    ASSERT_EQ(vxxml_active_modules(id_, off), 0);
    const char xml[] = "<Root><Network><Name>x</Name></Network></Root>";
    ASSERT_EQ(vxxml_send_setup_xml_many(id_, xml, (int)sizeof xml - 1), 0);
    ASSERT_EQ(vxxml_wait_finish(id_, VXXML_FINISH_SEND, 5), 0);
    EXPECT_EQ(rec_.count("sent"), 0) << "no module was active";
    EXPECT_EQ(vxxml_send_setup_xml_many(id_, xml, -1), -1);
    EXPECT_EQ(code_of(id_), VXXML_E_LENGTH_TOO_BIG);
}

int edits = 0;
void rename_module(vxxml_setup_t *setup) {
    edits++;
    strcpy(setup->Root_Network_Name, "edited");
}

TEST_F(Modules, EditFunctionRunsForEveryModule) {
    ASSERT_EQ(vxxml_add_module(id_, "10.200.1.1", 80, nullptr), 0);
    ASSERT_EQ(vxxml_add_module(id_, "10.200.1.2", 80, nullptr), 1);
    int off[2] = {0, 0};
    ASSERT_EQ(vxxml_active_modules(id_, off), 0);
    edits = 0;
    ASSERT_EQ(vxxml_send_setup_many(id_, rename_module), 0);
    EXPECT_EQ(edits, 2) << "called inside the call, active or not";
    ASSERT_EQ(vxxml_wait_finish(id_, VXXML_FINISH_SEND, 5), 0);
}

TEST_F(Modules, CloseLeavesASingleDeviceSlotWithoutModules) {
    ASSERT_EQ(vxxml_add_module(id_, "10.200.1.1", 80, nullptr), 0);
    ASSERT_EQ(vxxml_close(id_), 0);
    char ip[16];
    int port;
    char *xml;
    int len;
    EXPECT_EQ(vxxml_add_module(id_, "10.200.1.1", 80, nullptr), -1);
    EXPECT_EQ(code_of(id_), VXXML_E_ID_NOT_FOUND);
    EXPECT_EQ(vxxml_count_modules(id_), -1);
    EXPECT_EQ(code_of(id_), VXXML_E_ID_NOT_FOUND);
    EXPECT_EQ(vxxml_get_module_many(id_, 0, ip, &port), -1);
    EXPECT_EQ(code_of(id_), VXXML_E_ID_NOT_FOUND);
    EXPECT_EQ(vxxml_get_values_xml_many(id_, 0, &xml, &len), -1);
    EXPECT_EQ(code_of(id_), VXXML_E_INDEX_NOT_VALID);
    int on[1] = {1};
    EXPECT_EQ(vxxml_active_modules(id_, on), 0);
}

} // namespace

// Layout of the exported document structures: sizes, field order and the
// element tables they are generated from.
#include <gtest/gtest.h>
#include <stddef.h>
#include <string.h>

#include "vxxml_internal.h"

namespace {

static_assert(sizeof(vx_error_t) == 216, "error record");
static_assert(sizeof(vxxml_values_t) == 33980, "values structure");
static_assert(sizeof(vxxml_setup_t) == 125996, "setup structure");
static_assert(sizeof(vxxml_values_count_t) == 12, "values counts");
static_assert(sizeof(vxxml_setup_count_t) == 36, "setup counts");
static_assert(offsetof(vxxml_values_t, Root_Agent_Version) == 4, "first field");
static_assert(offsetof(vxxml_values_t, Root_Agent_XmlVer) == 16, "width 12");
static_assert(offsetof(vxxml_values_t, Root_BinaryInSet_Entry_ID) ==
                  4 + 12 + 12 + 52 + 8 + 12 + 20 + 152 + 152 + 8 + 8,
              "list after the singles");
static_assert(sizeof(((vxxml_values_t *)0)->Root_BinaryInSet_Entry_ID) == 64 * 12, "list of 64");
static_assert(sizeof(((vxxml_setup_t *)0)->Root_User_Entry_Pswd) == 2 * 52, "list of 2");
static_assert(offsetof(vxxml_setup_t, Root_Info) == sizeof(vxxml_setup_t) - 4, "last field");
static_assert(offsetof(vxxml_setup_count_t, SnmpTraps) == 20, "count order");
static_assert(offsetof(vxxml_values_count_t, SenSet) == 8, "count order");
static_assert(offsetof(vxxml_settings_t, set_password) == 304, "settings");

struct TableCase {
    const char *name;
    const vxxml_element_t *rows;
    const vxxml_field_t *fields;
    int count;
    size_t size;
};

class XmlElementTables : public testing::TestWithParam<TableCase> {};

// Ids are row numbers, and the fields follow each other without gaps in
// table order: what the serialiser and the readers rely on.
TEST_P(XmlElementTables, RowsAndFieldsAgree) {
    const TableCase &t = GetParam();
    int offset = 4;
    for (int r = 0; r < t.count; r++) {
        EXPECT_EQ(t.rows[r].id, r);
        EXPECT_EQ(strncmp(t.rows[r].path, "Root_", 5), 0) << t.rows[r].path;
        EXPECT_EQ(t.fields[r].offset, offset) << t.rows[r].path;
        EXPECT_EQ(t.fields[r].width, t.fields[r].limit + 1);
        offset += t.fields[r].width * t.fields[r].capacity;
        EXPECT_EQ(vxxml_element_find(t.fields == vxxml_values_fields ? 0 : 1, t.rows[r].path,
                                     (int)strlen(t.rows[r].path)),
                  r);
    }
    EXPECT_EQ((size_t)offset, t.size);
}

INSTANTIATE_TEST_SUITE_P(Documents, XmlElementTables,
                         testing::Values(TableCase{"values", vxxml_values_elements,
                                                   vxxml_values_fields, 45, sizeof(vxxml_values_t)},
                                         TableCase{"setup", vxxml_setup_elements,
                                                   vxxml_setup_fields, 160, sizeof(vxxml_setup_t)}),
                         [](const testing::TestParamInfo<TableCase> &i) {
                             return std::string(i.param.name);
                         });

TEST(XmlElementTables, SpotRows) {
    EXPECT_STREQ(vxxml_values_elements[21].path, "Root_BinaryInSet_AlarmAction");
    EXPECT_EQ(vxxml_values_fields[21].list, -1);
    EXPECT_STREQ(vxxml_setup_elements[88].path, "Root_SnmpTraps_Entry_IPaddr");
    EXPECT_EQ(vxxml_setup_fields[88].limit, 19);
    EXPECT_EQ(vxxml_setup_fields[88].capacity, 4);
    EXPECT_EQ(vxxml_setup_fields[88].list, 5); // SnmpTraps count
    EXPECT_STREQ(vxxml_setup_elements[159].path, "Root_Info");
    EXPECT_EQ(vxxml_element_find(1, "Root_Agent", 10), -1);
    EXPECT_EQ(vxxml_element_find(1, "Root_Agent_Versio", 17), -1);
    EXPECT_EQ(vxxml_element_find(2, "Root_Info", 9), -1);
}

} // namespace

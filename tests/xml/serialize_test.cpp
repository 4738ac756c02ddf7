// Setup serialiser: the text written for a structure, byte for byte.
#include <gtest/gtest.h>
#include <string.h>

#include <memory>
#include <string>
#include <vector>

#include "support/xml_fixtures.h"
#include "support/xml_parse_helper.h"

using xmltest::free_caches;
using xmltest::kEmptySetupXml;
using xmltest::kSetupXml;
using xmltest::parse_text;

namespace {

// The fixture starts each test with a value-initialised setup and zero counts. A test fills in
// fields and counts, then calls write() and compares the text. The counts decide how many entries
// of a group are written, so filling an entry's fields without raising its count leaves the entry
// out.
class XmlSerialize : public testing::Test {
protected:
    std::unique_ptr<vxxml_setup_t> setup{new vxxml_setup_t()};
    vxxml_setup_count_t counts{};

    std::string write(int capacity = VXXML_TEXT_ROOM) {
        // The buffer is filled with 'x', so a zero byte found in it was put there by the
        // serialiser.
        std::vector<char> out(capacity, 'x');
        int n = vxxml_setup_to_xml(setup.get(), &counts, out.data(), capacity);
        if (n < 0) {
            // A failed call has to leave an empty string behind, not a half-written document.
            EXPECT_EQ(out[0], 0);
            return "<failed>";
        }
        // The result is the length of the text without its terminator.
        EXPECT_EQ((int)strlen(out.data()), n);
        return std::string(out.data(), n);
    }
};

TEST_F(XmlSerialize, EmptyStructureGivesTheSkeleton) {
    EXPECT_EQ(write(), kEmptySetupXml);
}

TEST_F(XmlSerialize, SnmpTrapsEntriesAsInTheWorkedExample) {
    strcpy(setup->Root_SnmpTraps_Entry_Community[0], "public");
    strcpy(setup->Root_SnmpTraps_Entry_IPaddr[0], "192.168.1.10");
    strcpy(setup->Root_SnmpTraps_Entry_Port[0], "162");
    strcpy(setup->Root_SnmpTraps_Entry_E[0], "1");
    strcpy(setup->Root_SnmpTraps_Entry_Idx[0], "1");
    counts.SnmpTraps = 1;
    // The leading newline and the opening tag of the next group are part of the expected text, so
    // it also fixes where the group stands and that nothing follows its last entry.
    std::string expected =
        "\n<SnmpTraps>\n<Entry>\n<Community>public</Community>\n<IPaddr>192.168.1."
        "10</IPaddr>\n<Port>162</Port>\n<E>1</E>\n<Idx>1</Idx>\n</Entry>\n</"
        "SnmpTraps>\n<MailDest>";
    EXPECT_NE(write().find(expected), std::string::npos);
}

struct CountCase {
    int count;
    size_t entries;
};

TEST_F(XmlSerialize, CountsAreLimitedToTheCapacity) {
    // Of a count of 7 only the group's 4 slots are written, and -3 is written like 0.
    for (CountCase c : {CountCase{7, 4}, CountCase{-3, 0}, CountCase{2, 2}, CountCase{0, 0}}) {
        counts.SnmpTraps = c.count;
        std::string text = write();
        size_t from = text.find("<SnmpTraps>"), to = text.find("</SnmpTraps>");
        // Other groups have Entry elements too, so only the text up to this group's closing tag is
        // searched.
        std::string part = text.substr(from, to - from);
        size_t n = 0;
        for (size_t p = part.find("<Entry>"); p != std::string::npos;
             p = part.find("<Entry>", p + 1))
            n++;
        EXPECT_EQ(n, c.entries) << c.count;
    }
}

TEST_F(XmlSerialize, EntriesWithSubGroupsAndTheTrailingField) {
    counts.BinaryInSet = 1;
    strcpy(setup->Root_BinaryInSet_Entry_ID[0], "101");
    strcpy(setup->Root_BinaryInSet_AlarmAction, "beep");
    std::string text = write();
    EXPECT_NE(text.find("<BinaryInSet>\n<Entry>\n<ID>101</ID>"), std::string::npos);
    EXPECT_NE(text.find("\n<Mask2></Mask2>\n<Dest>\n<Snmp1></Snmp1>"), std::string::npos);
    EXPECT_NE(text.find("<E></E>\n</Dest>\n<SNMPTrap></SNMPTrap>"), std::string::npos);
    // The empty line before the trailing field belongs to the format and is there without entries
    // too.
    EXPECT_NE(text.find("<Idx></Idx>\n</Entry>\n\n<AlarmAction>beep</AlarmAction>\n</BinaryInSet>"),
              std::string::npos);
    // BinaryInSet keeps its count of 1 here. The text has to be written again because the earlier
    // string does not follow the structure.
    counts.GroupSet = 1;
    text = write();
    EXPECT_NE(text.find("<OutState></OutState>\n<Alarm>\n<Subj></Subj>\n<Body></Body>\n</Alarm>\n"
                        "<Dest>\n<Snmp1>"),
              std::string::npos);
}

TEST_F(XmlSerialize, TextsAreCharacterDataBoundedByTheirFields) {
    strcpy(setup->Root_SenSet_Entry_Name[0], "A&B <c>");
    counts.SenSet = 1;
    // A field without its terminator is read no further than its width.
    memset(setup->Root_Network_Name, 'n', sizeof setup->Root_Network_Name);
    std::string text = write();
    EXPECT_NE(text.find("<Name>A&amp;B &lt;c&gt;</Name>"), std::string::npos);
    // A bare carriage return would be turned into a newline by an XML parser, so it is written as
    // a character reference, while the newline stays as it is.
    strcpy(setup->Root_SenSet_Entry_Name[0], "a\rb\r\nc");
    EXPECT_NE(write().find("<Name>a&#13;b&#13;\nc</Name>"), std::string::npos);
    // Every byte of the network name was set, so the text has to stop at the field's 52 bytes.
    EXPECT_NE(text.find("<Name>" + std::string(52, 'n') + "</Name>"), std::string::npos);
}

TEST_F(XmlSerialize, CapacityIncludesTheTerminator) {
    int n = (int)strlen(kEmptySetupXml);
    EXPECT_EQ(write(n + 1), kEmptySetupXml);
    // One byte less leaves no room for the terminator, and that fails as a whole instead of
    // cutting the text.
    EXPECT_EQ(write(n), "<failed>");
    EXPECT_EQ(vxxml_setup_to_xml(nullptr, &counts, nullptr, 10), -1);
}

TEST_F(XmlSerialize, FullStructureDoesNotFit) {
    // Many entries in every group make the text longer than VXXML_TEXT_ROOM, although each single
    // count is within its group.
    counts = {64, 64, 42, 42, 42, 4, 4, 2, 2};
    for (int i = 0; i < 42; i++) strcpy(setup->Root_GroupSet_Entry_Name[i], "group name");
    EXPECT_EQ(write(), "<failed>");
}

TEST_F(XmlSerialize, ParsedSetupKeepsItsValues) {
    const int id = 43;
    ASSERT_EQ(parse_text(id, kSetupXml, 1), 0);
    vxxml_setup_t *first = vxxml_setup_cache[id];
    vxxml_setup_count_t first_counts = *vxxml_setup_count_cache[id];
    // The second parse stores its result under the same id, so the first result is kept in a copy
    // to compare with.
    std::unique_ptr<vxxml_setup_t> copy(new vxxml_setup_t(*first));
    std::vector<char> out(VXXML_TEXT_ROOM);
    int n = vxxml_setup_to_xml(copy.get(), &first_counts, out.data(), VXXML_TEXT_ROOM);
    ASSERT_GT(n, 0);
    ASSERT_EQ(parse_text(id, std::string(out.data(), n), 1), 0);
    // memcmp compares whole structures, so the bytes behind each string's terminator have to agree
    // as well.
    EXPECT_EQ(memcmp(vxxml_setup_cache[id], copy.get(), sizeof(vxxml_setup_t)), 0);
    EXPECT_EQ(memcmp(vxxml_setup_count_cache[id], &first_counts, sizeof first_counts), 0);
    EXPECT_STREQ(vxxml_setup_cache[id]->Root_GroupSet_Entry_Alarm_Body[0], "Check & act");
    free_caches(id);
}

} // namespace

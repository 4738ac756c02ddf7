// SAX parsing of device documents into the connection caches.
#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include "support/xml_fixtures.h"
#include "support/xml_parse_helper.h"

using xmltest::free_caches;
using xmltest::kSetupXml;
using xmltest::kValuesXml;
using xmltest::parse_text;

namespace {

const int kId = 42;

class XmlParse : public testing::Test {
protected:
    void TearDown() override { free_caches(kId); }
    vxxml_values_t &values() { return *vxxml_values_cache[kId]; }
    vxxml_values_count_t &vcounts() { return *vxxml_values_count_cache[kId]; }
    vxxml_setup_t &setup() { return *vxxml_setup_cache[kId]; }
    vxxml_setup_count_t &scounts() { return *vxxml_setup_count_cache[kId]; }
    int error_code() {
        vx_error_t rec;
        vxxml_error(kId, &rec);
        return rec.sdk_code;
    }
    // A values document with the given content inside its root.
    int values_of(const std::string &inner) {
        return parse_text(
            kId, "<?xml version=\"1.0\"?>\n<val:Root xmlns:val=\"urn:v\">" + inner + "</val:Root>",
            0);
    }
};

TEST_F(XmlParse, DeviceValuesDocument) {
    ASSERT_EQ(parse_text(kId, kValuesXml, 0), 0);
    EXPECT_STREQ(values().Root_Agent_Version, "4.2.1");
    EXPECT_STREQ(values().Root_Agent_DeviceName, "Lab & Store");
    EXPECT_STREQ(values().Root_Agent_Title, "K\xC3\xBChlraum S\xC3\xBC"
                                            "d");
    EXPECT_STREQ(values().Root_TemperRange_Min, "-20");
    EXPECT_EQ(vcounts().BinaryInSet, 3);
    EXPECT_EQ(vcounts().BinaryOutSet, 2);
    EXPECT_EQ(vcounts().SenSet, 3);
    EXPECT_STREQ(values().Root_BinaryInSet_Entry_ID[0], "101");
    EXPECT_STREQ(values().Root_BinaryInSet_Entry_Alarm[0], "Door open");
    EXPECT_STREQ(values().Root_BinaryInSet_Entry_Name[2], "Smoke <1>");
    EXPECT_STREQ(values().Root_BinaryInSet_Entry_Alarm[1], "");
    EXPECT_STREQ(values().Root_BinaryInSet_AlarmAction, "beep");
    EXPECT_STREQ(values().Root_BinaryOutSet_Entry_Mode[0], "manual");
    EXPECT_STREQ(values().Root_BinaryOutSet_Entry_ID[1], "152");
    EXPECT_STREQ(values().Root_SenSet_Entry_Name[0], "Temp \xE2\x84\x83");
    EXPECT_STREQ(values().Root_SenSet_Entry_Value[2], "9.1");
    EXPECT_STREQ(values().Root_SenSet_Entry_Name[3], "");
    EXPECT_STREQ(values().Root_Time_Time, "23:59:58");
    EXPECT_EQ(values().time_last_read, 0);
}

TEST_F(XmlParse, DeviceSetupDocument) {
    ASSERT_EQ(parse_text(kId, kSetupXml, 1), 0);
    EXPECT_STREQ(setup().Root_Status_NtpState, "synced");
    EXPECT_EQ(scounts().BinaryInSet, 2);
    EXPECT_EQ(scounts().SnmpTraps, 2);
    EXPECT_EQ(scounts().User, 1);
    EXPECT_EQ(scounts().GroupSet, 1);
    EXPECT_EQ(scounts().MailDest, 0);
    EXPECT_STREQ(setup().Root_BinaryInSet_Entry_Dest_Snmp1[0], "1");
    EXPECT_STREQ(setup().Root_BinaryInSet_Entry_Dest_E[0], "1");
    EXPECT_STREQ(setup().Root_SenSet_Entry_Dest_Delay[0], "30");
    EXPECT_STREQ(setup().Root_GroupSet_Entry_Alarm_Body[0], "Check & act");
    EXPECT_STREQ(setup().Root_SnmpTraps_Entry_IPaddr[1], "10.0.0.2");
    EXPECT_STREQ(setup().Root_SnmpTraps_Entry_Port[1], "1162");
    EXPECT_STREQ(setup().Root_Network_IPAddr, "192.168.1.99");
    EXPECT_STREQ(setup().Root_User_Entry_Pswd[0], "secret");
    EXPECT_STREQ(setup().Root_Info, "ok");
}

TEST_F(XmlParse, PlainRootAndEveryParseStartsClean) {
    ASSERT_EQ(parse_text(kId,
                         "<Root><Agent><Model>3</Model></Agent><SenSet><Entry><ID>1</ID>"
                         "</Entry></SenSet></Root>",
                         0),
              0);
    EXPECT_STREQ(values().Root_Agent_Model, "3");
    EXPECT_EQ(vcounts().SenSet, 1);
    values().time_last_read = 77;
    ASSERT_EQ(parse_text(kId, "<Root><Agent><MAC>x</MAC></Agent></Root>", 0), 0);
    EXPECT_STREQ(values().Root_Agent_Model, "");
    EXPECT_STREQ(values().Root_Agent_MAC, "x");
    EXPECT_EQ(vcounts().SenSet, 0);
    EXPECT_EQ(values().time_last_read, 0);
}

struct TextCase {
    const char *name;
    const char *inner;   // content of the root
    const char *version; // Root_Agent_Version afterwards
};

class XmlParseTexts : public XmlParse, public testing::WithParamInterface<TextCase> {};

// Root_Agent_Version has limit 11: at most 10 characters are kept.
TEST_P(XmlParseTexts, VersionField) {
    ASSERT_EQ(values_of(GetParam().inner), 0);
    EXPECT_STREQ(values().Root_Agent_Version, GetParam().version);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, XmlParseTexts,
    testing::Values(
        TextCase{"ten_kept", "<Agent><Version>0123456789</Version></Agent>", "0123456789"},
        TextCase{"eleven_dropped", "<Agent><Version>0123456789A</Version></Agent>", ""},
        TextCase{"occurrences_joined", "<Agent><Version>1</Version><Version>2</Version></Agent>",
                 "12"},
        TextCase{"entity_pieces_joined", "<Agent><Version>a&amp;b</Version></Agent>", "a&b"},
        // Pieces of one occurrence are kept or dropped together: never the
        // first pieces of a text that did not fit.
        TextCase{"long_entity_text_dropped_whole",
                 "<Agent><Version>12345&amp;67890</Version></Agent>", ""},
        TextCase{"second_occurrence_dropped_whole",
                 "<Agent><Version>12345</Version><Version>678&amp;90</Version></Agent>", "12345"},
        TextCase{"later_short_occurrence_kept",
                 "<Agent><Version>123456789012</Version><Version>7</Version></Agent>", "7"},
        TextCase{"whitespace_kept", "<Agent><Version> 1 2 </Version></Agent>", " 1 2 "},
        TextCase{"group_text_ignored", "<Agent>junk<Version>5</Version>more</Agent>", "5"},
        TextCase{"unknown_element_ignored", "<Agent><Firmware>9</Firmware></Agent>", ""},
        TextCase{"long_text_over_many_pieces",
                 "<Agent><Version>&#x41;&#x42;&#x43;&#x44;&#x45;&#x46;&#x47;&#x48;&#x49;&#x4A;"
                 "&#x4B;</Version></Agent>",
                 ""},
        TextCase{"cdata", "<Agent><Version><![CDATA[<1>]]></Version></Agent>", "<1>"}),
    [](const testing::TestParamInfo<TextCase> &i) { return std::string(i.param.name); });

TEST_F(XmlParse, NonAsciiTextNeverCutInside) {
    // "Ä" is 2 bytes: 9 of them need 18 bytes, more than limit 19 allows? No:
    // 18 < 19 fits; 10 of them (20 bytes) do not and leave no fragment.
    std::string nine, ten;
    for (int i = 0; i < 9; i++) nine += "\xC3\x84";
    ten = nine + "\xC3\x84";
    ASSERT_EQ(values_of("<Agent><MAC>" + nine + "</MAC></Agent>"), 0);
    EXPECT_EQ(std::string(values().Root_Agent_MAC), nine);
    ASSERT_EQ(values_of("<Agent><MAC>" + ten + "</MAC></Agent>"), 0);
    EXPECT_STREQ(values().Root_Agent_MAC, "");
}

TEST_F(XmlParse, ListCapacityAndOrder) {
    std::string inner = "<BinaryInSet>";
    for (int i = 0; i < 66; i++) inner += "<Entry><ID>" + std::to_string(i) + "</ID></Entry>";
    inner += "<AlarmAction>a</AlarmAction></BinaryInSet><SenSet>";
    for (int i = 0; i < 3; i++) inner += "<Entry><Name>s" + std::to_string(i) + "</Name></Entry>";
    inner += "</SenSet>";
    ASSERT_EQ(values_of(inner), 0);
    EXPECT_EQ(vcounts().BinaryInSet, 64);
    EXPECT_STREQ(values().Root_BinaryInSet_Entry_ID[63], "63");
    EXPECT_STREQ(values().Root_BinaryInSet_AlarmAction, "a");
    EXPECT_EQ(vcounts().SenSet, 3);
    EXPECT_STREQ(values().Root_SenSet_Entry_Name[0], "s0");
    EXPECT_STREQ(values().Root_SenSet_Entry_Name[2], "s2");
}

// A list whose entries are interrupted by another Entry path goes on after
// its stored entries: nothing is joined into entry 0.
TEST_F(XmlParse, ListMetAgainGoesOnAfterItsEntries) {
    ASSERT_EQ(values_of("<SenSet><Entry><Name>a</Name></Entry><Entry><Name>b</Name></Entry>"
                        "</SenSet><BinaryInSet><Entry><ID>1</ID></Entry><Other><Entry/></Other>"
                        "<Entry><ID>2</ID></Entry></BinaryInSet>"
                        "<SenSet><Entry><Name>c</Name></Entry></SenSet>"),
              0);
    EXPECT_EQ(vcounts().SenSet, 3);
    EXPECT_STREQ(values().Root_SenSet_Entry_Name[0], "a");
    EXPECT_STREQ(values().Root_SenSet_Entry_Name[1], "b");
    EXPECT_STREQ(values().Root_SenSet_Entry_Name[2], "c");
    EXPECT_EQ(vcounts().BinaryInSet, 2);
    EXPECT_STREQ(values().Root_BinaryInSet_Entry_ID[0], "1");
    EXPECT_STREQ(values().Root_BinaryInSet_Entry_ID[1], "2");
}

TEST_F(XmlParse, EmptyListKeepsItsSingleField) {
    ASSERT_EQ(values_of("<BinaryInSet><AlarmAction>x</AlarmAction></BinaryInSet>"), 0);
    EXPECT_EQ(vcounts().BinaryInSet, 0);
    EXPECT_STREQ(values().Root_BinaryInSet_AlarmAction, "x");
}

TEST_F(XmlParse, CutOffDocumentKeepsWhatCameBefore) {
    std::string doc = kValuesXml;
    doc.resize(doc.find("<Name>Window</Name>") + 10); // inside the name text
    ASSERT_EQ(parse_text(kId, doc, 0), 0);
    EXPECT_STREQ(values().Root_Agent_Version, "4.2.1");
    EXPECT_STREQ(values().Root_BinaryInSet_Entry_ID[1], "102");
    EXPECT_STREQ(values().Root_BinaryInSet_Entry_Name[1], ""); // no fragment "Wi"
    EXPECT_EQ(vcounts().BinaryInSet, 1);
    EXPECT_STREQ(values().Root_Time_Date, "");
}

TEST_F(XmlParse, NothingStoredAfterAFatalError) {
    // The mismatched end tag is fatal; the text after it must not reach the
    // field that is still open.
    ASSERT_EQ(values_of("<Agent><Title>ok</Bad>late text</Title><Model>1</Model></Agent>"), 0);
    EXPECT_STREQ(values().Root_Agent_Title, "");
    EXPECT_STREQ(values().Root_Agent_Model, "");
    ASSERT_EQ(values_of("<Agent><Model>1</Model><Title>a & b</Title></Agent>"), 0);
    EXPECT_STREQ(values().Root_Agent_Model, "1");
    EXPECT_STREQ(values().Root_Agent_Title, "");
}

TEST_F(XmlParse, FailuresAndKinds) {
    EXPECT_EQ(parse_text(kId, "", 0), -1);
    EXPECT_EQ(error_code(), VXXML_E_XML_NOT_VALID);
    vxxml_set_error(kId, 0);
    EXPECT_EQ(parse_text(kId, "<Root/>", 2), -1);
    EXPECT_EQ(error_code(), 0); // no record for a bad kind
    EXPECT_EQ(vxxml_setup_cache[kId], nullptr);
    // A zero byte ends the document early.
    std::string z = std::string("<Root><Agent><Model>5</Model></Agent>") + '\0' + "<Model>";
    ASSERT_EQ(parse_text(kId, z, 0), 0);
    EXPECT_STREQ(values().Root_Agent_Model, "5");
}

TEST_F(XmlParse, DeepAndLongPathsStayInBounds) {
    // 200 levels of a 59-character name give a path far beyond 9999
    // characters (the parser itself allows no more than 256 levels).
    std::string name = "a_" + std::string(57, 'b'), open, close;
    for (int i = 0; i < 200; i++) {
        open += "<" + name + ">";
        close += "</" + name + ">";
    }
    std::string longname(12000, 'n');
    std::string inner = "<Agent>" + open + "<Version>x</Version>" + close + "<" + longname +
                        ">t</" + longname + "><Version>9</Version></Agent>";
    ASSERT_EQ(values_of(inner), 0);
    // Components with "_" in their names are removed exactly as added.
    EXPECT_STREQ(values().Root_Agent_Version, "9");
}

// Element paths are texts: names holding "_" meet the path they spell,
// whatever the split into elements.
TEST_F(XmlParse, NamesHoldingUnderscoresMeetThePathTheySpell) {
    ASSERT_EQ(parse_text(kId,
                         "<Root><Agent_Version>7</Agent_Version><Agent><Model_>x</Model_>"
                         "</Agent><BinaryInSet_Entry><ID>5</ID></BinaryInSet_Entry></Root>",
                         0),
              0);
    EXPECT_STREQ(values().Root_Agent_Version, "7");
    EXPECT_STREQ(values().Root_Agent_Model, "");
    EXPECT_STREQ(values().Root_BinaryInSet_Entry_ID[0], "5"); // no Entry element: no count
    EXPECT_EQ(vcounts().BinaryInSet, 0);
    ASSERT_EQ(parse_text(kId, "<Root_Agent><Version>8</Version></Root_Agent>", 0), 0);
    EXPECT_STREQ(values().Root_Agent_Version, "8");
}

// An Entry of no list moves the entry index to 0, and its end counts
// nothing: the next member text of the list around it joins entry 0.
TEST_F(XmlParse, EntryOfNoListInsideAnEntry) {
    ASSERT_EQ(values_of("<BinaryInSet><Entry><ID>1</ID></Entry><Entry><Foo><Entry/></Foo>"
                        "<ID>2</ID></Entry><Entry><ID>3</ID></Entry></BinaryInSet>"),
              0);
    EXPECT_EQ(vcounts().BinaryInSet, 2);
    EXPECT_STREQ(values().Root_BinaryInSet_Entry_ID[0], "12");
    EXPECT_STREQ(values().Root_BinaryInSet_Entry_ID[1], "3");
}

// More distinct names than a parse keeps in its memo of names.
TEST_F(XmlParse, ManyDistinctNames) {
    std::string inner = "<Agent>";
    for (int i = 0; i < 1500; i++) inner += "<n" + std::to_string(i) + "/>";
    inner += "<Model>4</Model></Agent><SenSet>";
    for (int i = 0; i < 3; i++)
        inner +=
            "<Entry><x" + std::to_string(i) + "/><Name>s" + std::to_string(i) + "</Name></Entry>";
    ASSERT_EQ(values_of(inner + "</SenSet>"), 0);
    EXPECT_STREQ(values().Root_Agent_Model, "4");
    EXPECT_EQ(vcounts().SenSet, 3);
    EXPECT_STREQ(values().Root_SenSet_Entry_Name[2], "s2");
}

// A parse clears only what the parses before it wrote, unless a caller was
// handed a pointer into the cache; either way the cache ends up byte for
// byte as after a parse into a new one.
TEST_F(XmlParse, AParseAfterOthersEqualsAParseIntoANewCache) {
    struct Step {
        int kind;
        std::string first, second;
        bool scribble; // a caller writes into the cache between the parses
    };
    std::string few = "<Root><SenSet><Entry><Name>x</Name></Entry></SenSet><Agent><MAC>m</MAC>"
                      "</Agent><BinaryInSet><Entry><ID>9</ID></Entry></BinaryInSet></Root>";
    const Step steps[] = {
        {0, kValuesXml, few, false},
        {1, kSetupXml, few, false},
        {0, kValuesXml, few, true},
        {1, kSetupXml, few, true},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(std::to_string(s.kind) + (s.scribble ? " scribbled" : ""));
        ASSERT_EQ(parse_text(kId, s.first, s.kind), 0);
        if (s.scribble) {
            char *v =
                s.kind ? setup().Root_SenSet_Entry_Name[30] : values().Root_SenSet_Entry_Name[30];
            strcpy(v, "caller");
            vxxml_cache_exposed(kId, s.kind);
        }
        ASSERT_EQ(parse_text(kId, s.second, s.kind), 0);
        std::string after = s.kind
                                ? std::string(reinterpret_cast<char *>(&setup()), sizeof setup())
                                : std::string(reinterpret_cast<char *>(&values()), sizeof values());
        free_caches(kId);
        ASSERT_EQ(parse_text(kId, s.second, s.kind), 0);
        std::string fresh = s.kind
                                ? std::string(reinterpret_cast<char *>(&setup()), sizeof setup())
                                : std::string(reinterpret_cast<char *>(&values()), sizeof values());
        EXPECT_TRUE(after == fresh);
        free_caches(kId);
    }
}

struct RootCase {
    const char *text;
    const char *expected;
};

TEST(XmlRootRewrite, FirstPrefixedRootOnly) {
    const RootCase cases[] = {
        {"<val:Root a=\"1\">x</val:Root>", "<Root>          x</val:Root>"},
        {"<set:Root>x", "<set:Root>x"}, // kind 0 looks for the val prefix only
        {"<val:Root", "<val:Root"},     // no '>'
        {"ab<val:Root>", "ab<Root>    "},
        {"a:b <x:y/><val:Root>", "a:b <x:y/><Root>    "}, // colons before it
        {"abc<val:Root>", "abc<Root>    "},               // at the last place a match may start
    };
    for (const RootCase &c : cases) {
        std::string s = c.text;
        vxxml_rewrite_root(&s[0], (int)s.size(), 0);
        EXPECT_EQ(s, c.expected) << c.text;
    }
    std::string s = "<set:Root xmlns:set=\"u\"><set:Root>";
    vxxml_rewrite_root(&s[0], (int)s.size(), 1);
    EXPECT_EQ(s, std::string("<Root>") + std::string(18, ' ') + "<set:Root>");
}

} // namespace

// Setup normaliser: the body that is posted, for a table of inputs.
#include <gtest/gtest.h>
#include <string.h>

#include <memory>
#include <string>
#include <vector>

#include "support/xml_fixtures.h"
#include "support/xml_parse_helper.h"

using xmltest::free_caches;
using xmltest::kSetupXml;
using xmltest::parse_text;

namespace {

const int kId = 44;
const std::string kDecl = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

// What normalize() gives for a refusal: the record's code.
std::string code_text(int code) {
    return "<code " + std::to_string(code) + ">";
}

int last_code() {
    vx_error_t rec;
    vxxml_error(kId, &rec);
    return rec.sdk_code;
}

// Normalises text in a buffer of its length + extra bytes, as a POST of a
// caller's text does: the result, or "<code N>" with the buffer unchanged.
std::string normalize(const std::string &text, int extra = 1024, bool strict = false) {
    std::vector<char> buf(text.size() + extra, 0);
    memcpy(buf.data(), text.data(), text.size());
    std::vector<char> before = buf;
    int r = strict ? vxxml_normalize_setup_strict(kId, buf.data(), (int)buf.size())
                   : vxxml_normalize_setup(kId, buf.data(), (int)buf.size());
    if (r != 0) {
        EXPECT_EQ(buf, before) << "buffer changed by a failed call";
        return code_text(last_code());
    }
    return std::string(buf.data());
}

struct NormCase {
    const char *name;
    std::string input;
    std::string expected; // after the declaration, or "<code N>"
};

class XmlNormalize : public testing::TestWithParam<NormCase> {};

TEST_P(XmlNormalize, Output) {
    const NormCase &c = GetParam();
    std::string out = normalize(c.input);
    if (c.expected.rfind("<code", 0) == 0)
        EXPECT_EQ(out, c.expected);
    else
        EXPECT_EQ(out, kDecl + c.expected);
}

// n Idx elements in one parent: all are inserted after its start tag.
std::string many_idx(int n) {
    std::string s = "<Root><X>";
    for (int i = 0; i < n; i++) s += "<Idx>1</Idx>";
    return s + "</X></Root>";
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, XmlNormalize,
    testing::Values(
        NormCase{"worked_example",
                 "<Root><BinaryOutSet><Entry><Idx>2</Idx><ID>151</ID><Value>1</Value></Entry>"
                 "</BinaryOutSet></Root>",
                 "<Root><BinaryOutSet><Entry>\n<Idx>2</Idx><ID>151</ID><Value>1</Value></Entry>"
                 "</BinaryOutSet></Root>"},
        NormCase{"no_idx_attributes_and_line_feeds",
                 "<?xml version=\"1.0\"?>\n<Root a=\"1\">\n\n\n<Global x=\"y\">\n<Units>0</Units>"
                 "\n\n</Global>\n</Root>",
                 "<Root>\n<Global>\n<Units>0</Units>\n</Global>\n</Root>"},
        NormCase{"read_only_elements_left_out",
                 "<Root>\n<Agent>\n<Version>1</Version>\n</Agent>\n<Network>\n<Name>n</Name>\n"
                 "<IPAddr>1.2.3.4</IPAddr>\n<DHCP>0</DHCP>\n</Network>\n</Root>",
                 "<Root>\n<Network>\n<Name>n</Name>\n</Network>\n</Root>"},
        // Paths are texts: a name holding "_" meets the path it spells.
        NormCase{"read_only_path_spelt_by_one_name",
                 "<Root><Network_IPAddr>1</Network_IPAddr><Network><Name>n</Name></Network>"
                 "<Time_Date>d</Time_Date><Time_Port>1</Time_Port></Root>",
                 "<Root><Network><Name>n</Name></Network><Time_Port>1</Time_Port></Root>"},
        NormCase{"read_only_name_in_another_group_kept",
                 "<Root><Email><IPAddr>1</IPAddr><Date>d</Date></Email></Root>",
                 "<Root><Email><IPAddr>1</IPAddr><Date>d</Date></Email></Root>"},
        NormCase{"entity_reference_kept", "<Root><Email><To>a&amp;b&lt;c&gt;</To></Email></Root>",
                 "<Root><Email><To>a&amp;b&lt;c&gt;</To></Email></Root>"},
        // A carriage return written raw would reach the device as a line feed.
        NormCase{"carriage_return_kept", "<Root><Email><To>a&#13;b&#13;&#10;c</To></Email></Root>",
                 "<Root><Email><To>a&#13;b&#13;\nc</To></Email></Root>"},
        NormCase{"user_entry_keeps_only_its_idx",
                 "<Root><User><Entry><Name>admin</Name><Pswd>x</Pswd><Idx>1</Idx></Entry></User>"
                 "</Root>",
                 "<Root><User><Entry>\n<Idx>1</Idx></Entry></User></Root>"},
        // An empty Idx stays with its own entry; the next entry keeps its value.
        NormCase{"empty_idx_stays_in_its_entry",
                 "<Root><SenSet><Entry><Name>a</Name><Idx></Idx></Entry><Entry><Name>b</Name>"
                 "<Idx>2</Idx></Entry></SenSet></Root>",
                 "<Root><SenSet><Entry>\n<Idx></Idx><Name>a</Name></Entry><Entry>\n<Idx>2</Idx>"
                 "<Name>b</Name></Entry></SenSet></Root>"},
        NormCase{"missing_idx_shifts_nothing",
                 "<Root><SenSet><Entry><Name>a</Name></Entry><Entry><Name>b</Name><Idx>2</Idx>"
                 "</Entry></SenSet></Root>",
                 "<Root><SenSet><Entry><Name>a</Name></Entry><Entry>\n<Idx>2</Idx><Name>b</Name>"
                 "</Entry></SenSet></Root>"},
        NormCase{"idx_text_in_pieces_joined",
                 "<Root><GroupSet><Entry><Idx>1&amp;2</Idx></Entry>"
                 "</GroupSet></Root>",
                 "<Root><GroupSet><Entry>\n<Idx>1&amp;2</Idx></Entry></GroupSet></Root>"},
        // Nothing inside a read-only element is written again, not even
        // after an Idx inside it ends.
        NormCase{"read_only_stays_off_across_idx",
                 "<Root><Agent><Idx>7</Idx><Title>t</Title></Agent><Info>i</Info></Root>",
                 "<Root><Info>i</Info></Root>"},
        NormCase{"cut_off_posted_as_far_as_read", "<Root><Global><Units>0</Units><Logo>ab",
                 "<Root><Global><Units>0</Units><Logo>ab"},
        // A cut inside a read-only element must not silence the second pass.
        NormCase{"cut_inside_read_only", "<Root><SMS><E>1</E></SMS><Agent><Version>1",
                 "<Root><SMS><E>1</E></SMS>"},
        NormCase{"nothing_after_a_fatal_error",
                 "<Root><Email><To>ok</Bad>late text</To><From>x</From></Email></Root>",
                 "<Root><Email><To>ok"},
        NormCase{"empty_text", "", code_text(VXXML_E_XML_NOT_VALID)},
        NormCase{"thousand_idx", many_idx(1000), code_text(VXXML_E_NULL_POINTER)}),
    [](const testing::TestParamInfo<NormCase> &i) { return std::string(i.param.name); });

TEST(XmlNormalizeLimits, NineHundredNinetyNineIdxFit) {
    std::string out = normalize(many_idx(999), 4096); // each insertion adds a line feed
    ASSERT_EQ(out.rfind(kDecl, 0), 0u) << out.substr(0, 60);
    std::string idx;
    for (int i = 0; i < 999; i++) idx += "\n<Idx>1</Idx>";
    EXPECT_EQ(out, kDecl + "<Root><X>" + idx + "</X></Root>");
}

TEST(XmlNormalizeLimits, LongTextsStayWhole) {
    std::string text(3000, 'q');
    std::string out = normalize("<Root><Info>" + text + "</Info></Root>");
    EXPECT_EQ(out, kDecl + "<Root><Info>" + text + "</Info></Root>");
}

TEST(XmlNormalizeLimits, OutputAndResultLimits) {
    std::string big = "<Root><Info>" + std::string(19990, 'z') + "</Info></Root>";
    EXPECT_EQ(normalize(big), "<code 81>");
    // The limit holds for the text as written, before its line feeds are cut.
    std::string lfs = "<Root><Info>x</Info>" + std::string(19990, '\n') + "</Root>";
    EXPECT_EQ(normalize(lfs), "<code 81>");
    std::string fits = "<Root><Info>x</Info>" + std::string(19900, '\n') + "</Root>";
    EXPECT_EQ(normalize(fits), kDecl + "<Root><Info>x</Info>\n</Root>");
    // The result must fit the size given, terminator included.
    std::string small = "<Root><Info>x</Info></Root>";
    std::string expected = kDecl + small;
    int fit = (int)(expected.size() + 1 - small.size());
    EXPECT_EQ(normalize(small, fit), expected);
    EXPECT_EQ(normalize(small, fit - 1), "<code 81>");
}

TEST(XmlNormalizeLimits, StrictModeRefusesWhatIsNotWellFormed) {
    std::string bad = std::string("<Root><Info>a") + '\x01' + "b</Info><SMS><E>1</E></SMS></Root>";
    EXPECT_EQ(normalize(bad, 1024, true), "<code 45>");
    EXPECT_EQ(normalize(bad, 1024, false), kDecl + "<Root><Info>a");
    EXPECT_EQ(normalize("<Root><Info>a</Info></Root>", 1024, true),
              kDecl + "<Root><Info>a</Info></Root>");
}

// What a POST of a parsed and serialised setup sends.
TEST(XmlNormalizeSetup, SerialisedSetupBody) {
    const int id = 45;
    ASSERT_EQ(parse_text(id, kSetupXml, 1), 0);
    std::vector<char> buf(VXXML_TEXT_ROOM);
    int n = vxxml_setup_to_xml(vxxml_setup_cache[id], vxxml_setup_count_cache[id], buf.data(),
                               VXXML_TEXT_ROOM);
    free_caches(id);
    ASSERT_GT(n, 0);
    ASSERT_EQ(vxxml_normalize_setup_strict(kId, buf.data(), n), 0);
    std::string body = buf.data();
    EXPECT_EQ(body.rfind(kDecl + "<Root>\n", 0), 0u);
    for (const char *gone :
         {"<Agent>", "<IPAddr>192", "<Submask>", "<Gateway>", "<HTTPport>", "<DHCP>", "<TimeShift>",
          "<Date>", "<Time>23", "<SysName>", "<Pswd>secret", "\n\n"})
        EXPECT_EQ(body.find(gone), std::string::npos) << gone;
    EXPECT_NE(body.find("<BinaryInSet>\n<Entry>\n<Idx>1</Idx>\n<ID>101</ID>"), std::string::npos);
    EXPECT_NE(body.find("<Entry>\n<Idx>2</Idx>\n<ID>102</ID>"), std::string::npos);
    EXPECT_NE(body.find("<User>\n<Entry>\n<Idx>1</Idx>\n</Entry>\n</User>"), std::string::npos);
    EXPECT_NE(body.find("<Body>Check &amp; act</Body>"), std::string::npos);
    EXPECT_NE(body.find("<SysLocation>Room 4</SysLocation>"), std::string::npos);
    EXPECT_LT(body.size(), (size_t)n);
}

} // namespace

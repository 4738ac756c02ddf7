// The devices' documents: escaping, generated content, posted names.
#include "sim_docs.h"

#include <gtest/gtest.h>

namespace vxsim {
namespace {

// Text is decoded once, from left to right: "&amp;amp;" becomes "&amp;" and not "&". Character
// numbers come out as UTF-8, so "&#x20AC;" gives three bytes. What cannot be decoded, such as
// "&#0;" or a lone ampersand, stays as it is. In the other direction, escape leaves quotes alone.
TEST(Docs, EscapeAndUnescape) {
    EXPECT_EQ(docs::escape("A&B <x> \"q\""), "A&amp;B &lt;x&gt; \"q\"");
    struct Case {
        const char *in, *out;
    } cases[] = {
        {"A&amp;B", "A&B"},
        {"&lt;&gt;&quot;&apos;", "<>\"'"},
        {"&#65;&#x42;&#X43;", "ABC"},
        {"&#233;", "\xC3\xA9"},
        {"&#x20AC;", "\xE2\x82\xAC"},
        {"&amp;amp;", "&amp;"},
        {"a & b", "a & b"},
        {"&unknown;", "&unknown;"},
        {"&#;&#x;&#0;", "&#;&#x;&#0;"},
        {"&", "&"},
    };
    for (const Case &c : cases) EXPECT_EQ(docs::unescape(c.in), c.out) << c.in;
}

TEST(Docs, ModelTexts) {
    EXPECT_STREQ(docs::model_text(0), "Unspecified device");
    EXPECT_STREQ(docs::model_text(3), "Velmora");
    EXPECT_STREQ(docs::model_text(22), "Voltrane, Orsk a.s.");
    EXPECT_STREQ(docs::model_text(26), "Velmora 5200");
    EXPECT_STREQ(docs::model_text(27), "Reserved for future devices");
    EXPECT_STREQ(docs::model_text(31), "Reserved for future devices");
    DeviceConfig c;
    c.type_code = 31;
    c.model = "Own model";
    // With type code 31 the configured model text is used in place of the table's reserved entry.
    EXPECT_EQ(docs::model_of(c), "Own model");
}

DeviceConfig device() {
    DeviceConfig c;
    c.mac = {{0x02, 0x00, 0x00, 0x0A, 0x0B, 0x0C}};
    c.ip = "10.200.1.9";
    c.http_port = 8080;
    // Holds the three characters that the first test sees escaped, so a document written without
    // escaping fails.
    c.name = "Hall <North> & Co";
    c.options = kOptDhcpSupport | kOptDhcp;
    c.type_code = 4;
    return c;
}

bool has(const std::string &doc, const std::string &piece) {
    return doc.find(piece) != std::string::npos;
}

TEST(Docs, ValuesDocumentFromTheState) {
    std::string v = docs::values_xml(device());
    // rfind with position 0 can match at the start alone, which makes it a prefix test.
    EXPECT_EQ(v.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<val:Root ", 0), 0u);
    EXPECT_TRUE(has(v, "</val:Root>"));
    EXPECT_TRUE(has(v, "<DeviceName>Hall &lt;North&gt; &amp; Co</DeviceName>"));
    EXPECT_TRUE(has(v, "<MAC>02:00:00:0A:0B:0C</MAC>"));
    EXPECT_TRUE(has(v, "<Version>2.1.5</Version>"));
    EXPECT_TRUE(has(v, "<Model>4</Model>"));
    EXPECT_TRUE(has(v, "<Title>Velmora model 5120</Title>"));
    EXPECT_TRUE(has(v, "<BinaryInSet>\n<Entry>"));
    EXPECT_TRUE(has(v, "<SenSet>\n<Entry>"));
}

TEST(Docs, SetupDocumentFromTheState) {
    DeviceConfig c = device();
    c.type_code = 31;
    // For type code 31 the Model element carries type_number, 14 here; in the values test above it
    // was the type code 4 itself.
    c.type_number = 14;
    std::string s = docs::setup_xml(c);
    EXPECT_EQ(s.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<set:Root ", 0), 0u);
    EXPECT_TRUE(has(s, "</set:Root>"));
    EXPECT_TRUE(has(s, "<Model>14</Model>"));
    // The name, address and port come from device(); the mask and gateway are not set there, so
    // these two are DeviceConfig defaults.
    EXPECT_TRUE(has(s, "<Network>\n<Name>Hall &lt;North&gt; &amp; Co</Name>\n"
                       "<IPAddr>10.200.1.9</IPAddr>\n<Submask>255.255.0.0</Submask>\n"
                       "<Gateway>10.200.0.254</Gateway>\n<HTTPport>8080</HTTPport>\n"));
    EXPECT_TRUE(has(s, "<DHCP>1</DHCP>"));
    EXPECT_TRUE(has(s, "<SnmpTraps>\n<Entry>\n<Community>public</Community>"));
}

// A text given in the configuration replaces generation altogether, so the name, address and port
// do not appear in it.
TEST(Docs, DocumentsGivenByTheTestAreServedAsTheyAre) {
    DeviceConfig c = device();
    c.values_xml = "<v/>";
    c.setup_xml = "<s/>";
    EXPECT_EQ(docs::values_xml(c), "<v/>");
    EXPECT_EQ(docs::setup_xml(c), "<s/>");
}

// The name counts inside a Network element and with its closing tag present. An empty element is
// found and gives an empty name, which is not the same as no name: that case returns false.
TEST(Docs, PostedName) {
    struct Case {
        const char *body;
        bool found;
        const char *name;
    } cases[] = {
        {"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Root>\n<Network>\n<Name>A&amp;B</Name>\n"
         "</Network>\n</Root>",
         true, "A&B"},
        {"<Root><Network><Name></Name></Network></Root>", true, ""},
        {"<Root><Agent><Name>x</Name></Agent><Network><IPAddr>1</IPAddr></Network></Root>", false,
         ""},
        {"<Root><Network></Network><Name>x</Name></Root>", false, ""},
        {"<Root><Network><Name>cut", false, ""},
        {"", false, ""},
    };
    for (const Case &c : cases) {
        std::string name = "unchanged";
        EXPECT_EQ(docs::posted_name(c.body, &name), c.found) << c.body;
        if (c.found) {
            EXPECT_EQ(name, c.name);
        }
    }
}

} // namespace
} // namespace vxsim

// The device name inside a /values.xml reply, and the texts of a rename.
#include "vxudps_internal.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace {

std::string extract(const std::string &text, int *rc = nullptr) {
    char name[VXUDPS_NAME_SIZE];
    memset(name, 'q', sizeof name);
    int r = vxudps_extract_name(text.c_str(), name);
    if (rc) *rc = r;
    return r == 0 ? std::string(name) : std::string("<none>");
}

TEST(Name, FoundAnywhereInTheReply) {
    const struct {
        const char *text, *name;
    } cases[] = {
        {"HTTP/1.0 200 OK\r\n\r\n<Root><Agent><DeviceName>Hall</DeviceName></Agent></Root>",
         "Hall"},
        {"<DeviceName>first</DeviceName><DeviceName>second</DeviceName>", "first"},
        {"<DeviceName></DeviceName>", ""},
        {"<DeviceName>  spaced  </DeviceName>", "  spaced  "},
        {"</DeviceName><DeviceName>x", "<none>"},
        {"<DeviceName>no end", "<none>"},
        {"no start</DeviceName>", "<none>"},
        {"", "<none>"},
    };
    for (const auto &c : cases) EXPECT_EQ(extract(c.text), c.name) << c.text;
}

TEST(Name, StoredDecoded) {
    const struct {
        const char *in, *out;
    } cases[] = {
        {"A&amp;B", "A&B"},
        {"&lt;x&gt; &quot;q&quot; &apos;a&apos;", "<x> \"q\" 'a'"},
        {"&#65;&#x42;&#X43;", "A"
                              "B"
                              "&#X43;"}, // a hexadecimal reference uses a small x
        {"caf&#233;", "caf\xC3\xA9"},
        {"&#x4E2D;", "\xE4\xB8\xAD"},
        {"&#x1F600;", "\xF0\x9F\x98\x80"},
        {"a & b", "a & b"}, // not a reference: kept
        {"&unknown; &#; &#0; &#xD800;", "&unknown; &#; &#0; &#xD800;"},
        {"&amp;amp;", "&amp;"}, // decoded once only
        {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(extract(std::string("<DeviceName>") + c.in + "</DeviceName>"), c.out) << c.in;
}

TEST(Name, CutTo99Bytes) {
    std::string five = extract("<DeviceName>abcde</DeviceName>");
    EXPECT_EQ(five, "abcde");
    std::string long_name(150, 'n');
    EXPECT_EQ(extract("<DeviceName>" + long_name + "</DeviceName>"), long_name.substr(0, 99));
    // Entities count after decoding: 99 decoded characters from 150 references.
    std::string refs;
    for (int i = 0; i < 150; i++) refs += "&amp;";
    EXPECT_EQ(extract("<DeviceName>" + refs + "</DeviceName>"), std::string(99, '&'));
    // A cut never splits a character: 98 ASCII bytes, then a two-byte one.
    std::string split(98, 'a');
    split += "\xC3\xA9";
    EXPECT_EQ(extract("<DeviceName>" + split + "</DeviceName>"), std::string(98, 'a'));
    std::string fits(97, 'a');
    fits += "\xC3\xA9";
    EXPECT_EQ(extract("<DeviceName>" + fits + "</DeviceName>"), fits);
}

TEST(Name, EscapedForTheRename) {
    char out[64];
    ASSERT_EQ(vxudps_xml_escape("A&B <x> \"q\"", out, sizeof out), 0);
    EXPECT_STREQ(out, "A&amp;B &lt;x&gt; \"q\"");
    char small[8];
    EXPECT_EQ(vxudps_xml_escape("a&b&c", small, sizeof small), -1);
    EXPECT_STREQ(small, "");
    ASSERT_EQ(vxudps_xml_escape("", out, sizeof out), 0);
    EXPECT_STREQ(out, "");
}

// Refused before any connection: a loopback listener sees none (and a
// rename that did connect would stay on this host).
TEST(Name, RenameRefusedForTypesWithoutXmlName) {
    int lfd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    ASSERT_GE(lfd, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t alen = sizeof a;
    ASSERT_EQ(bind(lfd, reinterpret_cast<sockaddr *>(&a), sizeof a), 0);
    ASSERT_EQ(listen(lfd, 8), 0);
    ASSERT_EQ(getsockname(lfd, reinterpret_cast<sockaddr *>(&a), &alen), 0);
    const int port = ntohs(a.sin_port);
    for (unsigned type : {0u, 1u, 5u, 7u, 20u, 27u, 31u}) {
        EXPECT_EQ(vxudps_set_name("127.0.0.1", port, "x", type), -1) << type;
        vx_error_t e;
        ASSERT_EQ(vxudps_error(&e), 0);
        EXPECT_STREQ(e.sdk_desc, "This device 'set name via xml' not support");
    }
    EXPECT_LT(accept(lfd, nullptr, nullptr), 0) << "a refused rename connected";
    close(lfd);
}

} // namespace

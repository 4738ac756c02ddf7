// Request texts of the HTTP exchange, byte for byte.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "vxxml_http.h"

namespace {

struct CredentialCase {
    const char *name;
    std::string user, password;
    std::string auth; // the expected Authorization line, "" for none
};

const std::string kLongUser(99, 'a'), kLongPassword(99, 'b');

std::string repeat(const char *piece, int n) {
    std::string s;
    for (int i = 0; i < n; i++) s += piece;
    return s;
}

const CredentialCase kCredentialCases[] = {
    {"none", "", "", ""},
    {"password_only", "", "secret", ""},
    {"rfc_example", "Aladdin", "open sesame",
     "Authorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==\r\n"},
    {"empty_password", "admin", "", "Authorization: Basic YWRtaW46\r\n"},
    {"utf8_and_markup", "\xc3\xbc", "\xc3\x9f&x", "Authorization: Basic w7w6w58meA==\r\n"},
    // "a" x 99 ":" "b" x 99 in groups of three bytes.
    {"longest", kLongUser, kLongPassword,
     "Authorization: Basic " + repeat("YWFh", 33) + "OmJi" + repeat("YmJi", 32) + "Yg==\r\n"},
};

class CredentialTexts : public ::testing::TestWithParam<CredentialCase> {};

TEST_P(CredentialTexts, SetupGetCarriesTheLineOnlyWithAUser) {
    const CredentialCase &c = GetParam();
    char out[VXXML_HTTP_GET_ROOM];
    int n =
        vxxml_http_get_text(out, sizeof out, VXXML_DOC_SETUP, c.user.c_str(), c.password.c_str());
    std::string want = "GET /setup.xml HTTP/1.0\r\n" + c.auth + "\r\n";
    EXPECT_EQ(std::string(out), want);
    EXPECT_EQ(n, (int)want.size());
}

TEST_P(CredentialTexts, ValuesGetNeverCarriesCredentials) {
    const CredentialCase &c = GetParam();
    char out[VXXML_HTTP_GET_ROOM];
    EXPECT_EQ(
        vxxml_http_get_text(out, sizeof out, VXXML_DOC_VALUES, c.user.c_str(), c.password.c_str()),
        28);
    EXPECT_STREQ(out, "GET /values.xml HTTP/1.0\r\n\r\n");
}

TEST_P(CredentialTexts, PostCarriesLineLengthAndBody) {
    const CredentialCase &c = GetParam();
    const std::string body = "<?xml version=\"1.0\"?>\n<Root>&amp;</Root>";
    static char out[VXXML_TEXT_ROOM];
    int n = vxxml_http_post_text(out, sizeof out, c.user.c_str(), c.password.c_str(), body.c_str(),
                                 (int)body.size());
    std::string want = "POST /setup.xml HTTP/1.0\r\n" + c.auth +
                       "Content-Type: text/xml\r\nContent-Length: " + std::to_string(body.size()) +
                       "\r\n\r\n" + body;
    EXPECT_EQ(std::string(out), want);
    EXPECT_EQ(n, (int)want.size());
    EXPECT_EQ(vxxml_http_post_length(c.user.c_str(), c.password.c_str(), (int)body.size()), n);
}

INSTANTIATE_TEST_SUITE_P(Table, CredentialTexts, ::testing::ValuesIn(kCredentialCases),
                         [](const ::testing::TestParamInfo<CredentialCase> &i) {
                             return std::string(i.param.name);
                         });

TEST(RequestTexts, LongestSetupGetIs318Characters) {
    char out[VXXML_HTTP_GET_ROOM];
    EXPECT_EQ(vxxml_http_get_text(out, sizeof out, VXXML_DOC_SETUP, kLongUser.c_str(),
                                  kLongPassword.c_str()),
              318);
}

TEST(RequestTexts, UnterminatedCredentialFieldIsReadNoFurtherThanItsEnd) {
    struct {
        char user[100];
        char password[100];
        char after[8];
    } f;
    memset(f.user, 'u', sizeof f.user);
    memset(f.password, 'p', sizeof f.password);
    memcpy(f.after, "XXXXXXX", 8);
    char out[VXXML_HTTP_GET_ROOM];
    int n = vxxml_http_get_text(out, sizeof out, VXXML_DOC_SETUP, f.user, f.password);
    EXPECT_GT(n, 0);
    EXPECT_LT(n, (int)sizeof out);
}

TEST(RequestTexts, PostThatDoesNotFitIsRefusedAndLeavesOutEmpty) {
    static char out[VXXML_TEXT_ROOM];
    std::string body(VXXML_TEXT_ROOM, 'x');
    int head = vxxml_http_post_length("", "", 0);
    // Exactly the room with its terminator fits; one byte more does not.
    int fits = VXXML_TEXT_ROOM - 1 - head - 4; // four more digits of Content-Length
    EXPECT_EQ(vxxml_http_post_text(out, sizeof out, "", "", body.c_str(), fits),
              VXXML_TEXT_ROOM - 1);
    EXPECT_EQ(vxxml_http_post_text(out, sizeof out, "", "", body.c_str(), fits + 1), -1);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(vxxml_http_post_length("", "", -1), -1);
}

TEST(RequestTexts, SnmpManagerBody) {
    char out[512];
    int n = vxxml_http_snmp_body(out, sizeof out, "192.168.1.10", 162);
    const std::string want = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Root>\n<SnmpTraps>\n"
                             "<Entry>\n<Idx>1</Idx>\n<Community>public</Community>\n"
                             "<IPaddr>192.168.1.10</IPaddr>\n<Port>162</Port>\n<E>1</E>\n"
                             "</Entry>\n</SnmpTraps>\n</Root>";
    EXPECT_EQ(std::string(out), want);
    EXPECT_EQ(n, (int)want.size());
}

TEST(RequestTexts, SnmpManagerAddressIsCharacterData) {
    char out[512];
    ASSERT_GT(vxxml_http_snmp_body(out, sizeof out, "a&b<c>d", 1), 0);
    EXPECT_NE(std::string(out).find("<IPaddr>a&amp;b&lt;c&gt;d</IPaddr>"), std::string::npos);
}

} // namespace

// The caller's setup text is read up to its length or its first zero byte,
// never beyond; the rest of the buffer may be anything.
TEST(PostPreparation, ReadsNoFurtherThanTheLength) {
    const std::string doc = "<Root><Network><Name>abc</Name></Network></Root>";
    const std::string decl = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    struct {
        const char *name;
        std::string text;
        int length;
        std::string body; // "" for a refusal with 81
    } rows[] = {
        {"whole", doc, (int)doc.size(), decl + doc},
        {"cut_inside_the_text", doc, 28, decl + "<Root><Network><Name>abc"},
        {"zero_byte_ends_it", doc + std::string("\0<Root><Network><Name>zz", 24),
         (int)doc.size() + 24, decl + doc},
        {"negative_length", doc, -1, ""},
    };
    vxxml_settings_t s;
    vxxml_clr_settings_struct(&s);
    static char request[VXXML_TEXT_ROOM];
    for (const auto &r : rows) {
        memset(request, 'Q', sizeof request);
        // A buffer that holds exactly the text: reading past it is caught.
        std::vector<char> xml(r.text.begin(), r.text.end());
        int rc = vxxml_prepare_post_xml(1, xml.data(), r.length, &s, request);
        if (r.body.empty()) {
            EXPECT_EQ(rc, -1) << r.name;
            vx_error_t e;
            vxxml_error(1, &e);
            EXPECT_EQ(e.sdk_code, VXXML_E_LENGTH_TOO_BIG) << r.name;
            EXPECT_EQ(request[0], 'Q') << r.name << ": request untouched";
            continue;
        }
        ASSERT_EQ(rc, 0) << r.name;
        std::string want =
            "POST /setup.xml HTTP/1.0\r\nContent-Type: text/xml\r\nContent-Length: " +
            std::to_string(r.body.size()) + "\r\n\r\n" + r.body;
        EXPECT_EQ(std::string(request), want) << r.name;
    }
}

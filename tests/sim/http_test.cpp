// The devices' HTTP: reading requests and choosing replies.
#include "sim_docs.h"
#include "sim_http.h"

#include <gtest/gtest.h>

namespace vxsim {
namespace {

// header_end gives the offset just past the blank line, and the rest becomes the body whatever
// Content-Length says. Without a blank line the offset is npos, so substr passes the whole text to
// parse_head and the body stays empty.
HttpRequest request(const std::string &raw) {
    HttpRequest r;
    r.raw = raw;
    size_t end = http::header_end(raw);
    EXPECT_TRUE(http::parse_head(raw.substr(0, end), &r)) << raw;
    if (end != std::string::npos) r.body = raw.substr(end);
    return r;
}

TEST(Http, ParsesRequestLineAndHeaders) {
    std::string raw = "POST /setup.xml HTTP/1.0\r\nAuthorization: Basic dTpw\r\n"
                      "content-length:  5 \r\nContent-Type: text/xml\r\n\r\nhello";
    // The offset points at the first body byte, five before the end for "hello".
    EXPECT_EQ(http::header_end(raw), raw.size() - 5);
    HttpRequest r = request(raw);
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path, "/setup.xml");
    EXPECT_EQ(r.version, "HTTP/1.0");
    ASSERT_EQ(r.headers.size(), 3u);
    EXPECT_EQ(r.headers[1].first, "content-length");
    // Names match without regard to case, and the blanks around the value are gone.
    EXPECT_EQ(http::header(r, "Content-Length"), "5");
    EXPECT_EQ(http::content_length(r), 5);
    EXPECT_EQ(r.body, "hello");

    EXPECT_EQ(http::header_end("GET / HTTP/1.0\r\n"), std::string::npos);
    HttpRequest bad;
    EXPECT_FALSE(http::parse_head("garbage\r\n\r\n", &bad));
    // Two spaces in a row leave the path empty, which is refused like a line without parts.
    EXPECT_FALSE(http::parse_head("GET  HTTP/1.0\r\n\r\n", &bad));
    HttpRequest nolen = request("GET /values.xml HTTP/1.0\r\n\r\n");
    EXPECT_EQ(http::content_length(nolen), 0);
    HttpRequest badlen = request("POST / HTTP/1.0\r\nContent-Length: 5x\r\n\r\n");
    // A missing length counts as 0, an unreadable one as -1, so the two can be told apart.
    EXPECT_EQ(http::content_length(badlen), -1);
}

// Padding may be left out, but nothing may follow it: "Zm9vYg" gives "foob" while "Zg==Zg" is
// refused. The output is compared on success alone.
TEST(Http, Base64DecodesTheStandardAlphabet) {
    struct Case {
        const char *in, *out;
        bool ok;
    } cases[] = {
        {"", "", true},
        {"Zg==", "f", true},
        {"Zm8=", "fo", true},
        {"Zm9v", "foo", true},
        {"Zm9vYg==", "foob", true},
        {"Zm9vYmFy", "foobar", true},
        {"Zm9vYg", "foob", true},
        {"Zm9v!", "", false},
        {"Zg==Zg", "", false},
        {"dXNlcjpwYXNz", "user:pass", true},
    };
    for (const Case &c : cases) {
        std::string out;
        EXPECT_EQ(http::base64_decode(c.in, &out), c.ok) << c.in;
        if (c.ok) {
            EXPECT_EQ(out, c.out) << c.in;
        }
    }
}

// The header name and the scheme ignore case; the decoded pair must match exactly. With an empty
// user and password each of these requests passes, even the one with unreadable credentials.
TEST(Http, BasicCredentials) {
    struct Case {
        const char *header;
        bool ok;
    } cases[] = {
        {"", false},
        {"Authorization: Basic dXNlcjpwYXNz\r\n", true}, // user:pass
        {"authorization: basic dXNlcjpwYXNz\r\n", true},
        {"Authorization: Basic dXNlcjpwYXN4\r\n", false}, // user:pasx
        {"Authorization: Bearer dXNlcjpwYXNz\r\n", false},
        {"Authorization: Basic !!!!\r\n", false},
    };
    for (const Case &c : cases) {
        HttpRequest r = request(std::string("GET /setup.xml HTTP/1.0\r\n") + c.header + "\r\n");
        EXPECT_EQ(http::authorised(r, "user", "pass"), c.ok) << c.header;
        EXPECT_TRUE(http::authorised(r, "", ""));
    }
}

struct Route {
    const char *raw;
    int status;
};

// Reading and writing have separate credentials: the writer's pair is refused on a GET. The values
// document stays open even though get_user is set. An unknown path gives 404, a known path with a
// method it does not take gives 405.
TEST(Http, RoutesAndCredentials) {
    DeviceConfig c;
    c.name = "Hall";
    c.get_user = "reader";
    c.get_password = "r";
    c.set_user = "writer";
    c.set_password = "w";
    // reader:r = cmVhZGVyOnI=, writer:w = d3JpdGVyOnc=
    const Route routes[] = {
        {"GET /values.xml HTTP/1.0\r\n\r\n", 200},
        {"GET /setup.xml HTTP/1.0\r\n\r\n", 401},
        {"GET /setup.xml HTTP/1.0\r\nAuthorization: Basic cmVhZGVyOnI=\r\n\r\n", 200},
        {"GET /setup.xml HTTP/1.0\r\nAuthorization: Basic d3JpdGVyOnc=\r\n\r\n", 401},
        {"POST /setup.xml HTTP/1.0\r\nContent-Length: 0\r\n\r\n", 401},
        {"POST /setup.xml HTTP/1.0\r\nAuthorization: Basic d3JpdGVyOnc=\r\n\r\n", 200},
        {"GET /other.xml HTTP/1.0\r\n\r\n", 404},
        {"POST /values.xml HTTP/1.0\r\n\r\n", 405},
        {"DELETE /setup.xml HTTP/1.0\r\n\r\n", 405},
    };
    for (const Route &r : routes) {
        // answer may change the configuration, as a POST does with the name, so each route starts
        // from its own copy.
        DeviceConfig dc = c;
        std::string posted;
        http::Reply reply = http::answer(request(r.raw), Faults(), &dc, &posted);
        EXPECT_EQ(reply.status, r.status) << r.raw;
        EXPECT_EQ(reply.head.rfind("HTTP/1.0 " + std::to_string(r.status) + " ", 0), 0u);
        // The length must match the body for error replies too.
        EXPECT_NE(reply.head.find("Content-Length: " + std::to_string(reply.body.size()) + "\r\n"),
                  std::string::npos);
        if (r.status == 401) {
            EXPECT_NE(reply.head.find("WWW-Authenticate: Basic"), std::string::npos);
        }
    }
}

TEST(Http, RepliesCarryTheDocuments) {
    DeviceConfig c;
    c.name = "Hall";
    std::string posted;
    http::Reply v =
        http::answer(request("GET /values.xml HTTP/1.0\r\n\r\n"), Faults(), &c, &posted);
    EXPECT_EQ(v.body, docs::values_xml(c));
    EXPECT_NE(v.head.find("Content-Type: text/xml\r\n"), std::string::npos);
    // The head ends with its blank line, so the body can follow it directly.
    EXPECT_EQ(v.head.substr(v.head.size() - 4), "\r\n\r\n");
    http::Reply s = http::answer(request("GET /setup.xml HTTP/1.0\r\n\r\n"), Faults(), &c, &posted);
    EXPECT_EQ(s.body, docs::setup_xml(c));
    EXPECT_TRUE(posted.empty());
}

TEST(Http, PostStoresTheBodyAndTakesTheName) {
    DeviceConfig c;
    c.name = "Old";
    std::string body = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Root>\n<Network>\n"
                       "<Name>A&lt;B</Name>\n</Network>\n</Root>";
    std::string posted;
    http::Reply r = http::answer(
        request("POST /setup.xml HTTP/1.0\r\nContent-Type: text/xml\r\nContent-Length: " +
                std::to_string(body.size()) + "\r\n\r\n" + body),
        Faults(), &c, &posted);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(posted, body);
    // The name is stored decoded and escaped again when the document is written. c already has the
    // new name when setup_xml is called below, so the reply must have been built after the change.
    EXPECT_EQ(c.name, "A<B");
    EXPECT_EQ(r.body, docs::setup_xml(c)); // the new setup
    EXPECT_NE(r.body.find("<Name>A&lt;B</Name>"), std::string::npos);
}

TEST(Http, FaultsShapeTheReply) {
    DeviceConfig c;
    std::string posted;
    HttpRequest get = request("GET /values.xml HTTP/1.0\r\n\r\n");
    std::string doc = docs::values_xml(c);

    Faults status;
    status.http_status = 503;
    EXPECT_EQ(http::answer(get, status, &c, &posted).status, 503);
    // Without the fault this POST would set the name to x.
    HttpRequest post = request("POST /setup.xml HTTP/1.0\r\n\r\n<Root><Network><Name>x</Name>"
                               "</Network></Root>");
    EXPECT_EQ(http::answer(post, status, &c, &posted).status, 503);
    EXPECT_TRUE(posted.empty()); // a refused POST changes nothing
    EXPECT_NE(c.name, "x");

    Faults bad;
    bad.malformed_body = true;
    http::Reply m = http::answer(get, bad, &c, &posted);
    // Half of the document, then a tail that is not well-formed XML.
    EXPECT_EQ(m.body, doc.substr(0, doc.size() / 2) + "<</>&");

    Faults huge;
    huge.huge_body = 100000;
    // The document stays whole at the front and an XML comment fills the rest, so the body is
    // still well-formed at exactly 100000 bytes.
    http::Reply h = http::answer(get, huge, &c, &posted);
    EXPECT_EQ(h.body.size(), 100000u);
    EXPECT_EQ(h.body.rfind(doc, 0), 0u);
    EXPECT_EQ(h.body.substr(doc.size(), 4), "<!--");
    EXPECT_EQ(h.body.substr(h.body.size() - 3), "-->");
    EXPECT_NE(h.head.find("Content-Length: 100000\r\n"), std::string::npos);
    EXPECT_EQ(http::padded(doc, 10), doc); // never shorter than the document
}

} // namespace
} // namespace vxsim

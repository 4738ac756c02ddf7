// The reply reader: header recognition across chunks, status mapping and
// the body limit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vxxml_http.h"

namespace {

struct Outcome {
    int code; // 0 or the first failure
    std::string body;
};

// Feeds the chunks in order, then ends the reply, as the receive loop does.
Outcome read_reply(const std::vector<std::string> &chunks, int room = VXXML_TEXT_ROOM) {
    static char buf[VXXML_TEXT_ROOM + 1];
    int len = 0;
    buf[0] = 0;
    vxxml_reply_t r;
    vxxml_reply_start(&r);
    for (const std::string &c : chunks) {
        int rc = vxxml_reply_feed(&r, c.data(), (int)c.size(), buf, room, &len);
        if (rc) return {rc, ""};
    }
    int rc = vxxml_reply_end(&r, buf, room, &len);
    EXPECT_EQ(buf[len], 0) << "body is terminated";
    return {rc, rc ? "" : std::string(buf, (size_t)len)};
}

struct SplitCase {
    const char *name;
    std::vector<std::string> chunks;
    int code;
    std::string body;
};

const std::string kOk = "HTTP/1.0 200 OK\r\n";
const std::string kLongHeader = "X-Pad: " + std::string(1500, 'p') + "\r\n";

const SplitCase kSplitCases[] = {
    {"one_chunk", {kOk + "Content-Type: text/xml\r\n\r\n<a/>"}, 0, "<a/>"},
    {"status_line_alone", {kOk, "Content-Type: text/xml\r\n\r\n", "<a/>"}, 0, "<a/>"},
    {"blank_line_split", {kOk + "A: b\r\n\r", "\n<a/>"}, 0, "<a/>"},
    {"blank_line_in_three", {kOk + "A: b\r", "\n\r", "\n<a/>"}, 0, "<a/>"},
    {"header_over_1024",
     {kOk + kLongHeader.substr(0, 1000), kLongHeader.substr(1000), "\r\n<a/>"},
     0,
     "<a/>"},
    {"blank_lines_in_body_stay",
     {kOk + "\r\nab\r\n\r\n", "cd\r\n\r\nef"},
     0,
     "ab\r\n\r\ncd\r\n\r\nef"},
    {"protocol_split_before_decided", {"HT", "TP/1.0 200 OK\r\n\r\nxy"}, 0, "xy"},
    {"status_in_later_chunk", {"HTTP/1.0 ", "404 Not Found\r\n\r\nnope"}, 51, ""},
    {"unauthorized_split",
     {"HTTP/1.0 401 Unauthorized\r\n", "WWW-Authenticate: x\r\n\r\n"},
     48,
     ""},
    {"header_never_ends", {kOk, "A: b\r\n"}, 45, ""},
    {"status_line_only", {kOk}, 45, ""},
    {"empty_reply", {}, 0, ""},
    // Replies that do not start with "HTTP/" are checked in their first chunk only.
    {"no_http_whole_body",
     {"<?xml version=\"1.0\"?>", "<Root/>"},
     0,
     "<?xml version=\"1.0\"?><Root/>"},
    {"no_http_header_end_in_first_chunk", {"XTTP/1.0 200 OK\r\n\r\nbody", "more"}, 0, "bodymore"},
    {"no_http_header_end_in_later_chunk",
     {"XTTP/1.0 200 OK\r\n", "\r\nbody"},
     0,
     "XTTP/1.0 200 OK\r\n\r\nbody"},
    {"no_http_status_mapped", {"XTTP/1.0 503 Busy\r\n\r\n"}, 68, ""},
    {"short_prefix_then_other", {"HT", "ML"}, 0, "HTML"},
    {"short_prefix_alone", {"HTT"}, 0, "HTT"},
};

class SplitReplies : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitReplies, BodyAndCode) {
    const SplitCase &c = GetParam();
    Outcome o = read_reply(c.chunks);
    EXPECT_EQ(o.code, c.code);
    EXPECT_EQ(o.body, c.body);
}

INSTANTIATE_TEST_SUITE_P(Table, SplitReplies, ::testing::ValuesIn(kSplitCases),
                         [](const ::testing::TestParamInfo<SplitCase> &i) {
                             return std::string(i.param.name);
                         });

TEST(ReplyStatus, MappedAndAcceptedStatuses) {
    struct {
        int status, code;
    } rows[] = {{400, VXXML_E_HTTP_400},
                {401, VXXML_E_HTTP_401},
                {404, VXXML_E_HTTP_404},
                {417, VXXML_E_HTTP_417},
                {500, VXXML_E_HTTP_500},
                {505, VXXML_E_HTTP_505},
                {200, 0},
                {302, 0},
                {418, 0},
                {100, 0},
                {399, 0},
                {499, 0},
                {506, 0},
                {0, 0}};
    for (const auto &row : rows) {
        std::string reply = "HTTP/1.0 " + std::to_string(row.status) + " X\r\n\r\nB";
        if (row.status == 0) reply = "HTTP/1.0 abc X\r\n\r\nB";
        Outcome o = read_reply({reply});
        EXPECT_EQ(o.code, row.code) << reply;
        EXPECT_EQ(o.body, row.code ? "" : "B") << reply;
    }
}

TEST(ReplyStatus, EveryMappedCodeOfItsRange) {
    for (int s = 400; s <= 417; s++)
        EXPECT_EQ(vxxml_http_status_code(s), VXXML_E_HTTP_400 + s - 400);
    for (int s = 500; s <= 505; s++)
        EXPECT_EQ(vxxml_http_status_code(s), VXXML_E_HTTP_500 + s - 500);
}

TEST(ReplyLimit, BodyMustStayBelowTheRoom) {
    std::string head = kOk + "\r\n";
    std::string fits(VXXML_TEXT_ROOM - 1, 'x');
    Outcome o = read_reply({head + fits.substr(0, 1000), fits.substr(1000)});
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(o.body.size(), fits.size());

    o = read_reply({head + fits.substr(0, 1000), fits.substr(1000), "y"});
    EXPECT_EQ(o.code, VXXML_E_FILE_TOO_BIG);
}

TEST(ReplyLimit, EndlessHeaderIsRefused) {
    std::vector<std::string> chunks = {kOk};
    for (int i = 0; i < 25; i++) chunks.push_back("X-Pad: " + std::string(1000, 'p') + "\r\n");
    EXPECT_EQ(read_reply(chunks).code, VXXML_E_FILE_TOO_BIG);
}

TEST(ReplyLimit, HeldShortPrefixCountsAgainstTheRoom) {
    EXPECT_EQ(read_reply({"HTT"}, 3).code, VXXML_E_FILE_TOO_BIG);
    EXPECT_EQ(read_reply({"HTT"}, 4).code, 0);
}

TEST(HeadRecogniser, EndsExactlyAtTheFirstBlankLine) {
    const std::string text = "\r\r\n\n\r\n\rx\r\n\r\n";
    int state = 0, end = -1;
    for (size_t i = 0; i < text.size() && end < 0; i++) {
        state = vxxml_http_head_step(state, (unsigned char)text[i]);
        if (state == VXXML_HEAD_END) end = (int)i;
    }
    EXPECT_EQ(end, (int)text.size() - 1);
}

} // namespace

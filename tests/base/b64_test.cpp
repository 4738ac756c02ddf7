// Base64 encoder: RFC 4648 section 10 vectors and the destination rules.
#include "b64.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::string encode(const std::string &in) {
    char out[64];
    memset(out, 0, sizeof out);
    unsigned n = b64_encode(reinterpret_cast<const unsigned char *>(in.data()), (unsigned)in.size(),
                            out, sizeof out);
    return std::string(out, n);
}

TEST(B64, Rfc4648Vectors) {
    const struct {
        const char *in, *out;
    } v[] = {{"", ""},
             {"f", "Zg=="},
             {"fo", "Zm8="},
             {"foo", "Zm9v"},
             {"foob", "Zm9vYg=="},
             {"fooba", "Zm9vYmE="},
             {"foobar", "Zm9vYmFy"}};
    for (const auto &c : v) EXPECT_EQ(encode(c.in), c.out) << c.in;
}

TEST(B64, HighBytesAndAlphabetEnds) {
    EXPECT_EQ(encode(std::string("\xFB\xFF\xBF", 3)), "+/+/");
    EXPECT_EQ(encode(std::string("\x00\x00\x00", 3)), "AAAA");
    EXPECT_EQ(encode("user:pass"), "dXNlcjpwYXNz");
}

TEST(B64, SizeQueryAndTooSmallDestination) {
    const unsigned char src[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_EQ(b64_encode(src, 9, nullptr, 0), 12u);
    EXPECT_EQ(b64_encode(src, 1, nullptr, 0), 4u);
    EXPECT_EQ(b64_encode(src, 0, nullptr, 0), 0u);

    char dst[16];
    memset(dst, '#', sizeof dst);
    EXPECT_EQ(b64_encode(src, 9, dst, 11), 0u);
    for (char c : dst) EXPECT_EQ(c, '#'); // untouched
    EXPECT_EQ(b64_encode(src, 9, dst, 12), 12u);
    EXPECT_EQ(dst[12], '#'); // no terminator written
    EXPECT_EQ(b64_encode(src, 0, dst, 0), 0u);
}

} // namespace

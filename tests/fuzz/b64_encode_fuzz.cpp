// b64_encode against a decoder of its own: every input encodes to the
// announced length in the standard alphabet with "=" padding, decodes back
// to itself, and a destination one byte short is refused untouched.
#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

#include "b64.h"
#include "fuzz_check.h"

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
const char kCanary = '\x5A' ^ '\x7F';

int sextet(char c) {
    const char *p = c ? strchr(kAlphabet, c) : nullptr;
    return p ? (int)(p - kAlphabet) : -1;
}

// Decodes a padded text; false when it is not canonical Base64.
bool decode(const char *text, size_t n, std::string *out) {
    if (n % 4 != 0) return false;
    out->clear();
    for (size_t i = 0; i < n; i += 4) {
        bool last = i + 4 == n;
        int pad = (text[i + 3] == '=') + (text[i + 2] == '=');
        if (pad && !last) return false;
        if (pad == 1 && text[i + 3] != '=') return false;
        int v[4];
        for (int k = 0; k < 4 - pad; k++)
            if ((v[k] = sextet(text[i + k])) < 0) return false;
        uint32_t bits = (uint32_t)v[0] << 18 | (uint32_t)v[1] << 12;
        if (pad < 2) bits |= (uint32_t)v[2] << 6;
        if (pad < 1) bits |= (uint32_t)v[3];
        // Unused low bits of a padded group are zero in canonical output.
        if (pad == 2 && (bits & 0xFFFF) != 0) return false;
        if (pad == 1 && (bits & 0xFF) != 0) return false;
        out->push_back((char)(bits >> 16));
        if (pad < 2) out->push_back((char)(bits >> 8 & 0xFF));
        if (pad < 1) out->push_back((char)(bits & 0xFF));
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    unsigned len = (unsigned)size;
    unsigned need = (len + 2) / 3 * 4;
    FUZZ_CHECK(b64_encode(data, len, nullptr, 0) == need, "size query");

    std::vector<char> out(need + 16, kCanary);
    if (need > 0) {
        FUZZ_CHECK(b64_encode(data, len, out.data(), need - 1) == 0, "short destination");
        for (char c : out) FUZZ_CHECK(c == kCanary, "short destination written");
    }
    FUZZ_CHECK(b64_encode(data, len, out.data(), need) == need, "exact destination");
    for (size_t i = need; i < out.size(); i++)
        FUZZ_CHECK(out[i] == kCanary, "written past the text (no terminator expected)");

    std::string back;
    FUZZ_CHECK(decode(out.data(), need, &back), "not canonical Base64");
    FUZZ_CHECK(back.size() == size && memcmp(back.data(), data, size) == 0, "does not decode back");
    return 0;
}

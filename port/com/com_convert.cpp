// ANSI (UTF-8) to UTF-16 and back. Invalid input becomes U+FFFD: in UTF-8
// each maximal invalid part of a sequence, in UTF-16 each lone surrogate.
#include <string.h>

#include "com/com_auto.h"

namespace {

bool KnownCodePage(UINT cp) {
    return cp == CP_ACP || cp == CP_UTF8;
}

// Decodes one code point at s[0..n); sets *used to the bytes taken.
uint32_t DecodeUtf8(const unsigned char *s, size_t n, size_t *used) {
    // Reads s[0] unchecked, so n must be at least 1. At least one byte is reported as used, which
    // keeps the caller's loop moving.
    unsigned char c = s[0];
    *used = 1;
    if (c < 0x80) return c;
    int more;
    uint32_t cp, min;
    // C0 and C1 could only start overlong forms, and F5 and up only values past U+10FFFF, so none
    // of them is accepted as a lead byte.
    if (c >= 0xC2 && c <= 0xDF) {
        more = 1, cp = c & 0x1Fu, min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        more = 2, cp = c & 0x0Fu, min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        more = 3, cp = c & 0x07u, min = 0x10000;
    } else {
        return 0xFFFD;
    }
    for (int i = 1; i <= more; ++i) {
        // Bytes accepted so far stay in *used: E2 82 41 gives one U+FFFD for two bytes, and 41 is
        // then decoded by itself.
        if ((size_t)i >= n || (s[i] & 0xC0) != 0x80) return 0xFFFD;
        uint32_t next = cp << 6 | (s[i] & 0x3Fu);
        // Overlong forms, surrogates and values past U+10FFFF end at the
        // second byte already.
        if (i == 1) {
            // The lowest code point this prefix can lead to. E0 9F gives 0x7C0, below 0x800; ED A0
            // gives 0xD800; F4 90 gives 0x110000. All three are refused with one byte used.
            uint32_t top = next << (6 * (more - 1));
            if (top < min || (top >= 0xD800 && top <= 0xDFFF) || top > 0x10FFFF) return 0xFFFD;
        }
        cp = next;
        *used = (size_t)i + 1;
    }
    return cp;
}

} // namespace

int MultiByteToWideChar(UINT code_page, DWORD, LPCSTR text, int length, LPWSTR out, int out_size) {
    if (!KnownCodePage(code_page) || text == nullptr || length == 0 || out_size < 0) return 0;
    // A negative length takes in the terminating zero, so the result counts it too. With an
    // explicit length no terminator is added.
    size_t n = length < 0 ? strlen(text) + 1 : (size_t)length;
    const unsigned char *s = (const unsigned char *)text;
    size_t units = 0;
    for (size_t i = 0; i < n;) {
        size_t used;
        uint32_t cp = DecodeUtf8(s + i, n - i, &used);
        i += used;
        size_t need = cp >= 0x10000 ? 2 : 1;
        // An out_size of 0 only measures. When the buffer is too small the result is 0, but units
        // already written stay in it.
        if (out_size > 0) {
            if (units + need > (size_t)out_size) return 0;
            if (need == 2) {
                // U+1F600 leaves 0xF600, which splits into D83D and DE00.
                cp -= 0x10000;
                out[units] = (WCHAR)(0xD800 + (cp >> 10));
                out[units + 1] = (WCHAR)(0xDC00 + (cp & 0x3FF));
            } else {
                out[units] = (WCHAR)cp;
            }
        }
        units += need;
        if (units > 0x7FFFFFFF) return 0;
    }
    return (int)units;
}

int WideCharToMultiByte(UINT code_page, DWORD, LPCWSTR text, int length, LPSTR out, int out_size,
                        LPCSTR, BOOL *used_default) {
    // Stays FALSE even when a lone surrogate is replaced by U+FFFD.
    if (used_default != nullptr) *used_default = FALSE;
    if (!KnownCodePage(code_page) || text == nullptr || length == 0 || out_size < 0) return 0;
    size_t n;
    if (length < 0) {
        n = 0;
        while (text[n] != 0) ++n;
        ++n;
    } else {
        n = (size_t)length;
    }
    size_t bytes = 0;
    for (size_t i = 0; i < n; ++i) {
        uint32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < n && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // Joins a pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra step of
            // i skips the low half.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        unsigned char buf[4];
        size_t k;
        if (cp < 0x80) {
            buf[0] = (unsigned char)cp, k = 1;
        } else if (cp < 0x800) {
            buf[0] = (unsigned char)(0xC0 | cp >> 6), buf[1] = (unsigned char)(0x80 | (cp & 0x3F));
            k = 2;
        } else if (cp < 0x10000) {
            // U+20AC becomes E2 82 AC.
            buf[0] = (unsigned char)(0xE0 | cp >> 12);
            buf[1] = (unsigned char)(0x80 | ((cp >> 6) & 0x3F));
            buf[2] = (unsigned char)(0x80 | (cp & 0x3F));
            k = 3;
        } else {
            buf[0] = (unsigned char)(0xF0 | cp >> 18);
            buf[1] = (unsigned char)(0x80 | ((cp >> 12) & 0x3F));
            buf[2] = (unsigned char)(0x80 | ((cp >> 6) & 0x3F));
            buf[3] = (unsigned char)(0x80 | (cp & 0x3F));
            k = 4;
        }
        if (out_size > 0) {
            // A sequence is written whole or not at all.
            if (bytes + k > (size_t)out_size) return 0;
            memcpy(out + bytes, buf, k);
        }
        bytes += k;
        if (bytes > 0x7FFFFFFF) return 0;
    }
    return (int)bytes;
}

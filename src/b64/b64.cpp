// Base64 encoder.
#include "b64.h"

extern "C" {

const char b64_chars[65] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

unsigned b64_encode(const unsigned char *src, unsigned len, char *dst, unsigned size) {
    // Computed wide so that a length near the top of the range cannot wrap.
    unsigned long long need = ((unsigned long long)len + 2) / 3 * 4;
    if (need > 0xFFFFFFFFull) return 0;
    if (!dst) return (unsigned)need;
    if (size < need) return 0;
    if (len > 0 && !src) return 0;
    unsigned o = 0;
    unsigned i = 0;
    for (; i + 3 <= len; i += 3) {
        unsigned v = (unsigned)src[i] << 16 | (unsigned)src[i + 1] << 8 | src[i + 2];
        dst[o++] = b64_chars[v >> 18 & 63];
        dst[o++] = b64_chars[v >> 12 & 63];
        dst[o++] = b64_chars[v >> 6 & 63];
        dst[o++] = b64_chars[v & 63];
    }
    if (len - i == 1) {
        unsigned v = (unsigned)src[i] << 16;
        dst[o++] = b64_chars[v >> 18 & 63];
        dst[o++] = b64_chars[v >> 12 & 63];
        dst[o++] = '=';
        dst[o++] = '=';
    } else if (len - i == 2) {
        unsigned v = (unsigned)src[i] << 16 | (unsigned)src[i + 1] << 8;
        dst[o++] = b64_chars[v >> 18 & 63];
        dst[o++] = b64_chars[v >> 12 & 63];
        dst[o++] = b64_chars[v >> 6 & 63];
        dst[o++] = '=';
    }
    return o;
}

} // extern "C"

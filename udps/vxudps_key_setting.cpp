// The search key's words come from a setting: the environment variable
// VXUDPS_SEARCH_KEY ("w0,w1,w2,w3", four hexadecimal 32-bit words) when it is
// set, else the words the devices are built with.
#include "vxudps_internal.h"

#include <ctype.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>

extern "C" int vxudps_parse_key_words(const char *text, uint32_t out[4]) {
    const char *p = text;
    for (int i = 0; i < 4; i++) {
        char *end = nullptr;
        errno = 0;
        // strtoull would also take blanks and signs; a word starts with a digit.
        if (!isxdigit((unsigned char)*p)) return -1;
        unsigned long long v = strtoull(p, &end, 16);
        if (end == p || errno != 0 || v > 0xFFFFFFFFull) return -1;
        out[i] = (uint32_t)v;
        p = end;
        if (i < 3) {
            if (*p != ',') return -1;
            p++;
        }
    }
    return *p == '\0' ? 0 : -1;
}

extern "C" void vxudps_load_search_key(vxudps_tea_key_t *key) {
    *key = vxudps_default_search_key;
    const char *text = getenv("VXUDPS_SEARCH_KEY");
    if (!text || !*text) return;
    uint32_t words[4];
    if (vxudps_parse_key_words(text, words) != 0) {
        fprintf(stderr, "vxudps: VXUDPS_SEARCH_KEY is not four hexadecimal words "
                        "\"w0,w1,w2,w3\"; using the built-in search key\n");
        return;
    }
    for (int i = 0; i < 4; i++) key->k[i] = words[i];
}

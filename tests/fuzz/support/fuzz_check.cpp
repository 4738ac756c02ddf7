// Helpers of the fuzz targets.
#include "fuzz_check.h"

#include <libxml/parser.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace fuzztest {

namespace {

void drop_message(void *, const char *, ...) {}

} // namespace

void fuzz_fail(const char *file, int line, const char *cond, const char *what) {
    fprintf(stderr, "%s:%d: check failed: %s (%s)\n", file, line, cond, what);
    abort();
}

void fuzz_quiet_xml() {
    xmlInitParser();
    xmlSetGenericErrorFunc(nullptr, drop_message);
}

int fuzz_xml_well_formed(const char *text, int len) {
    if (!text || len <= 0) return 0;
    xmlSAXHandler sax;
    // With no callbacks set the parser builds no tree, so there is nothing to free and the return
    // code alone gives the answer.
    memset(&sax, 0, sizeof sax);
    return xmlSAXUserParseMemory(&sax, nullptr, text, len) == 0;
}

int fuzz_utf8_valid(const uint8_t *s, size_t n) {
    size_t i = 0;
    while (i < n) {
        uint8_t c = s[i];
        size_t len;
        uint32_t cp;
        if (c < 0x80) {
            i++;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else {
            return 0;
        }
        // The lead byte alone chose len, so a sequence cut off by the end must be refused before
        // its continuation bytes are read.
        if (i + len > n) return 0;
        for (size_t k = 1; k < len; k++) {
            if ((s[i + k] & 0xC0) != 0x80) return 0;
            cp = cp << 6 | (s[i + k] & 0x3F);
        }
        // Indexed by len: the smallest code point that needs that many bytes. C0 80 decodes to 0,
        // which is below 0x80, so it is refused as overlong.
        static const uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
        i += len;
    }
    return 1;
}

int fuzz_text_ok(const char *field, size_t size, int limit) {
    const void *end = memchr(field, 0, size);
    if (!end) return 0;
    // The limit leaves room for the terminator: with limit 4, "abc" passes (3 < 4) and "abcd" does
    // not.
    return (const char *)end - field < limit;
}

} // namespace fuzztest

// Helpers of the fuzz targets: a check that stops the run with the input
// kept, quiet libxml2 diagnostics, and small text predicates.
#ifndef FUZZ_CHECK_H
#define FUZZ_CHECK_H

#include <stddef.h>
#include <stdint.h>

namespace fuzztest {

// A failed check prints where and why, then aborts: libFuzzer keeps the input.
#define FUZZ_CHECK(cond, what)                                                                     \
    do {                                                                                           \
        if (!(cond)) ::fuzztest::fuzz_fail(__FILE__, __LINE__, #cond, what);                       \
    } while (0)

[[noreturn]] void fuzz_fail(const char *file, int line, const char *cond, const char *what);

// libxml2 writes a diagnostic for every fatal error of a document; the
// targets feed it broken documents all the time, so they are dropped.
void fuzz_quiet_xml();

// 1 when text[0..len-1] is a well-formed XML document.
int fuzz_xml_well_formed(const char *text, int len);

// 1 when the bytes are valid UTF-8 (no overlong forms, no surrogates).
int fuzz_utf8_valid(const uint8_t *s, size_t n);

// 1 when the field of `size` bytes holds a terminated text of fewer than
// `limit` characters.
int fuzz_text_ok(const char *field, size_t size, int limit);

} // namespace fuzztest

#endif

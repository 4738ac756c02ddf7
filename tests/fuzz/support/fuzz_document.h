// One parse target for both documents: a parse fails only with 45 (no
// document at all), whatever it stores stays inside the structure's fields,
// and parsing the same text again after a different document gives the same
// structure (no state carried over).
#ifndef FUZZ_DOCUMENT_H
#define FUZZ_DOCUMENT_H

#include <stdint.h>
#include <string.h>

#include <vector>

#include "fuzz_check.h"
#include "fuzz_fields.h"
#include "fuzz_parse.h"
#include "vxxml_internal.h"

namespace fuzztest {

inline void fuzz_check_fields(const vxxml_values_t *v, const vxxml_values_count_t *c) {
    fuzz_check_values(v, c);
}
inline void fuzz_check_fields(const vxxml_setup_t *s, const vxxml_setup_count_t *c) {
    fuzz_check_setup(s, c);
}

// cut_off: a document cut off deep inside a list entry, to leave the
// parser's state as far from a fresh start as a real reply can.
template <typename Doc, typename Counts>
int fuzz_document(const uint8_t *data, size_t size, int kind, Doc *const *cache,
                  Counts *const *count_cache, const char *cut_off) {
    const char *text = reinterpret_cast<const char *>(data);
    int rc = fuzz_parse(text, size, kind);
    FUZZ_CHECK(rc == 0 || rc == -1, "result");
    if (rc != 0) FUZZ_CHECK(fuzz_slot_code() == VXXML_E_XML_NOT_VALID, "failure code");
    Doc *v = cache[FUZZ_SLOT];
    Counts *c = count_cache[FUZZ_SLOT];
    FUZZ_CHECK(v && c, "caches");
    fuzz_check_fields(v, c);
    FUZZ_CHECK(v->time_last_read == 0, "time not cleared");

    std::vector<char> first(reinterpret_cast<char *>(v), reinterpret_cast<char *>(v) + sizeof *v);
    Counts first_counts = *c;
    fuzz_parse(cut_off, strlen(cut_off), kind);
    FUZZ_CHECK(fuzz_parse(text, size, kind) == rc, "result of a second parse");
    FUZZ_CHECK(memcmp(first.data(), v, sizeof *v) == 0 && memcmp(&first_counts, c, sizeof *c) == 0,
               "second parse of the same text differs");
    return 0;
}

} // namespace fuzztest

#endif

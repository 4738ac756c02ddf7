// values.xml as any device (or anything answering on its port) may send it.
// A parse fails only with 45 (no document at all), and whatever it stores
// stays inside the structure's fields; parsing the same text again after a
// different document gives the same structure (no state carried over).
#include <stdint.h>
#include <string.h>

#include <vector>

#include "fuzz_check.h"
#include "fuzz_fields.h"
#include "fuzz_parse.h"
#include "vxxml_internal.h"

namespace {

// A document cut off deep inside a list entry, to leave the parser's
// state as far from a fresh start as a real reply can.
const char kCutOff[] = "<?xml version=\"1.0\"?>\n<val:Root xmlns:val=\"urn:x\">\n<BinaryInSet>"
                       "<Entry><ID>1</ID></Entry><Entry><Name>in";

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzz_quiet_xml();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const char *text = reinterpret_cast<const char *>(data);
    int rc = fuzz_parse(text, size, VXXML_DOC_VALUES);
    FUZZ_CHECK(rc == 0 || rc == -1, "result");
    if (rc != 0) FUZZ_CHECK(fuzz_slot_code() == 45, "failure code");
    vxxml_values_t *v = vxxml_values_cache[FUZZ_SLOT];
    vxxml_values_count_t *c = vxxml_values_count_cache[FUZZ_SLOT];
    FUZZ_CHECK(v && c, "caches");
    fuzz_check_values(v, c);
    FUZZ_CHECK(v->time_last_read == 0, "time not cleared");

    std::vector<char> first(reinterpret_cast<char *>(v), reinterpret_cast<char *>(v) + sizeof *v);
    vxxml_values_count_t first_counts = *c;
    fuzz_parse(kCutOff, sizeof kCutOff - 1, VXXML_DOC_VALUES);
    FUZZ_CHECK(fuzz_parse(text, size, VXXML_DOC_VALUES) == rc, "result of a second parse");
    FUZZ_CHECK(memcmp(first.data(), v, sizeof *v) == 0 && memcmp(&first_counts, c, sizeof *c) == 0,
               "second parse of the same text differs");
    return 0;
}

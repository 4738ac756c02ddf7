// Parsing a fuzz input as a device document.
#include "fuzz_parse.h"

#include <vector>

#include "vxxml_internal.h"

namespace fuzztest {

int fuzz_parse(const char *text, size_t len, int kind) {
    // The parser rewrites the root tag in place: it gets its own copy.
    std::vector<char> copy(text, text + len);
    copy.push_back(0);
    vxxml_lock(0);
    int rc = vxxml_parse(FUZZ_SLOT, copy.data(), (int)len, kind);
    vxxml_unlock(0);
    return rc;
}

int fuzz_slot_code() {
    vx_error_t e;
    vxxml_error(FUZZ_SLOT, &e);
    return e.sdk_code;
}

} // namespace fuzztest

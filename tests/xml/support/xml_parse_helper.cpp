/*
 * Parses a test's text into the library's caches for a slot, and frees those caches again.
 */
#include "xml_parse_helper.h"

#include <stdlib.h>

#include <vector>

namespace xmltest {

int parse_text(int id, const std::string &text, int kind) {
    // The parser gets a writable, zero-terminated copy; the length passed leaves out the
    // terminator.
    std::vector<char> buf(text.begin(), text.end());
    buf.push_back(0);
    vxxml_lock(0);
    int r = vxxml_parse(id, buf.data(), (int)text.size(), kind);
    vxxml_unlock(0);
    return r;
}

void free_caches(int id) {
    free(vxxml_values_cache[id]);
    free(vxxml_values_count_cache[id]);
    free(vxxml_setup_cache[id]);
    free(vxxml_setup_count_cache[id]);
    // Cleared pointers let the slot be used or freed again.
    vxxml_values_cache[id] = nullptr;
    vxxml_values_count_cache[id] = nullptr;
    vxxml_setup_cache[id] = nullptr;
    vxxml_setup_count_cache[id] = nullptr;
}

} // namespace xmltest

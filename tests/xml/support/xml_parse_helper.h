// Runs the library's parser on a test's text, as a job does.
#ifndef XML_PARSE_HELPER_H
#define XML_PARSE_HELPER_H

#include <string>

#include "vxxml_internal.h"

namespace xmltest {

// Parses text (a writable copy) for connection slot id under slot 0's lock.
int parse_text(int id, const std::string &text, int kind);
// Frees the slot's caches again.
void free_caches(int id);

} // namespace xmltest

#endif

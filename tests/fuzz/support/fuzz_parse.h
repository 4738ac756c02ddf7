// Parsing a fuzz input as a device document into a connection's caches.
#ifndef FUZZ_PARSE_H
#define FUZZ_PARSE_H

#include <stddef.h>

namespace fuzztest {

// Connection slot whose caches the targets fill; no connection is opened.
#define FUZZ_SLOT 1

// Parses a copy of text[0..len-1] as kind 0 (values) or 1 (setup) into the
// caches of FUZZ_SLOT under slot 0's lock, as the workers do: vxxml_parse's
// result.
int fuzz_parse(const char *text, size_t len, int kind);

// The error code recorded on FUZZ_SLOT.
int fuzz_slot_code();

} // namespace fuzztest

#endif

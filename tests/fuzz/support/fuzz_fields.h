// Checks of the parsed document structures that hold for any input.
#ifndef FUZZ_FIELDS_H
#define FUZZ_FIELDS_H

#include "vxxml.h"

namespace fuzztest {

// Every text terminated and shorter than its element's limit, every count
// within 0 .. its list's capacity. Aborts the run (FUZZ_CHECK) otherwise.
void fuzz_check_values(const vxxml_values_t *v, const vxxml_values_count_t *c);
void fuzz_check_setup(const vxxml_setup_t *s, const vxxml_setup_count_t *c);

// 1 when some text of the structure holds the byte ch.
int fuzz_setup_has_byte(const vxxml_setup_t *s, char ch);

} // namespace fuzztest

#endif

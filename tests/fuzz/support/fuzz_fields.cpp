// Checks of the parsed document structures, walked through the element
// lists themselves rather than the library's field metadata.
#include "fuzz_fields.h"

#include <string.h>

#include "fuzz_check.h"

namespace fuzztest {

// The path serves both as the member access and, through #path, as the message, so a failed check
// names its field. sizeof gives the bound only because the members are arrays, not pointers.
#define FUZZ_SINGLE(s, path, limit) FUZZ_CHECK(fuzz_text_ok(s->path, sizeof s->path, limit), #path);
// Walks the full capacity, not the parsed count, so entries past the count must hold terminated
// texts too.
#define FUZZ_LIST(s, path, limit, cap)                                                             \
    for (int i = 0; i < (cap); i++)                                                                \
        FUZZ_CHECK(fuzz_text_ok(s->path[i], sizeof s->path[i], limit), #path);
#define FUZZ_COUNT(c, name, cap) FUZZ_CHECK(c->name >= 0 && c->name <= (cap), #name);

void fuzz_check_values(const vxxml_values_t *v, const vxxml_values_count_t *c) {
// The element list takes these two macros and applies S to single texts and L to lists; id and
// list are not needed here.
#define S(id, path, limit) FUZZ_SINGLE(v, path, limit)
#define L(id, path, limit, list, cap) FUZZ_LIST(v, path, limit, cap)
    VXXML_VALUES_ELEMENTS(S, L)
#undef S
#undef L
#define C(name, cap) FUZZ_COUNT(c, name, cap)
    VXXML_VALUES_LISTS(C)
#undef C
}

void fuzz_check_setup(const vxxml_setup_t *s, const vxxml_setup_count_t *c) {
#define S(id, path, limit) FUZZ_SINGLE(s, path, limit)
#define L(id, path, limit, list, cap) FUZZ_LIST(s, path, limit, cap)
    VXXML_SETUP_ELEMENTS(S, L)
#undef S
#undef L
#define C(name, cap) FUZZ_COUNT(c, name, cap)
    VXXML_SETUP_LISTS(C)
#undef C
}

// strnlen stops the search at the terminator, so bytes left behind it do not count, and looking
// for a zero byte finds nothing.
int fuzz_setup_has_byte(const vxxml_setup_t *s, char ch) {
    int found = 0;
#define S(id, path, limit)                                                                         \
    found |= memchr(s->path, ch, strnlen(s->path, sizeof s->path)) != nullptr;
#define L(id, path, limit, list, cap)                                                              \
    for (int i = 0; i < (cap); i++)                                                                \
        found |= memchr(s->path[i], ch, strnlen(s->path[i], sizeof s->path[i])) != nullptr;
    VXXML_SETUP_ELEMENTS(S, L)
#undef S
#undef L
    return found;
}

} // namespace fuzztest

// The library's table of error codes and messages: code = row.
#include "vxxml_error_table.h"

#include "vxxml_codes.h"

#define VXXML_ERROR_ROW(code, name, text) {code, text},
extern "C" const vxxml_error_row_t vxxml_error_table[VXXML_ERROR_COUNT] = {
    VXXML_ERRORS(VXXML_ERROR_ROW)};
#undef VXXML_ERROR_ROW

// The list holds every code once, in order, so that a code finds its row.
namespace {
#define VXXML_ERROR_CODE(code, name, text) code,
constexpr int list_codes[] = {VXXML_ERRORS(VXXML_ERROR_CODE)};
#undef VXXML_ERROR_CODE
constexpr bool codes_are_rows() {
    for (int i = 0; i < (int)(sizeof list_codes / sizeof list_codes[0]); i++)
        if (list_codes[i] != i) return false;
    return true;
}
static_assert(sizeof list_codes / sizeof list_codes[0] == VXXML_ERROR_COUNT, "one code per row");
static_assert(codes_are_rows(), "codes in order from 0");
} // namespace

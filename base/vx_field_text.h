/* The text of a fixed-size text field of a record or document structure. */
#ifndef VX_FIELD_TEXT_H
#define VX_FIELD_TEXT_H

#ifdef __cplusplus
#include <string.h>

#include <string>

/* The field up to its terminator and never past its end, so a field whose
   text fills it whole, without a terminator, is still read safely. */
template <size_t N> std::string vx_field_text(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}
#endif

#endif

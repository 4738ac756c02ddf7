#include "sdk_error.h"

#include <string.h>

namespace vxlapi {

namespace {

// A text field up to its terminator, and never past the field's end, so a
// record whose text fills the whole field is still read safely.
template <size_t N> std::string FieldText(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

} // namespace

void TSdkError::Assign(const vx_error_t &error) {
    SdkCode = error.sdk_code;
    SysCode = error.sys_code;
    SdkDesc = FieldText(error.sdk_desc);
    SysDesc = FieldText(error.sys_desc);
}

} // namespace vxlapi

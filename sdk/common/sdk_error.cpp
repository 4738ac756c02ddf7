#include "sdk_error.h"

#include "vx_field_text.h"

namespace vxlapi {

void TSdkError::Assign(const vx_error_t &error) {
    SdkCode = error.sdk_code;
    SysCode = error.sys_code;
    SdkDesc = vx_field_text(error.sdk_desc);
    SysDesc = vx_field_text(error.sys_desc);
}

} // namespace vxlapi

// The error of a library call as the object layers pass it on.
#ifndef SDK_ERROR_H
#define SDK_ERROR_H

#include <stdint.h>

#include <string>

#include "vx_error.h"

namespace vxlapi {

// Copyable; owns its two texts. Filled from a vx_error_t field by field by
// name: the record holds sys_code first, this class SdkCode first.
class TSdkError {
public:
    TSdkError() = default;
    explicit TSdkError(const vx_error_t &error) { Assign(error); }

    void Assign(const vx_error_t &error);

    int32_t SdkCode = 0;
    int32_t SysCode = 0;
    std::string SdkDesc;
    std::string SysDesc;
};

} // namespace vxlapi

#endif

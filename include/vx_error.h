/* The last-error record that both device libraries fill in. */
#ifndef VX_ERROR_H
#define VX_ERROR_H

#include <stdint.h>

#include "vx_export.h"

VX_EXTERN_C_BEGIN

/* Last-error record of the device libraries (216 bytes). */
typedef struct vx_error {
    int32_t sys_code;   /* run-time library's error number at the failure; 0 for a refusal */
    int32_t sdk_code;   /* the library's code; the UDP library leaves it 0 */
    char sys_desc[104]; /* run-time library's text for sys_code */
    char sdk_desc[104]; /* the library's message */
} vx_error_t;

VX_EXTERN_C_END

#endif

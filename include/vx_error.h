/* The last-error record that both device libraries fill in. */
#ifndef VX_ERROR_H
#define VX_ERROR_H

#include <stdint.h>

#include "vx_export.h"

VX_EXTERN_C_BEGIN

/* Last-error record of the device libraries (216 bytes). A function that
   fails returns -1 and leaves its reason here; the record keeps it until
   the next error (or, in the XML library, the next job) replaces it.
   The UDP library keeps one record (vxudps_error), the XML library one per
   connection, one for the library (connection 0) and one per module
   (vxxml_error, vxxml_error_many). Both texts are always terminated. */
typedef struct vx_error {
    /* The system's error number (errno) at the failure. The UDP library
       writes 0 for a refused request; the XML library always writes the
       current number, which is often 0 or unrelated. */
    int32_t sys_code;
    /* The library's code: in the XML library the row of its error table
       (0 "NULL" when there is no error; vx_error_i2s gives the text); the
       UDP library leaves it 0. */
    int32_t sdk_code;
    char sys_desc[104]; /* the system's text for sys_code; empty for a refusal of the UDP library */
    char sdk_desc[104]; /* the library's message ("Search already run", "Socket timeout", ...) */
} vx_error_t;

VX_EXTERN_C_END

#endif

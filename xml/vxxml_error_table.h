/* The 90-row error table of the XML library. */
#ifndef VXXML_ERROR_TABLE_H
#define VXXML_ERROR_TABLE_H

#include "vxxml.h"

VX_EXTERN_C_BEGIN

typedef struct vxxml_error_row {
    int code;
    const char *text;
} vxxml_error_row_t;

extern const vxxml_error_row_t vxxml_error_table[VXXML_ERROR_COUNT];

VX_EXTERN_C_END

#endif

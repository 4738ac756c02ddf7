// Error records of the XML library: one per slot (slot 0 library-wide),
// filled from the error table with the run-time library's current error.
#include <errno.h>
#include <stdio.h>
#include <string.h>

#include "vxxml_error_table.h"
#include "vxxml_internal.h"

namespace {

// Copies at most room - 1 bytes and always terminates.
void copy_text(char *dst, size_t room, const char *src) {
    size_t n = strnlen(src, room - 1);
    memcpy(dst, src, n);
    memset(dst + n, 0, room - n);
}

int slot_of(int id) {
    return (id >= 0 && id < VXXML_ID_COUNT_MAX) ? id : 0;
}

} // namespace

extern "C" {

int vxxml_error_index(int code) {
    for (int row = 0; row < VXXML_ERROR_COUNT; row++)
        if (vxxml_error_table[row].code == code) return row;
    return 0;
}

void vxxml_set_error(int id, int code) {
    int sys = errno; // taken first: nothing below may change what is reported
    char sys_text[256];
    const char *s = strerror_r(sys, sys_text, sizeof sys_text);
    int slot = slot_of(id);
    vx_error_t *rec = &vxxml_errors[slot];
    vxxml_lock(slot);
    copy_text(rec->sdk_desc, sizeof rec->sdk_desc, vxxml_error_table[vxxml_error_index(code)].text);
    copy_text(rec->sys_desc, sizeof rec->sys_desc, s ? s : "");
    rec->sys_code = sys;
    rec->sdk_code = code;
    vxxml_unlock(slot);
    errno = sys;
}

void vxxml_copy_error(int id, vx_error_t *dst, const vx_error_t *src) {
    if (!dst || !src || dst == src) return;
    int slot = slot_of(id);
    vxxml_lock(slot);
    memcpy(dst, src, sizeof *dst);
    vxxml_unlock(slot);
}

void vxxml_reset_error(int id) {
    vxxml_set_error(id, VXXML_E_NONE);
}

int vxxml_check_id(int id) {
    if (id >= 0 && id < VXXML_ID_COUNT_MAX) return 0;
    vxxml_set_error(0, VXXML_E_ID_RANGE);
    return -1;
}

int vxxml_error(int id, vx_error_t *out) {
    if (vxxml_check_id(id) != 0) return -1;
    if (!out) {
        vxxml_set_error(id, VXXML_E_NULL_POINTER);
        return -1;
    }
    vxxml_copy_error(id, out, &vxxml_errors[id]);
    return 0;
}

int vxxml_error_print(int id) {
    vx_error_t rec;
    if (vxxml_error(id, &rec) != 0) return -1;
    return printf("%s (%i): %s (%i)\n", rec.sdk_desc, rec.sdk_code, rec.sys_desc, rec.sys_code);
}

char *vx_error_i2s(int code, char *text) {
    if (!text) return text;
    const char *msg = vxxml_error_table[vxxml_error_index(code)].text;
    size_t n = strlen(msg);
    memcpy(text, msg, n + 1);
    return text;
}

} // extern "C"

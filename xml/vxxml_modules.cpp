// Multi-module connections: opening one, adding and switching modules, and
// reading a module's address and status.
#include <stdlib.h>
#include <string.h>

#include "vxxml_internal.h"

namespace {

// The module of a valid index, under the caller's hold of the slot lock.
vxxml_module_t *module_locked(int id, int index) {
    if (index < 0 || index >= vxxml_module_count[id]) return nullptr;
    return vxxml_modules[id][index];
}

int many_status(int id, int index, int *time, int kind) {
    if (vxxml_check_id(id) != 0) return -1;
    vxxml_lock(id);
    vxxml_module_t *m = module_locked(id, index);
    int code = VXXML_E_INDEX_NOT_VALID;
    if (m) {
        const char *text = kind == VXXML_DOC_VALUES ? m->values_xml : m->setup_xml;
        int len = kind == VXXML_DOC_VALUES ? m->values_len : m->setup_len;
        if (time)
            *time = kind == VXXML_DOC_VALUES ? m->values.time_last_read : m->setup.time_last_read;
        code = vxxml_text_code(text, len);
    }
    vxxml_unlock(id);
    if (code) {
        vxxml_set_error(id, code);
        return -1;
    }
    return 0;
}

} // namespace

extern "C" {

int vxxml_open_many(void *ctx) {
    return vxxml_open_slot(nullptr, 0, nullptr, ctx, VXXML_OPEN_MANY);
}

int vxxml_add_module(int id, const char *ip, int port, const vxxml_settings_t *settings) {
    if (vxxml_check_id(id) != 0) return -1;
    vxxml_lock(id);
    int count = vxxml_module_count[id];
    int code = VXXML_E_NONE;
    if (count < 0)
        code = VXXML_E_ID_NOT_FOUND; // not a multi-module connection
    else if (!ip || strnlen(ip, 16) >= 16)
        code = VXXML_E_IP_NOT_VALID;
    else if (count >= VXXML_MODULES_MAX)
        code = VXXML_E_MODULES_FULL;
    for (int i = 0; !code && i < count; i++) {
        const vxxml_module_t *m = vxxml_modules[id][i];
        if (m->port == port && strcmp(m->ip, ip) == 0) code = VXXML_E_IP_PORT_IN_USE;
    }
    vxxml_module_t *m = nullptr;
    if (!code) {
        m = static_cast<vxxml_module_t *>(calloc(1, sizeof *m));
        if (!m) code = VXXML_E_MEMORY_NOT_FOUND;
    }
    if (code) {
        vxxml_unlock(id);
        vxxml_set_error(id, code);
        return -1;
    }
    memcpy(m->ip, ip, strlen(ip));
    m->port = port;
    m->active = 1;
    if (settings) {
        m->settings = *settings;
        m->settings.get_user[VXXML_AUTHENTICATE_MAX - 1] = 0;
        m->settings.get_password[VXXML_AUTHENTICATE_MAX - 1] = 0;
        m->settings.set_user[VXXML_AUTHENTICATE_MAX - 1] = 0;
        m->settings.set_password[VXXML_AUTHENTICATE_MAX - 1] = 0;
    }
    vxxml_modules[id][count] = m;
    vxxml_module_count[id] = count + 1;
    vxxml_unlock(id);
    return count;
}

int vxxml_active_modules(int id, const int *flags) {
    if (vxxml_check_id(id) != 0) return -1;
    vxxml_lock(id);
    int count = vxxml_module_count[id];
    if (count > 0 && !flags) {
        vxxml_unlock(id);
        vxxml_set_error(id, VXXML_E_NULL_POINTER);
        return -1;
    }
    for (int i = 0; i < count; i++) vxxml_modules[id][i]->active = flags[i];
    vxxml_unlock(id);
    return 0;
}

int vxxml_count_modules(int id) {
    if (vxxml_check_id(id) != 0) return -1;
    vxxml_lock(id);
    int count = vxxml_module_count[id];
    vxxml_unlock(id);
    if (count < 0) {
        vxxml_set_error(id, VXXML_E_ID_NOT_FOUND);
        return -1;
    }
    return count;
}

int vxxml_get_module_many(int id, int index, char ip[16], int *port) {
    if (vxxml_check_id(id) != 0) return -1;
    vxxml_lock(id);
    int code = vxxml_module_count[id] < 0 ? VXXML_E_ID_NOT_FOUND : VXXML_E_NONE;
    vxxml_module_t *m = code ? nullptr : module_locked(id, index);
    if (!code && !m) code = VXXML_E_INDEX_NOT_FOUND;
    if (!code && (!ip || !port)) code = VXXML_E_NULL_POINTER;
    if (!code) {
        memcpy(ip, m->ip, 16);
        *port = m->port;
    }
    vxxml_unlock(id);
    if (code) {
        vxxml_set_error(id, code);
        return -1;
    }
    return 0;
}

int vxxml_error_many(int id, int index, vx_error_t *out) {
    if (vxxml_check_id(id) != 0) return -1;
    vxxml_lock(id);
    vxxml_module_t *m = module_locked(id, index);
    if (m && out) vxxml_copy_error(id, out, &m->error);
    vxxml_unlock(id);
    if (!m) {
        vxxml_set_error(id, VXXML_E_INDEX_NOT_VALID);
        return -1;
    }
    if (!out) {
        vxxml_set_error(id, VXXML_E_NULL_POINTER);
        return -1;
    }
    return 0;
}

int vxxml_get_values_many_status(int id, int index, int *time) {
    return many_status(id, index, time, VXXML_DOC_VALUES);
}

int vxxml_get_setup_many_status(int id, int index, int *time) {
    return many_status(id, index, time, VXXML_DOC_SETUP);
}

} // extern "C"

// Callbacks, credentials and the address of a single-device connection.
#include <string.h>

#include "vxxml_internal.h"

namespace {

// Checks and copies a user and password of at most 99 characters each; a
// null text counts as empty (authorisation off).
int set_credentials(int id, const char *user, const char *password, char *user_to,
                    char *password_to) {
    if (vxxml_check_id(id) != 0) return -1;
    size_t ul = user ? strnlen(user, VXXML_AUTHENTICATE_MAX) : 0;
    size_t pl = password ? strnlen(password, VXXML_AUTHENTICATE_MAX) : 0;
    if (ul >= VXXML_AUTHENTICATE_MAX) {
        vxxml_set_error(id, VXXML_E_USER_TOO_LONG);
        return -1;
    }
    if (pl >= VXXML_AUTHENTICATE_MAX) {
        vxxml_set_error(id, VXXML_E_PASSWORD_TOO_LONG);
        return -1;
    }
    vxxml_lock(id);
    memset(user_to, 0, VXXML_AUTHENTICATE_MAX);
    memset(password_to, 0, VXXML_AUTHENTICATE_MAX);
    if (ul) memcpy(user_to, user, ul);
    if (pl) memcpy(password_to, password, pl);
    vxxml_unlock(id);
    return 0;
}

} // namespace

extern "C" {

int vxxml_clr_callback(int, vxxml_callback_t *table) {
    if (!table) {
        vxxml_set_error(0, VXXML_E_NULL_POINTER);
        return -1;
    }
    memset(table, 0, sizeof *table);
    return 0;
}

int vxxml_callback(int id, const vxxml_callback_t *table) {
    if (vxxml_check_id(id) != 0) return -1;
    if (!table) {
        vxxml_set_error(id, VXXML_E_NULL_POINTER);
        return -1;
    }
    if (vxxml_lock_running(id) != 0) return -1;
    vxxml_connections[id].settings.callbacks = *table;
    vxxml_unlock(id);
    return 0;
}

int vxxml_authenticate_get(int id, const char *user, const char *password) {
    vxxml_settings_t *s = &vxxml_connections[id < 0 || id >= VXXML_ID_COUNT_MAX ? 0 : id].settings;
    return set_credentials(id, user, password, s->get_user, s->get_password);
}

int vxxml_authenticate_set(int id, const char *user, const char *password) {
    vxxml_settings_t *s = &vxxml_connections[id < 0 || id >= VXXML_ID_COUNT_MAX ? 0 : id].settings;
    return set_credentials(id, user, password, s->set_user, s->set_password);
}

int vxxml_get_module(int id, char ip[16], int *port) {
    if (vxxml_check_id(id) != 0) return -1;
    if (!ip || !port) {
        vxxml_set_error(id, VXXML_E_NULL_POINTER);
        return -1;
    }
    if (vxxml_lock_running(id) != 0) return -1;
    vxxml_connection_t *c = &vxxml_connections[id];
    // A multi-module connection has no address of its own.
    int many = vxxml_module_count[id] >= 0;
    if (!many) {
        memcpy(ip, c->ip, 16);
        ip[15] = 0;
        *port = c->port;
    }
    vxxml_unlock(id);
    if (many) {
        vxxml_set_error(id, VXXML_E_ID_NOT_FOUND);
        return -1;
    }
    return 0;
}

} // extern "C"

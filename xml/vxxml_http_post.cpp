// Preparing and queuing setup POSTs and the SNMP-manager requests. These
// run on the caller's thread; the worker sends what they prepared.
#include <stdlib.h>
#include <string.h>

#include "vxxml_http.h"

namespace {

// Room the normaliser may need beyond the caller's text.
const int kNormaliseExtra = 1024;

// The connection runs (asked under the slot lock); else THREAD_NOT_RUN on it.
bool running_or_refuse(int id) {
    if (vxxml_lock_running(id) != 0) return false;
    vxxml_unlock(id);
    return true;
}

// The credentials of a POST, taken under the slot lock.
void post_credentials(int id, const vxxml_settings_t *from, vxxml_settings_t *to) {
    vxxml_lock(id);
    memcpy(to->set_user, from->set_user, sizeof to->set_user);
    memcpy(to->set_password, from->set_password, sizeof to->set_password);
    vxxml_unlock(id);
    to->set_user[sizeof to->set_user - 1] = 0;
    to->set_password[sizeof to->set_password - 1] = 0;
}

// Wraps a normalised body into the POST; 81 when it does not fit.
int wrap_post(int id, const char *body, const vxxml_settings_t *settings, char *request) {
    vxxml_settings_t cred;
    post_credentials(id, settings, &cred);
    int body_len = (int)strlen(body);
    int total = vxxml_http_post_length(cred.set_user, cred.set_password, body_len);
    if (total < 0 || total >= VXXML_TEXT_ROOM) {
        vxxml_set_error(id, VXXML_E_LENGTH_TOO_BIG);
        return -1;
    }
    vxxml_http_post_text(request, VXXML_TEXT_ROOM, cred.set_user, cred.set_password, body,
                         body_len);
    return 0;
}

void queue_send(int id) {
    vxxml_lock(id);
    vxxml_connections[id].done_send = VXXML_JOB_QUEUED;
    vxxml_unlock(id);
    vxxml_post_work(id);
}

int module_count(int id) {
    vxxml_lock(id);
    int n = vxxml_module_count[id];
    vxxml_unlock(id);
    return n;
}

// A send job POSTs the connection's own request on a single-device
// connection and every active module's request on a multi-module one, so
// each form refuses the other kind of connection (16): its job would post
// requests that nobody prepared.
bool kind_or_refuse(int id, bool many) {
    if ((module_count(id) >= 0) == many) return true;
    vxxml_set_error(id, VXXML_E_ID_NOT_FOUND);
    return false;
}

} // namespace

extern "C" {

int vxxml_prepare_post_xml(int id, const char *xml, int length, const vxxml_settings_t *settings,
                           char *request) {
    if (!xml || !settings || !request) {
        vxxml_set_error(id, VXXML_E_NULL_POINTER);
        return -1;
    }
    if (length < 0 || length > 0x7fffffff - kNormaliseExtra) {
        vxxml_set_error(id, VXXML_E_LENGTH_TOO_BIG);
        return -1;
    }
    int size = length + kNormaliseExtra;
    char *work = static_cast<char *>(calloc((size_t)size, 1));
    if (!work) {
        vxxml_set_error(id, VXXML_E_MEMORY_NOT_FOUND);
        return -1;
    }
    // The caller's text ends at its length or at its first zero byte.
    memcpy(work, xml, strnlen(xml, (size_t)length));
    int rc = vxxml_normalize_setup(id, work, size);
    if (rc == 0) rc = wrap_post(id, work, settings, request);
    free(work);
    return rc;
}

int vxxml_prepare_post_setup(int id, const vxxml_setup_t *setup, const vxxml_setup_count_t *counts,
                             const vxxml_settings_t *settings, char *request) {
    if (!setup || !counts || !settings || !request) {
        vxxml_set_error(id, VXXML_E_NULL_POINTER);
        return -1;
    }
    char text[VXXML_TEXT_ROOM];
    int n = vxxml_setup_to_xml(setup, counts, text, VXXML_TEXT_ROOM);
    if (n < 0) {
        vxxml_set_error(id, VXXML_E_LENGTH_TOO_BIG);
        return -1;
    }
    // The normalised text is always shorter than the serialised one.
    if (vxxml_normalize_setup_strict(id, text, n) != 0) return -1;
    return wrap_post(id, text, settings, request);
}

int vxxml_send_setup_xml(int id, const char *xml, int length) {
    if (vxxml_check_id(id) != 0 || !running_or_refuse(id) || !kind_or_refuse(id, false)) return -1;
    vxxml_connection_t *c = &vxxml_connections[id];
    if (vxxml_prepare_post_xml(id, xml, length, &c->settings, c->request) != 0) return -1;
    queue_send(id);
    return 0;
}

int vxxml_send_setup(int id, const vxxml_setup_t *setup, const vxxml_setup_count_t *counts) {
    if (vxxml_check_id(id) != 0 || !running_or_refuse(id) || !kind_or_refuse(id, false)) return -1;
    vxxml_connection_t *c = &vxxml_connections[id];
    if (vxxml_prepare_post_setup(id, setup, counts, &c->settings, c->request) != 0) return -1;
    queue_send(id);
    return 0;
}

int vxxml_send_setup_xml_many(int id, const char *xml, int length) {
    if (vxxml_check_id(id) != 0 || !running_or_refuse(id) || !kind_or_refuse(id, true)) return -1;
    int n = module_count(id);
    for (int i = 0; i < n; i++) {
        vxxml_module_t *m = vxxml_modules[id][i];
        if (vxxml_prepare_post_xml(id, xml, length, &m->settings, m->request) != 0) return -1;
    }
    queue_send(id);
    return 0;
}

int vxxml_send_setup_many(int id, vxxml_edit_setup_t edit) {
    if (vxxml_check_id(id) != 0 || !running_or_refuse(id)) return -1;
    if (!edit) {
        vxxml_set_error(id, VXXML_E_NULL_POINTER);
        return -1;
    }
    if (!kind_or_refuse(id, true)) return -1;
    int n = module_count(id);
    for (int i = 0; i < n; i++) {
        vxxml_module_t *m = vxxml_modules[id][i];
        edit(&m->setup);
        if (vxxml_prepare_post_setup(id, &m->setup, &m->setup_counts, &m->settings, m->request) !=
            0)
            return -1;
    }
    queue_send(id);
    return 0;
}

int vxxml_set_snmp_manager(int id, const char *ip, int port) {
    if (vxxml_check_id(id) != 0 || !running_or_refuse(id) || !kind_or_refuse(id, false)) return -1;
    if (!ip || strnlen(ip, 16) >= 16) {
        vxxml_set_error(id, VXXML_E_IP_NOT_VALID);
        return -1;
    }
    char body[512];
    vxxml_http_snmp_body(body, (int)sizeof body, ip, port);
    // No Authorization line and no normalisation: the body is already in
    // the order the device expects.
    vxxml_http_post_text(vxxml_connections[id].request, VXXML_TEXT_ROOM, "", "", body,
                         (int)strlen(body));
    queue_send(id);
    return 0;
}

int vxxml_get_snmp_manager(int id) {
    if (vxxml_check_id(id) != 0 || vxxml_lock_running(id) != 0) return -1;
    vxxml_connection_t *c = &vxxml_connections[id];
    // Only the single-device worker extracts the manager.
    if (vxxml_module_count[id] >= 0) {
        vxxml_unlock(id);
        vxxml_set_error(id, VXXML_E_ID_NOT_FOUND);
        return -1;
    }
    c->done_setup = VXXML_JOB_QUEUED;
    c->done_snmp = VXXML_JOB_QUEUED;
    c->snmp_request = 1;
    c->setup_xml[0] = 0;
    c->setup_len = 0;
    vxxml_unlock(id);
    vxxml_post_work(id);
    return 0;
}

int vxxml_get_snmp_manager_cache(int id, char ip[16], int *port) {
    if (vxxml_check_id(id) != 0) return -1;
    if (!ip || !port) {
        vxxml_set_error(id, VXXML_E_NULL_POINTER);
        return -1;
    }
    vxxml_connection_t *c = &vxxml_connections[id];
    vxxml_lock(id);
    int known = c->snmp_ip[0] != 0;
    if (known) {
        memset(ip, 0, 16);
        memcpy(ip, c->snmp_ip, strnlen(c->snmp_ip, 15));
        *port = c->snmp_port;
    }
    vxxml_unlock(id);
    if (!known) {
        vxxml_set_error(id, VXXML_E_IP_PORT_NOT_FOUND);
        return -1;
    }
    return 0;
}

} // extern "C"

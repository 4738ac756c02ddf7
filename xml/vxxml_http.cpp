// One HTTP exchange of a connection's worker: connect, send, receive and
// parse, on the slot's socket. A close of the connection may end the worker
// inside any socket wait (the thread unwinds out of vx_socket_select); the
// guards below close the slot's socket on that way out, so none is leaked.
#include <string.h>

#include "vxxml_http.h"

namespace {

// Closes the slot's socket when its scope is left: at the end of an
// exchange, on a failure path, or as the thread ends inside a wait.
class SocketGuard {
public:
    explicit SocketGuard(int id) : id_(id) {}
    ~SocketGuard() {
        if (armed_) vxxml_disconnect(id_);
    }
    SocketGuard(const SocketGuard &) = delete;
    SocketGuard &operator=(const SocketGuard &) = delete;
    void release() { armed_ = false; }

private:
    int id_;
    bool armed_ = true;
};

vxxml_callback_t callbacks_of(int id, void **ctx) {
    vxxml_lock(id);
    vxxml_callback_t cb = vxxml_connections[id].settings.callbacks;
    *ctx = vxxml_connections[id].ctx;
    vxxml_unlock(id);
    return cb;
}

// The credentials a GET uses: the connection's or module index's.
const vxxml_settings_t *settings_of(int id, int index) {
    if (index < 0) return &vxxml_connections[id].settings;
    vxxml_module_t *m = vxxml_modules[id][index];
    return m ? &m->settings : &vxxml_connections[id].settings;
}

// The cache is cleared before the lock is taken (vxxml_parse_prepare), so
// the parse under it finds the cache's memory at hand.
int parse_reply(int id, char *buf, int length, int kind) {
    vxxml_parse_prepare(id, kind);
    vxxml_lock_parse();
    int rc = vxxml_parse(id, buf, length, kind);
    vxxml_unlock_parse();
    return rc;
}

// A failed POST of a module is kept in that module's record before the
// delivery, so a callback reading vxxml_error_many already sees it.
void keep_module_failure(int id, int index) {
    if (index < 0) return;
    vxxml_module_t *m = vxxml_modules[id][index];
    if (m) vxxml_copy_error(id, &m->error, &vxxml_errors[id]);
}

int post_failed(int id, int index) {
    keep_module_failure(id, index);
    vxxml_dispatch(id, index, VXXML_OUT_SENT, 1);
    return -1;
}

} // namespace

extern "C" {

int vxxml_connect(int id, int index, char ip_out[16], const char *host, int port) {
    int code;
    char ip[16] = {0};
    {
        SocketGuard guard(id);
        code = vxxml_net_connect(&vxxml_sockets[id], ip, host, port, vxxml_running_flag(id));
        if (code == 0) guard.release();
    }
    // The connection's ip is read by callers under the slot lock.
    vxxml_lock(id);
    memcpy(ip_out, ip, sizeof ip);
    vxxml_unlock(id);
    // No guard is left when a callback runs: one that ends the connection
    // from inside frees the slot, and a later open may reuse its socket.
    void *ctx;
    vxxml_callback_t cb = callbacks_of(id, &ctx);
    if (code != 0) {
        vxxml_set_error(id, code);
        if (cb.connect_failed) cb.connect_failed(id, ctx, index, &vxxml_errors[id]);
        return -1;
    }
    if (cb.connected) cb.connected(id, ctx, index);
    return 0;
}

void vxxml_disconnect(int id) {
    if (vxxml_sockets[id] == VX_INVALID_SOCKET) return;
    vx_socket_close(vxxml_sockets[id]);
    vxxml_sockets[id] = VX_INVALID_SOCKET;
}

int vxxml_send_request(int id, const char *text, int length) {
    int code = vxxml_net_send(vxxml_sockets[id], text, length, vxxml_running_flag(id));
    if (code == 0) return 0;
    vxxml_set_error(id, code);
    return -1;
}

int vxxml_recv_response(int id, char *buf, int *length) {
    int room = *length;
    int code = vxxml_net_recv(vxxml_sockets[id], buf, room, length, vxxml_running_flag(id));
    if (code == 0) return 0;
    vxxml_set_error(id, code);
    return -1;
}

int vxxml_http_get(int id, char ip_out[16], const char *host, int port, char *buf, int *length,
                   int kind, int index) {
    int room = *length;
    *length = 0;
    if (vxxml_state(id) == VXXML_STATE_FREE) return -1;
    if (vxxml_connect(id, index, ip_out, host, port) != 0) return -1;
    {
        SocketGuard guard(id);
        const vxxml_settings_t *st = settings_of(id, index);
        char request[VXXML_HTTP_GET_ROOM];
        int n =
            vxxml_http_get_text(request, (int)sizeof request, kind, st->get_user, st->get_password);
        *length = room;
        if (n < 0 || vxxml_send_request(id, request, n) != 0 ||
            vxxml_recv_response(id, buf, length) != 0) {
            *length = 0;
            return -1;
        }
    }
    if (parse_reply(id, buf, *length, kind) != 0) {
        *length = 0;
        return -1;
    }
    return 0;
}

int vxxml_http_post(int id, int index, char ip_out[16], const char *host, int port,
                    const char *request, char *reply, int *length) {
    if (vxxml_state(id) == VXXML_STATE_FREE) return -1;
    if (vxxml_connect(id, index, ip_out, host, port) != 0) return post_failed(id, index);
    int sent = 0, received = 0;
    {
        SocketGuard guard(id);
        sent = vxxml_send_request(id, request, (int)strnlen(request, VXXML_TEXT_ROOM)) == 0;
        if (sent) {
            *length = VXXML_TEXT_ROOM;
            received = vxxml_recv_response(id, reply, length) == 0;
        }
    }
    if (!sent || !received) return post_failed(id, index);
    if (parse_reply(id, reply, *length, VXXML_DOC_SETUP) != 0) {
        *length = 0;
        return post_failed(id, index);
    }
    return 0;
}

} // extern "C"

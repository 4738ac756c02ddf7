// Socket steps of one exchange: non-blocking connect, send of a whole
// request, receive of a whole reply. Every wait goes through
// vx_socket_select, so a close of the connection ends the waiting worker.
#include "vxxml_http.h"

#include <arpa/inet.h>
#include <errno.h>
#include <netinet/in.h>
#include <string.h>
#include <sys/socket.h>

namespace {

// Waits until s is readable (rd) or writable; 0 ready, -1 not in time.
int wait_for(vx_socket_t s, int rd, int waits, volatile int *running) {
    vx_socket_set_t set;
    vx_socket_set_zero(&set);
    vx_socket_set_add(&set, s);
    return rd ? vx_socket_select(&set, nullptr, nullptr, waits, running)
              : vx_socket_select(nullptr, &set, nullptr, waits, running);
}

int fail_connect(vx_socket_t *s, int code) {
    if (*s != VX_INVALID_SOCKET) vx_socket_close(*s);
    *s = VX_INVALID_SOCKET;
    return code;
}

// A failed reply leaves no partial text behind.
int drop_reply(char *buf, int room, int *len, int code) {
    if (code) {
        *len = 0;
        if (room > 0) buf[0] = 0;
    }
    return code;
}

int recv_reply(vx_socket_t s, char *buf, int room, int *len, volatile int *running) {
    vxxml_reply_t reply;
    vxxml_reply_start(&reply);
    char chunk[VXXML_HTTP_CHUNK];
    for (;;) {
        // Ten seconds of silence end the reply as a complete one.
        if (wait_for(s, 1, VXXML_HTTP_RECV_WAITS, running) != 0) break;
        ssize_t n = recv(s, chunk, sizeof chunk, 0);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
            return VXXML_E_RECV;
        }
        if (n == 0) break; // the device closed the connection
        int rc = vxxml_reply_feed(&reply, chunk, (int)n, buf, room, len);
        if (rc) return rc;
    }
    return vxxml_reply_end(&reply, buf, room, len);
}

} // namespace

extern "C" {

int vxxml_net_connect(vx_socket_t *s, char ip_out[16], const char *host, int port,
                      volatile int *running) {
    *s = VX_INVALID_SOCKET;
    if (vx_socket_init() != 0) return VXXML_E_SOCKET_INIT;
    if (!host || vx_resolve_host(ip_out, host) != 0) {
        memset(ip_out, 0, 16);
        return VXXML_E_RESOLVE;
    }
    *s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (*s < 0) {
        *s = VX_INVALID_SOCKET;
        return VXXML_E_SOCKET_CREATE;
    }
    if (vx_socket_option(*s, VX_SOCKET_NONBLOCK) != 0)
        return fail_connect(s, VXXML_E_SOCKET_NONBLOCK);

    struct sockaddr_in to;
    memset(&to, 0, sizeof to);
    to.sin_family = AF_INET;
    to.sin_port = htons((unsigned short)port);
    if (inet_pton(AF_INET, ip_out, &to.sin_addr) != 1)
        return fail_connect(s, VXXML_E_SOCKET_CONNECT);
    if (connect(*s, reinterpret_cast<struct sockaddr *>(&to), sizeof to) != 0 &&
        errno != EINPROGRESS && errno != EINTR)
        return fail_connect(s, VXXML_E_SOCKET_CONNECT);

    if (wait_for(*s, 0, VXXML_HTTP_CONNECT_WAITS, running) != 0)
        return fail_connect(s, VXXML_E_SOCKET_CONNECT);
    // Writable also after a refused connect: only a peer address proves it.
    struct sockaddr_in peer;
    socklen_t plen = sizeof peer;
    if (getpeername(*s, reinterpret_cast<struct sockaddr *>(&peer), &plen) != 0)
        return fail_connect(s, VXXML_E_SOCKET_CONNECT);
    return 0;
}

int vxxml_net_send(vx_socket_t s, const char *text, int length, volatile int *running) {
    int done = 0;
    while (done < length) {
        if (wait_for(s, 0, VXXML_HTTP_SEND_WAITS, running) != 0) return VXXML_E_SELECT_WRITE;
        ssize_t n = send(s, text + done, (size_t)(length - done), MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
            return VXXML_E_SEND;
        }
        done += (int)n;
    }
    return 0;
}

int vxxml_net_recv(vx_socket_t s, char *buf, int room, int *len, volatile int *running) {
    *len = 0;
    if (room > 0) buf[0] = 0;
    return drop_reply(buf, room, len, recv_reply(s, buf, room, len, running));
}

} // extern "C"

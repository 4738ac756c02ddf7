// The worker's minimal TCP client for the device-name exchange.
#include "vxudps_internal.h"

#include <arpa/inet.h>
#include <errno.h>
#include <netinet/in.h>
#include <string.h>
#include <sys/socket.h>

namespace {

// Only the worker thread uses the one TCP socket.
vx_socket_t tcp_socket = VX_INVALID_SOCKET;

int fail_connect(const char *message, int code) {
    vxudps_set_error_code(message, code);
    vxudps_tcp_close();
    return -1;
}

} // namespace

extern "C" {

int vxudps_tcp_connect(const char *ip, int port) {
    vxudps_tcp_close();
    char text[VXUDPS_ADDR_SIZE];
    memset(text, 0, sizeof text);
    if (ip) strncpy(text, ip, sizeof text - 1);
    struct sockaddr_in to;
    memset(&to, 0, sizeof to);
    to.sin_family = AF_INET;
    to.sin_port = htons((uint16_t)port);
    to.sin_addr.s_addr = inet_addr(text);

    tcp_socket = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (tcp_socket < 0) {
        tcp_socket = VX_INVALID_SOCKET;
        vxudps_set_error(VXUDPS_MSG_SOCKET_CREATE);
        return -1;
    }
    if (vx_socket_option(tcp_socket, VX_SOCKET_NONBLOCK) != 0)
        return fail_connect(VXUDPS_MSG_SOCKET_NONBLOCK, errno);
    if (connect(tcp_socket, reinterpret_cast<struct sockaddr *>(&to), sizeof to) != 0 &&
        errno != EINPROGRESS)
        return fail_connect(VXUDPS_MSG_CONNECT_MODULE, errno);
    int w = vxudps_wait(tcp_socket, 1, VXUDPS_TCP_WAIT_MS);
    if (w <= 0) return fail_connect(VXUDPS_MSG_SOCKET_CONNECT, w == 0 ? ETIMEDOUT : errno);
    // Writable also means a refused connect here: its outcome is SO_ERROR.
    int err = 0;
    socklen_t elen = sizeof err;
    if (getsockopt(tcp_socket, SOL_SOCKET, SO_ERROR, &err, &elen) != 0) err = errno;
    if (err != 0) return fail_connect(VXUDPS_MSG_SOCKET_CONNECT, err);
    return 0;
}

int vxudps_tcp_send(const char *bytes, size_t length) {
    size_t done = 0;
    // One request fits one send; a short send is finished rather than lost.
    while (done < length) {
        if (vxudps_wait(tcp_socket, 1, VXUDPS_TCP_WAIT_MS) <= 0) {
            vxudps_set_error(VXUDPS_MSG_SELECT_WRITE);
            return -1;
        }
        ssize_t n = send(tcp_socket, bytes + done, length - done, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) continue;
            vxudps_set_error(VXUDPS_MSG_SEND);
            return -1;
        }
        done += (size_t)n;
    }
    return 0;
}

int vxudps_tcp_recv(char *buf, size_t size, size_t *length) {
    *length = 0;
    if (size == 0) return -1;
    buf[0] = '\0';
    vxudps_set_error_code(VXUDPS_MSG_SOCKET_TIMEOUT, ETIMEDOUT);
    for (;;) {
        // Two seconds without data end the reply.
        if (vxudps_wait(tcp_socket, 0, VXUDPS_TCP_WAIT_MS) <= 0) return 0;
        char chunk[VXUDPS_TCP_CHUNK];
        ssize_t n = recv(tcp_socket, chunk, sizeof chunk, 0);
        if (n < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) continue;
            vxudps_set_error(VXUDPS_MSG_RECV);
            return -1;
        }
        if (n == 0) return 0;
        if (*length + (size_t)n >= size) {
            vxudps_set_error_code(VXUDPS_MSG_XML_TOO_BIG, EFBIG);
            return -1;
        }
        memcpy(buf + *length, chunk, (size_t)n);
        *length += (size_t)n;
        buf[*length] = '\0';
    }
}

void vxudps_tcp_close(void) {
    if (tcp_socket != VX_INVALID_SOCKET) vx_socket_close(tcp_socket);
    tcp_socket = VX_INVALID_SOCKET;
}

} // extern "C"

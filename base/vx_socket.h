/* Sockets of the device libraries (internal to each library). */
#ifndef VX_SOCKET_H
#define VX_SOCKET_H

#include "vx_export.h"

VX_EXTERN_C_BEGIN

typedef int vx_socket_t;
#define VX_INVALID_SOCKET (-1)

/* A socket set for vx_socket_select. poll() stands behind it, so socket
   numbers are not limited; a set holds up to VX_SOCKET_SET_MAX sockets. */
#define VX_SOCKET_SET_MAX 64
typedef struct vx_socket_set {
    int count;
    vx_socket_t fd[VX_SOCKET_SET_MAX];
} vx_socket_set_t;

void vx_socket_set_zero(vx_socket_set_t *set);
int vx_socket_set_add(vx_socket_set_t *set, vx_socket_t s); /* -1 when full */
int vx_socket_set_isset(const vx_socket_set_t *set, vx_socket_t s);

#define VX_SOCKET_NONBLOCK 0

int vx_socket_init(void);
int vx_socket_option(vx_socket_t s, int kind);
int vx_socket_close(vx_socket_t s);

/* Waits in passes of one second, at most `waits` passes, until a socket of
   the given sets is ready; each set may be null. After every pass, when
   *running is 0 the calling thread ends (pthread_exit) and does not return.
   0: ready, the sets then hold only their ready sockets; -1: not ready. */
int vx_socket_select(vx_socket_set_t *rd, vx_socket_set_t *wr, vx_socket_set_t *er, int waits,
                     volatile int *running);

/* Resolves a host name or dotted text; writes the first IPv4 address as
   dotted text into out[16]. -1 when it cannot be resolved (out untouched). */
int vx_resolve_host(char out[16], const char *host);

VX_EXTERN_C_END

#endif

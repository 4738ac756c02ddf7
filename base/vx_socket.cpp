// Sockets over BSD sockets; the wait of vx_socket_select is poll(), so socket
// numbers are not bounded by a descriptor-set size.
#include "vx_socket.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// One wait entry per socket of each set: the same socket may stand in two sets.
constexpr int kMaxEntries = 3 * VX_SOCKET_SET_MAX;
constexpr int kPassMs = 1000;

int set_count(const vx_socket_set_t *set) {
    if (!set) return 0;
    if (set->count < 0) return 0;
    return set->count > VX_SOCKET_SET_MAX ? VX_SOCKET_SET_MAX : set->count;
}

// Adds the sockets of one set with the events that make it "ready".
int add_entries(struct pollfd *pfd, int n, const vx_socket_set_t *set, short events) {
    int count = set_count(set);
    for (int i = 0; i < count && n < kMaxEntries; i++) {
        pfd[n].fd = set->fd[i];
        pfd[n].events = events;
        pfd[n].revents = 0;
        n++;
    }
    return n;
}

// Keeps in the set only the sockets whose entry reported one of `ready`.
// Entries of the set start at `first` in the same order as the set.
void keep_ready(vx_socket_set_t *set, const struct pollfd *pfd, int first, short ready) {
    int count = set_count(set);
    int kept = 0;
    for (int i = 0; i < count; i++) {
        if (pfd[first + i].revents & ready) set->fd[kept++] = set->fd[i];
    }
    set->count = kept;
}

} // namespace

extern "C" {

void vx_socket_set_zero(vx_socket_set_t *set) {
    if (set) set->count = 0;
}

int vx_socket_set_add(vx_socket_set_t *set, vx_socket_t s) {
    if (!set || s < 0) return -1;
    if (vx_socket_set_isset(set, s)) return 0;
    if (set_count(set) >= VX_SOCKET_SET_MAX) return -1;
    set->fd[set->count++] = s;
    return 0;
}

int vx_socket_set_isset(const vx_socket_set_t *set, vx_socket_t s) {
    int count = set_count(set);
    for (int i = 0; i < count; i++) {
        if (set->fd[i] == s) return 1;
    }
    return 0;
}

// The socket interface needs no start-up here.
int vx_socket_init(void) {
    return 0;
}

int vx_socket_option(vx_socket_t s, int kind) {
    if (kind != VX_SOCKET_NONBLOCK) return -1;
    int flags = fcntl(s, F_GETFL, 0);
    if (flags < 0) return -1;
    if (fcntl(s, F_SETFL, flags | O_NONBLOCK) != 0) return -1;
    return 0;
}

int vx_socket_close(vx_socket_t s) {
    return close(s);
}

int vx_socket_select(vx_socket_set_t *rd, vx_socket_set_t *wr, vx_socket_set_t *er, int waits,
                     volatile int *running) {
    if (waits <= 0) return -1;
    // Readable and writable include the states a descriptor-set wait reports
    // as such: end of stream, a reset, a failed connect.
    const short rd_ready = POLLIN | POLLHUP | POLLERR;
    const short wr_ready = POLLOUT | POLLHUP | POLLERR;
    const short er_ready = POLLPRI;
    for (int pass = 0; pass < waits; pass++) {
        // Fresh entries each pass: the caller's sets change only on success.
        struct pollfd pfd[kMaxEntries];
        int n = 0;
        int rd_first = n;
        n = add_entries(pfd, n, rd, POLLIN);
        int wr_first = n;
        n = add_entries(pfd, n, wr, POLLOUT);
        int er_first = n;
        n = add_entries(pfd, n, er, POLLPRI);

        int rc = poll(pfd, (nfds_t)n, kPassMs);
        if (running && __atomic_load_n(running, __ATOMIC_SEQ_CST) == 0) pthread_exit(nullptr);
        if (rc <= 0) continue; // timed out or failed: both count as a pass

        int ready = 0;
        for (int i = 0; i < n; i++) {
            short want = i >= er_first ? er_ready : (i >= wr_first ? wr_ready : rd_ready);
            if (pfd[i].revents & want) ready = 1;
        }
        // A closed or invalid socket (POLLNVAL) is a failed wait, as it is
        // for a descriptor-set wait.
        if (!ready) continue;
        if (rd) keep_ready(rd, pfd, rd_first, rd_ready);
        if (wr) keep_ready(wr, pfd, wr_first, wr_ready);
        if (er) keep_ready(er, pfd, er_first, er_ready);
        return 0;
    }
    return -1;
}

int vx_resolve_host(char out[16], const char *host) {
    if (!out || !host) return -1;
    struct addrinfo hints;
    memset(&hints, 0, sizeof hints);
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    struct addrinfo *res = nullptr;
    // getaddrinfo is re-entrant, unlike the older resolver calls.
    if (getaddrinfo(host, nullptr, &hints, &res) != 0 || !res) return -1;
    char text[INET_ADDRSTRLEN];
    const struct sockaddr_in *sin = reinterpret_cast<const struct sockaddr_in *>(res->ai_addr);
    const char *ok = inet_ntop(AF_INET, &sin->sin_addr, text, sizeof text);
    freeaddrinfo(res);
    if (!ok) return -1;
    strncpy(out, text, 16);
    out[15] = '\0';
    return 0;
}

} // extern "C"

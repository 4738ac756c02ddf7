// The worker thread: one pass per wake-up serves the pending search, then the
// pending setup, over a UDP socket opened for the pass.
#include "vxudps_internal.h"

#include <errno.h>
#include <netinet/in.h>
#include <poll.h>
#include <string.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

namespace {

// Only the worker uses the pass's socket and its buffers.
vx_socket_t udp_socket = VX_INVALID_SOCKET;

// What one pass serves, taken under the lock when it begins.
struct Pass {
    int search;
    int setup;
    int search_names;
    int setup_names;
    vxudps_tea_key_t search_key;
    vxudps_tea_key_t setup_key;
    vxudps_record_t input;
};

long long now_ms() {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (long long)ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
}

void sleep_ms(int ms) {
    struct timespec ts = {ms / 1000, (long)(ms % 1000) * 1000000L};
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

void close_socket() {
    if (udp_socket != VX_INVALID_SOCKET) vx_socket_close(udp_socket);
    udp_socket = VX_INVALID_SOCKET;
}

int open_fail(const char *message) {
    int code = errno;
    close_socket();
    vxudps_set_error_code(message, code);
    return -1;
}

int open_socket() {
    if (vx_socket_init() != 0) {
        vxudps_set_error(VXUDPS_MSG_SOCKET_INIT);
        return -1;
    }
    udp_socket = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (udp_socket < 0) {
        udp_socket = VX_INVALID_SOCKET;
        vxudps_set_error(VXUDPS_MSG_SOCKET_CREATE);
        return -1;
    }
    int on = 1;
    if (setsockopt(udp_socket, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0)
        return open_fail(VXUDPS_MSG_SOCKET_OPTION);
    // 9999 first, then each lower port while it stays above 9900.
    int bound = -1;
    for (int port = UDPS_PORT; port >= VXUDPS_PORT_LOWEST && bound != 0; port--) {
        struct sockaddr_in local;
        memset(&local, 0, sizeof local);
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(INADDR_ANY);
        local.sin_port = htons((uint16_t)port);
        bound = bind(udp_socket, reinterpret_cast<struct sockaddr *>(&local), sizeof local);
    }
    if (bound != 0) return open_fail(VXUDPS_MSG_BIND);
    if (vx_socket_option(udp_socket, VX_SOCKET_NONBLOCK) != 0)
        return open_fail(VXUDPS_MSG_SOCKET_NONBLOCK);
    return 0;
}

int send_broadcast(const uint8_t *bytes, size_t len) {
    struct sockaddr_in to;
    memset(&to, 0, sizeof to);
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_BROADCAST);
    to.sin_port = htons(UDPS_PORT);
    ssize_t n = sendto(udp_socket, bytes, len, MSG_NOSIGNAL,
                       reinterpret_cast<struct sockaddr *>(&to), sizeof to);
    if (n != (ssize_t)len) {
        if (n >= 0) errno = EMSGSIZE;
        vxudps_set_error(VXUDPS_MSG_SENDTO);
        return -1;
    }
    return 0;
}

// Decodes one datagram into the table. 1 when the table was already full
// and a new device answered (the collection ends), else 0.
int take_answer(const uint8_t *buf, size_t len, const vxudps_tea_key_t *key) {
    vxudps_record_t rec;
    uint8_t mac[6];
    if (vxudps_decode_answer(buf, len, key, &rec, mac) != 0) return 0;
    int full = 0;
    vxudps_lock();
    if (vxudps_is_new_module(vxudps_g.table, vxudps_g.count, rec.mac)) {
        if (vxudps_g.count >= MAX_MODULES) {
            full = 1;
        } else {
            vxudps_g.table[vxudps_g.count] = rec;
            memcpy(vxudps_g.macs[vxudps_g.count], mac, 6);
            vxudps_g.count++;
        }
    }
    vxudps_unlock();
    if (full) vxudps_set_error_code(VXUDPS_MSG_MODULES_FULL, ENOBUFS);
    return full;
}

// Reads each name-capable device's name; a failure leaves the name as it was.
void read_names() {
    vxudps_lock();
    int count = vxudps_g.count;
    vxudps_unlock();
    for (int i = 0; i < count; i++) {
        char ip[VXUDPS_ADDR_SIZE];
        vxudps_lock();
        unsigned type = vxudps_g.table[i].dev_type_num & 0xFF;
        int port = vxudps_g.table[i].port;
        memcpy(ip, vxudps_g.table[i].ip, sizeof ip);
        vxudps_unlock();
        if (!vxudps_type_has_xml_name(type)) continue;
        char name[VXUDPS_NAME_SIZE];
        if (vxudps_get_name(ip, port, name, type) != 0) continue;
        vxudps_lock();
        memcpy(vxudps_g.table[i].name, name, sizeof name);
        vxudps_unlock();
    }
}

int recv_answers(const Pass &pass) {
    vxudps_lock();
    memset(vxudps_g.table, 0, sizeof vxudps_g.table);
    memset(vxudps_g.macs, 0, sizeof vxudps_g.macs);
    vxudps_g.count = 0;
    vxudps_unlock();
    // One byte more than the buffer shows an over-long datagram even where
    // the length of a cut datagram is not reported.
    uint8_t buf[VXUDPS_RECV_SIZE + 1];
    for (;;) {
        int w = vxudps_wait(udp_socket, 0, VXUDPS_QUIET_MS);
        if (w == 0) break; // one second without an answer
        if (w < 0) {
            vxudps_set_error(VXUDPS_MSG_SELECT);
            return -1;
        }
        ssize_t n = recv(udp_socket, buf, sizeof buf, MSG_TRUNC);
        if (n < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) continue;
            vxudps_set_error(VXUDPS_MSG_RECV);
            continue;
        }
        if (n > VXUDPS_RECV_SIZE) {
            vxudps_set_error_code(VXUDPS_MSG_RECV, EMSGSIZE); // the datagram is lost
            continue;
        }
        if (n == 0) continue;
        if (take_answer(buf, (size_t)n, &pass.search_key)) break;
    }
    if (pass.search_names) read_names();
    return 0;
}

void report_setup_failure() {
    vxudps_lock();
    if (vxudps_g.cb.setup_failed) vxudps_g.cb.setup_failed(vxudps_g.setup_ctx, &vxudps_g.error);
    vxudps_unlock();
}

void send_setup(const Pass &pass) {
    uint8_t packet[VXUDPS_SETUP_MAX];
    size_t len = 0;
    unsigned type = 0;
    uint8_t type_byte = 0;
    vxudps_lock();
    // Only the records of the last successful search are candidates.
    int i = vxudps_find_module(vxudps_g.table, vxudps_g.valid_count, pass.input.mac);
    if (i >= 0) {
        len = vxudps_build_setup(&vxudps_g.table[i], vxudps_g.macs[i], &pass.input,
                                 &pass.search_key, &pass.setup_key, packet);
        type = vxudps_g.table[i].dev_type_num & 0xFF;
        type_byte = vxudps_g.table[i].type_byte;
    }
    vxudps_unlock();
    if (i < 0) {
        vxudps_set_error_code(VXUDPS_MSG_MODULE_NOT_EXIST, ENODEV);
        report_setup_failure();
        return;
    }
    if (send_broadcast(packet, len) != 0) report_setup_failure();
    sleep_ms(VXUDPS_SETUP_PAUSE_MS); // the device applies its new setup
    // Extended devices carry the name in the packet itself.
    if (pass.setup_names && vxudps_type_has_xml_name((unsigned)(type_byte >> 3)))
        vxudps_set_name(pass.input.ip, pass.input.port, pass.input.name, type);
}

// A failed pass reports to the kinds it carried and drops their requests.
// The pass's socket is closed first, so the worker is idle again as soon as
// the callers can see the outcome.
void fail_pass(const Pass &pass) {
    close_socket();
    vxudps_lock();
    if (pass.search && vxudps_g.cb.search_failed)
        vxudps_g.cb.search_failed(vxudps_g.search_ctx, &vxudps_g.error);
    if (pass.setup && vxudps_g.cb.setup_failed)
        vxudps_g.cb.setup_failed(vxudps_g.setup_ctx, &vxudps_g.error);
    vxudps_g.search_requested = 0;
    vxudps_g.setup_requested = 0;
    vxudps_g.search_finished = 1;
    vxudps_g.setup_finished = 1;
    vxudps_g.worker_idle = 1;
    vxudps_unlock();
}

void run_pass(const Pass &pass) {
    if (open_socket() != 0) {
        fail_pass(pass);
        return;
    }
    if (pass.search) {
        if (send_broadcast(vxudps_search_request, VXUDPS_PACKET_LEN) != 0 ||
            recv_answers(pass) != 0) {
            fail_pass(pass);
            return;
        }
        if (!pass.setup) close_socket();
        vxudps_lock();
        vxudps_g.search_requested = 0;
        vxudps_g.search_finished = 1;
        vxudps_g.valid_count = vxudps_g.count;
        if (vxudps_g.cb.search_done) vxudps_g.cb.search_done(vxudps_g.search_ctx);
        // A callback's own request is refused; one made after it is served.
        if (!pass.setup) vxudps_g.worker_idle = 1;
        vxudps_unlock();
    }
    if (pass.setup) {
        send_setup(pass);
        close_socket();
        vxudps_lock();
        vxudps_g.setup_requested = 0;
        vxudps_g.setup_finished = 1;
        if (vxudps_g.cb.setup_done) vxudps_g.cb.setup_done(vxudps_g.setup_ctx);
        vxudps_g.worker_idle = 1;
        vxudps_unlock();
    }
}

} // namespace

extern "C" {

int vxudps_wait(vx_socket_t s, int write, int ms) {
    struct pollfd p;
    p.fd = s;
    p.events = write ? POLLOUT : POLLIN;
    long long deadline = now_ms() + ms;
    for (;;) {
        p.revents = 0;
        long long left = deadline - now_ms();
        int rc = poll(&p, 1, left > 0 ? (int)left : 0);
        if (rc > 0) {
            if (p.revents & POLLNVAL) {
                errno = EBADF;
                return -1;
            }
            return 1; // ready, or an error state the next call reports
        }
        if (rc == 0) return 0;
        if (errno != EINTR) return -1;
    }
}

void *vxudps_worker(void *) {
    for (;;) {
        vxudps_lock();
        // A request accepted before this step is still pending: it keeps
        // its kind unfinished.
        if (!vxudps_g.search_requested) vxudps_g.search_finished = 1;
        if (!vxudps_g.setup_requested) vxudps_g.setup_finished = 1;
        vxudps_g.worker_idle = 1;
        vxudps_unlock();

        if (vx_sem_wait(&vxudps_g.wake) != 0) {
            vxudps_set_error(VXUDPS_MSG_SEM_WAIT);
            sleep_ms(100);
            continue;
        }

        Pass pass;
        vxudps_lock();
        if (vxudps_g.stop) {
            vxudps_unlock();
            break;
        }
        vxudps_g.worker_idle = 0;
        pass.search = vxudps_g.search_requested;
        pass.setup = vxudps_g.setup_requested;
        pass.search_names = vxudps_g.search_names;
        pass.setup_names = vxudps_g.setup_names;
        pass.search_key = vxudps_g.search_key;
        pass.setup_key = vxudps_g.setup_key;
        pass.input = vxudps_g.setup_input;
        vxudps_unlock();

        if (pass.search || pass.setup) run_pass(pass);
    }
    // Nobody posts once stop is set; the lock itself stays. The worker
    // releases its own handle: nobody joins it.
    vxudps_lock();
    vx_sem_destroy(&vxudps_g.wake);
    vx_thread_close(vxudps_g.worker);
    vxudps_g.worker = nullptr;
    vxudps_g.initialised = 0;
    vxudps_unlock();
    return nullptr;
}

} // extern "C"

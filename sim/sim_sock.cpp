#include "sim_sock.h"

#include "sim_wire.h"

#include <arpa/inet.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace vxsim {
namespace sock {

namespace {

std::string why(const std::string &what) {
    return what + ": " + std::strerror(errno);
}

} // namespace

bool enter_netns(int ns_fd, std::string *error) {
    if (setns(ns_fd, CLONE_NEWNET) == 0) return true;
    *error = why("cannot enter the devices' network namespace (setns)");
    return false;
}

int udp_open(std::string *error) {
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        *error = why("UDP socket");
        return -1;
    }
    int one = 1, big = 1 << 20;
    setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &one, sizeof one);
    /* Several simulators may share the port: each gets every broadcast. */
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &big, sizeof big);
    setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &big, sizeof big);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    a.sin_port = htons(kUdpPort);
    if (bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
        *error = why("cannot bind UDP port 9999 in the devices' namespace");
        close(fd);
        return -1;
    }
    return fd;
}

int tcp_listen(const std::string &ip, int port, std::string *error) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        *error = why("TCP socket");
        return -1;
    }
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    setsockopt(fd, IPPROTO_IP, IP_FREEBIND, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    wire::parse_address(ip, reinterpret_cast<uint8_t *>(&a.sin_addr.s_addr));
    a.sin_port = htons(static_cast<uint16_t>(port));
    if (bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || listen(fd, 256) != 0) {
        *error = why("cannot listen on " + ip + ":" + std::to_string(port));
        close(fd);
        return -1;
    }
    return fd;
}

int wait_fd(int fd, short events, int timeout_ms, int stop_fd) {
    pollfd p[2] = {{fd, events, 0}, {stop_fd, POLLIN, 0}};
    for (;;) {
        int n = poll(p, 2, timeout_ms);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 || (p[1].revents & POLLIN)) return -1;
        if (n == 0) return 0;
        return 1;
    }
}

bool pause(int ms, int stop_fd) {
    pollfd p{stop_fd, POLLIN, 0};
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        int left = -1;
        if (ms >= 0) {
            auto d = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            if (d.count() <= 0) return true;
            left = static_cast<int>(d.count());
        }
        int n = poll(&p, 1, left);
        if (n > 0) return false;
        if (n < 0 && errno != EINTR) return false;
    }
}

bool send_all(int fd, const char *data, size_t len, int stop_fd, int idle_ms) {
    size_t done = 0;
    while (done < len) {
        ssize_t n = send(fd, data + done, len - done, MSG_NOSIGNAL);
        if (n > 0) {
            done += size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (wait_fd(fd, POLLOUT, idle_ms, stop_fd) != 1) return false;
            continue;
        }
        return false;
    }
    return true;
}

void wait_sent(int fd, int ms, int stop_fd) {
    for (int waited = 0; waited < ms; waited += 5) {
        int queued = 0;
        if (ioctl(fd, SIOCOUTQ, &queued) != 0 || queued == 0) return;
        if (!pause(5, stop_fd)) return;
    }
}

void close_reset(int fd) {
    linger l{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    close(fd);
}

void hold(int fd, int ms, int stop_fd) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        int left = -1;
        if (ms >= 0) {
            auto d = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            if (d.count() <= 0) return;
            left = static_cast<int>(d.count());
        }
        if (wait_fd(fd, POLLIN, left, stop_fd) != 1) return;
        char buf[1024];
        ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) return;
    }
}

void close_orderly(int fd, int ms, int stop_fd) {
    shutdown(fd, SHUT_WR);
    hold(fd, ms, stop_fd);
    close(fd);
}

} // namespace sock
} // namespace vxsim

// bcast_probe: checks the test network that netrun makes.
//
//   bcast_probe listen NONCE MS PORT...   (caller's namespace) only listens on
//       the UDP ports for MS milliseconds; prints "ready", then the number of
//       datagrams that carried NONCE. It never sends.
//   bcast_probe send NONCE                 (inside netrun) a thread in the
//       devices' namespace listens on 9999; the client side broadcasts to
//       255.255.255.255 on 9999 and 9998; the device side must receive the
//       first from the client's address and answer it by unicast; the client
//       must also see its own broadcast. Exit 0 when all holds.
//   bcast_probe loopback NONCE PORT        sends NONCE once to 127.0.0.1:PORT
//       (inside netrun: shows that the listener counts what it gets).
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

int udp_socket(uint32_t addr, uint16_t port, bool broadcast) {
    int s = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s < 0) return -1;
    int one = 1;
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (broadcast && setsockopt(s, SOL_SOCKET, SO_BROADCAST, &one, sizeof one) != 0) {
        close(s);
        return -1;
    }
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = addr;
    a.sin_port = htons(port);
    if (bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
        int e = errno;
        close(s);
        errno = e;
        return -1;
    }
    return s;
}

// Receives one datagram within ms; its length, or -1.
int recv_within(int s, char *buf, size_t len, int ms, sockaddr_in *from) {
    pollfd p{s, POLLIN, 0};
    if (poll(&p, 1, ms) != 1) return -1;
    socklen_t fl = sizeof *from;
    ssize_t n = recvfrom(s, buf, len - 1, 0, reinterpret_cast<sockaddr *>(from), &fl);
    if (n < 0) return -1;
    buf[n] = 0;
    return static_cast<int>(n);
}

int listen_outer(const std::string &nonce, int ms, const std::vector<int> &ports) {
    std::vector<pollfd> fds;
    for (int port : ports) {
        int s = udp_socket(htonl(INADDR_ANY), static_cast<uint16_t>(port), false);
        if (s < 0) {
            std::fprintf(stderr, "bcast_probe: cannot listen on UDP port %d: %s\n", port,
                         std::strerror(errno));
            return 2;
        }
        fds.push_back(pollfd{s, POLLIN, 0});
    }
    std::printf("ready\n");
    std::fflush(stdout);
    int seen = 0;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        end - std::chrono::steady_clock::now())
                        .count();
        if (left <= 0) break;
        if (poll(fds.data(), fds.size(), static_cast<int>(left)) <= 0) continue;
        for (auto &p : fds) {
            if (!(p.revents & POLLIN)) continue;
            char buf[2048];
            ssize_t n = recv(p.fd, buf, sizeof buf - 1, 0);
            if (n <= 0) continue;
            buf[n] = 0;
            // Only our own probe counts: other traffic of the host is not ours.
            if (std::strstr(buf, nonce.c_str())) ++seen;
        }
    }
    for (auto &p : fds) close(p.fd);
    std::printf("%d\n", seen);
    return 0;
}

struct DeviceSide {
    std::atomic<int> ready{0}; // 1 listening, -1 failed
    std::string error;         // written before ready is set
    std::string got;
    std::string from;
    std::atomic<bool> bound_device_addr{false};
};

void device_thread(DeviceSide *d, const char *nspath) {
    auto fail = [d](const std::string &what) {
        d->error = what + ": " + std::strerror(errno);
        d->ready.store(-1);
    };
    int fd = open(nspath, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail(std::string("open ") + nspath);
    if (setns(fd, CLONE_NEWNET) != 0) {
        close(fd);
        return fail("setns");
    }
    close(fd);
    // A device address exists only on this side.
    int probe = udp_socket(inet_addr("10.200.1.5"), 0, false);
    d->bound_device_addr.store(probe >= 0);
    if (probe >= 0) close(probe);
    int s = udp_socket(htonl(INADDR_ANY), 9999, true);
    if (s < 0) return fail("bind 9999 on the devices' side");
    d->ready.store(1);
    char buf[2048];
    sockaddr_in from{};
    int n = recv_within(s, buf, sizeof buf, 3000, &from);
    if (n > 0) {
        d->got.assign(buf, static_cast<size_t>(n));
        d->from = inet_ntoa(from.sin_addr);
        const char reply[] = "device reply";
        sendto(s, reply, sizeof reply - 1, 0, reinterpret_cast<sockaddr *>(&from), sizeof from);
    }
    close(s);
}

int send_inner(const std::string &nonce) {
    const char *inside = std::getenv("VX_NET_INSIDE");
    const char *ns = std::getenv("VX_NET_DEVNS");
    if (!inside || std::strcmp(inside, "1") != 0 || !ns) {
        std::fprintf(stderr, "bcast_probe: send runs only inside scripts/netrun\n");
        return 2;
    }
    DeviceSide d;
    std::thread t(device_thread, &d, ns);
    while (d.ready.load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    int failures = 0;
    auto check = [&failures](bool ok, const char *what) {
        std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
        if (!ok) ++failures;
    };
    if (d.ready.load() < 0) {
        t.join();
        std::fprintf(stderr, "bcast_probe: devices' side: %s\n", d.error.c_str());
        return 1;
    }
    check(d.bound_device_addr.load(), "a device address can be bound on the devices' side");
    int probe = udp_socket(inet_addr("10.200.1.5"), 0, false);
    check(probe < 0, "a device address cannot be bound on the client's side");
    if (probe >= 0) close(probe);

    int s = udp_socket(htonl(INADDR_ANY), 9999, true);
    if (s < 0) {
        std::fprintf(stderr, "bcast_probe: client socket: %s\n", std::strerror(errno));
        t.join();
        return 1;
    }
    std::string msg = "vx probe " + nonce;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_BROADCAST);
    bool sent = true;
    for (uint16_t port : {uint16_t(9999), uint16_t(9998)}) {
        to.sin_port = htons(port);
        if (sendto(s, msg.data(), msg.size(), 0, reinterpret_cast<sockaddr *>(&to), sizeof to) !=
            static_cast<ssize_t>(msg.size()))
            sent = false;
    }
    check(sent, "broadcast to 255.255.255.255 sent from the client's side");

    bool own = false, reply = false;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(3000);
    while ((!own || !reply) && std::chrono::steady_clock::now() < end) {
        char buf[2048];
        sockaddr_in from{};
        if (recv_within(s, buf, sizeof buf, 200, &from) < 0) continue;
        if (msg == buf) own = true;
        if (std::strcmp(buf, "device reply") == 0) reply = true;
    }
    close(s);
    t.join();
    check(d.got == msg, "the devices' side received the broadcast");
    check(d.from == "10.200.0.1", "it came from the client's address");
    check(reply, "the client received the device's unicast reply");
    check(own, "the client received its own broadcast");
    return failures ? 1 : 0;
}

int send_loopback(const std::string &nonce, const char *port) {
    if (!std::getenv("VX_NET_INSIDE")) {
        std::fprintf(stderr, "bcast_probe: loopback runs only inside scripts/netrun\n");
        return 2;
    }
    int s = udp_socket(htonl(INADDR_LOOPBACK), 0, false);
    if (s < 0) return 1;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(static_cast<uint16_t>(std::atoi(port)));
    std::string msg = "vx probe " + nonce;
    ssize_t n = sendto(s, msg.data(), msg.size(), 0, reinterpret_cast<sockaddr *>(&to), sizeof to);
    close(s);
    return n == static_cast<ssize_t>(msg.size()) ? 0 : 1;
}

} // namespace

int main(int argc, char **argv) {
    if (argc >= 5 && std::strcmp(argv[1], "listen") == 0) {
        std::vector<int> ports;
        for (int i = 4; i < argc; ++i) ports.push_back(std::atoi(argv[i]));
        return listen_outer(argv[2], std::atoi(argv[3]), ports);
    }
    if (argc == 3 && std::strcmp(argv[1], "send") == 0) return send_inner(argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "loopback") == 0) return send_loopback(argv[2], argv[3]);
    std::fprintf(stderr,
                 "usage: bcast_probe listen NONCE MS PORT... | send NONCE | loopback NONCE PORT\n");
    return 2;
}

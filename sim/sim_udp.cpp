/* The devices' UDP side: one socket on port 9999 for all of them. */
#include "sim_impl.h"
#include "sim_sock.h"
#include "sim_wire.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vxsim {

namespace {

/* Answers leave in bursts of this many, one millisecond apart, so that a
   searcher's receive buffer is not overrun when hundreds answer at once. */
constexpr int kBurst = 32;
constexpr size_t kLogMax = 20000; /* datagrams kept for datagrams() */

uint32_t address_of(const std::string &ip) {
    uint32_t a;
    wire::parse_address(ip, reinterpret_cast<uint8_t *>(&a));
    return a;
}

/* Bad datagram number j of a flood: junk, answers with a broken check
   value, answers one byte short. */
std::vector<uint8_t> flood_datagram(const std::vector<uint8_t> &answer, int dev, int j) {
    std::vector<uint8_t> b;
    uint32_t x = uint32_t(dev) * 2654435761u + uint32_t(j) * 40503u + 1u;
    auto next = [&x] {
        x = x * 1103515245u + 12345u;
        return uint8_t(x >> 16);
    };
    switch (j % 3) {
    case 0: {
        size_t len = 1 + (size_t(next()) << 2 | (next() & 3)) % 600;
        for (size_t i = 0; i < len; ++i) b.push_back(next());
        break;
    }
    case 1:
        b.assign(answer.begin(), answer.begin() + wire::kPacketLen);
        b[wire::kCheckOffset + size_t(j) % 8] ^= uint8_t(1 + next() % 255);
        break;
    default:
        b.assign(answer.begin(), answer.begin() + wire::kPacketLen - 1);
        break;
    }
    return b;
}

} // namespace

void Simulator::Impl::udp_main(std::string *error, std::atomic<int> *ready) {
    if (!sock::enter_netns(ns_fd, error)) {
        ready->store(-1);
        return;
    }
    udp_fd = sock::udp_open(error);
    if (udp_fd < 0) {
        ready->store(-1);
        return;
    }
    {
        std::lock_guard<std::mutex> g(mu);
        for (auto &d : devs) {
            d.listen_fd = sock::tcp_listen(d.st.config.ip, d.st.config.http_port, error);
            if (d.listen_fd < 0) {
                *error = "device " + d.st.mac_text() + ": " + *error;
                ready->store(-1);
                return;
            }
        }
    }
    ready->store(1);
    udp_loop();
}

void Simulator::Impl::udp_loop() {
    for (;;) {
        int timeout = -1;
        if (!queue.empty()) {
            auto d = std::chrono::duration_cast<std::chrono::microseconds>(queue.begin()->first -
                                                                           Clock::now());
            timeout = d.count() <= 0 ? 0 : static_cast<int>((d.count() + 999) / 1000);
        }
        pollfd p[2] = {{udp_fd, POLLIN, 0}, {stop_pipe[0], POLLIN, 0}};
        int n = poll(p, 2, timeout);
        if (n < 0 && errno != EINTR) return;
        if (p[1].revents & POLLIN) return;
        send_due();
        if (!(p[0].revents & POLLIN)) continue;
        for (;;) {
            uint8_t buf[2048];
            sockaddr_in from{};
            socklen_t fl = sizeof from;
            ssize_t r =
                recvfrom(udp_fd, buf, sizeof buf, 0, reinterpret_cast<sockaddr *>(&from), &fl);
            if (r < 0) break;
            on_datagram(buf, size_t(r), from);
        }
        send_due();
    }
}

void Simulator::Impl::on_datagram(const uint8_t *p, size_t n, const sockaddr_in &from) {
    {
        std::lock_guard<std::mutex> g(mu);
        if (log.size() < kLogMax) {
            Datagram d;
            d.from = inet_ntoa(from.sin_addr);
            d.from_port = ntohs(from.sin_port);
            d.bytes.assign(p, p + n);
            log.push_back(std::move(d));
        }
    }
    if (wire::is_search_request(p, n))
        on_search(from);
    else if (n >= wire::kPacketLen)
        on_setup(p, n);
}

void Simulator::Impl::on_search(const sockaddr_in &from) {
    Clock::time_point now = Clock::now();
    std::lock_guard<std::mutex> g(mu);
    int k = 0;
    for (size_t i = 0; i < devs.size(); ++i) {
        DeviceState &st = devs[i].st;
        const Faults &f = st.faults;
        ++st.searches;
        if (f.no_answer) continue;
        std::vector<uint8_t> answer = wire::build_answer(st.config);
        Outgoing o;
        o.to = from;
        o.source = address_of(st.config.ip);
        for (int j = 0; j < f.flood; ++j) {
            o.bytes = flood_datagram(answer, int(i), j);
            queue.emplace(now, o);
        }
        Clock::time_point due = now + std::chrono::milliseconds(f.delay_ms + k / kBurst);
        ++k;
        for (int dup = 0; dup <= f.duplicates; ++dup) {
            std::vector<uint8_t> a = answer;
            if (dup > 0) {
                a[32] = uint8_t(a[32] + dup);
                wire::check_value(a.data(), st.config.search_key, &a[wire::kCheckOffset]);
            }
            if (f.bad_check) a[wire::kCheckOffset] ^= 0xFF;
            if (f.short_len > 0 && size_t(f.short_len) < a.size()) a.resize(size_t(f.short_len));
            if (f.long_len > 0 && size_t(f.long_len) > a.size()) a.resize(size_t(f.long_len), 0);
            o.bytes = std::move(a);
            queue.emplace(due, o);
            ++st.answers;
        }
    }
}

void Simulator::Impl::on_setup(const uint8_t *p, size_t n) {
    bool moved = false;
    {
        std::lock_guard<std::mutex> g(mu);
        for (auto &d : devs) {
            DeviceState &st = d.st;
            if (std::memcmp(p, st.config.mac.data(), 6) != 0 || st.faults.ignore_setup) continue;
            if (!wire::check_ok(p, n, wire::setup_key_of(st.config))) {
                ++st.bad_setups;
                continue;
            }
            std::string old_ip = st.config.ip;
            int old_port = st.config.http_port;
            wire::apply_setup(p, n, &st.config);
            ++st.setups;
            st.last_setup.assign(p, p + n);
            if (st.config.ip == old_ip && st.config.http_port == old_port) continue;
            /* Listen at the new place before the change shows in the state,
               so a client that sees it can connect at once. */
            if (d.has_pending && d.pending_fd >= 0) close(d.pending_fd);
            std::string err;
            d.pending_fd = sock::tcp_listen(st.config.ip, st.config.http_port, &err);
            d.has_pending = true;
            st.http_error = d.pending_fd < 0 ? err : std::string();
            moved = true;
        }
    }
    if (moved) wake_http();
}

void Simulator::Impl::send_due() {
    Clock::time_point now = Clock::now();
    while (!queue.empty() && queue.begin()->first <= now) {
        send_now(queue.begin()->second);
        queue.erase(queue.begin());
    }
}

void Simulator::Impl::send_now(const Outgoing &o) {
    /* From the device's own address where the namespace holds it. */
    msghdr msg{};
    iovec iov{const_cast<uint8_t *>(o.bytes.data()), o.bytes.size()};
    msg.msg_name = const_cast<sockaddr_in *>(&o.to);
    msg.msg_namelen = sizeof o.to;
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    alignas(cmsghdr) char ctl[CMSG_SPACE(sizeof(in_pktinfo))] = {};
    if (o.source != 0 && o.source != 0xFFFFFFFFu) {
        msg.msg_control = ctl;
        msg.msg_controllen = sizeof ctl;
        cmsghdr *c = CMSG_FIRSTHDR(&msg);
        c->cmsg_level = IPPROTO_IP;
        c->cmsg_type = IP_PKTINFO;
        c->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
        in_pktinfo pi{};
        pi.ipi_spec_dst.s_addr = o.source;
        std::memcpy(CMSG_DATA(c), &pi, sizeof pi);
    }
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (sendmsg(udp_fd, &msg, MSG_NOSIGNAL) >= 0) return;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (sock::wait_fd(udp_fd, POLLOUT, 2, stop_pipe[0]) < 0) return;
            continue;
        }
        if (msg.msg_control) { /* the address is not ours (moved away): any source */
            msg.msg_control = nullptr;
            msg.msg_controllen = 0;
            continue;
        }
        return;
    }
}

void Simulator::Impl::wake_http() {
    char c = 1;
    if (write(wake_pipe[1], &c, 1) < 0) { /* already pending: the pipe is full enough */
    }
}

} // namespace vxsim

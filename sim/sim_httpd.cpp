/* The devices' HTTP side: one thread accepts on every device's listener,
   each connection is served on a thread of its own. */
#include "sim_http.h"
#include "sim_impl.h"
#include "sim_sock.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace vxsim {

namespace {

constexpr int kIdleMs = 5000;  /* a request that stops arriving for this long is taken as it is */
constexpr int kCloseMs = 1000; /* time the peer gets to close after the reply */
constexpr size_t kRequestsMax = 10000; /* requests kept per device; later ones are served only */

} // namespace

void Simulator::Impl::http_main() {
    std::string err;
    if (!sock::enter_netns(ns_fd, &err)) return;
    std::vector<pollfd> fds;
    std::vector<int> owner;
    for (;;) {
        fds.assign(1, pollfd{stop_pipe[0], POLLIN, 0});
        fds.push_back(pollfd{wake_pipe[0], POLLIN, 0});
        owner.assign(2, -1);
        {
            std::lock_guard<std::mutex> g(mu);
            for (size_t i = 0; i < devs.size(); ++i) {
                SimDevice &d = devs[i];
                if (d.has_pending) {
                    if (d.listen_fd >= 0) close(d.listen_fd);
                    d.listen_fd = d.pending_fd;
                    d.pending_fd = -1;
                    d.has_pending = false;
                }
                if (d.listen_fd < 0) continue;
                fds.push_back(pollfd{d.listen_fd, POLLIN, 0});
                owner.push_back(int(i));
            }
        }
        int n = poll(fds.data(), fds.size(), 1000);
        if (n < 0 && errno != EINTR) return;
        if (fds[0].revents & POLLIN) return;
        if (fds[1].revents & POLLIN) {
            char buf[64];
            while (read(wake_pipe[0], buf, sizeof buf) > 0) {
            }
        }
        for (size_t k = 2; k < fds.size(); ++k) {
            if (!(fds[k].revents & POLLIN)) continue;
            for (;;) {
                sockaddr_in peer{};
                socklen_t pl = sizeof peer;
                int fd = accept4(fds[k].fd, reinterpret_cast<sockaddr *>(&peer), &pl,
                                 SOCK_NONBLOCK | SOCK_CLOEXEC);
                if (fd < 0) break;
                std::string who = inet_ntoa(peer.sin_addr);
                int dev = owner[k];
                std::lock_guard<std::mutex> g(conn_mu);
                conns.emplace_back(new Conn);
                Conn *c = conns.back().get();
                c->thread = std::thread([this, dev, fd, who, c] {
                    serve(dev, fd, who);
                    c->done.store(true);
                });
            }
        }
        reap(false);
    }
}

void Simulator::Impl::reap(bool all) {
    std::list<std::unique_ptr<Conn>> finished;
    {
        std::lock_guard<std::mutex> g(conn_mu);
        for (auto it = conns.begin(); it != conns.end();) {
            if (all || (*it)->done.load()) {
                finished.push_back(std::move(*it));
                it = conns.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto &c : finished) c->thread.join();
}

void Simulator::Impl::serve(int dev, int fd, const std::string &peer) {
    const int stop = stop_pipe[0];
    /* Read the request: its head, then Content-Length bytes of body. */
    std::string buf;
    size_t body_at = std::string::npos;
    size_t want = 0;
    for (;;) {
        if (body_at != std::string::npos && buf.size() >= body_at + want) break;
        if (buf.size() >= http::kMaxRequest) break;
        int w = sock::wait_fd(fd, POLLIN, kIdleMs, stop);
        if (w < 0) {
            close(fd);
            return;
        }
        if (w == 0) break;
        char chunk[4096];
        ssize_t r = recv(fd, chunk, sizeof chunk, 0);
        if (r < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (r <= 0) break;
        buf.append(chunk, size_t(r));
        if (body_at == std::string::npos) {
            body_at = http::header_end(buf);
            if (body_at != std::string::npos) {
                HttpRequest head;
                http::parse_head(buf.substr(0, body_at), &head);
                long cl = http::content_length(head);
                want = cl > 0 ? size_t(cl) : 0;
            }
        }
    }
    if (buf.empty()) {
        sock::close_orderly(fd, 0, stop);
        return;
    }
    HttpRequest req;
    req.raw = buf;
    req.peer = peer;
    bool parsed = http::parse_head(buf.substr(0, body_at), &req);
    if (body_at != std::string::npos) req.body = buf.substr(body_at);

    Faults f;
    size_t slot;
    {
        std::lock_guard<std::mutex> g(mu);
        SimDevice &d = devs[size_t(dev)];
        slot = d.requests.size();
        if (slot < kRequestsMax) d.requests.push_back(req);
        f = d.st.faults;
    }
    if (f.http_delay_ms > 0 && !sock::pause(f.http_delay_ms, stop)) {
        close(fd);
        return;
    }
    if (f.stall_ms != 0) {
        /* Say nothing; end when the time is up, the client leaves or at stop. */
        sock::hold(fd, f.stall_ms, stop);
        close(fd);
        return;
    }
    http::Reply reply;
    if (f.status_line_only) {
        reply.status = 200;
        reply.head = "HTTP/1.0 200 OK\r\n";
    } else if (!parsed) {
        reply = http::make_reply(400, "<html><body>400 Bad Request</body></html>\n", "text/html");
    } else {
        std::lock_guard<std::mutex> g(mu);
        SimDevice &d = devs[size_t(dev)];
        reply = http::answer(req, f, &d.st.config, &d.st.posted_setup);
    }
    {
        std::lock_guard<std::mutex> g(mu);
        SimDevice &d = devs[size_t(dev)];
        if (slot < d.requests.size()) d.requests[slot].status = reply.status;
    }
    if (f.reset_after >= 0) {
        std::string out = reply.head + reply.body.substr(0, size_t(f.reset_after));
        sock::send_all(fd, out.data(), out.size(), stop, kIdleMs);
        sock::wait_sent(fd, 1000, stop);
        sock::close_reset(fd);
        return;
    }
    std::string out = reply.head;
    if (f.truncate_body >= 0)
        out += reply.body.substr(0, size_t(f.truncate_body));
    else
        out += reply.body;
    if (!sock::send_all(fd, out.data(), out.size(), stop, 10000)) {
        close(fd);
        return;
    }
    if (f.hold_open_ms != 0) {
        sock::wait_sent(fd, 1000, stop);
        sock::hold(fd, f.hold_open_ms, stop);
    }
    sock::close_orderly(fd, kCloseMs, stop);
}

} // namespace vxsim

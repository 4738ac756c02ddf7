// The scripted HTTP/1.0 server of the exchange tests.
#include "fake_http.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

namespace xmltest {

namespace {

// Binding to port 0 lets the kernel choose a free port, which getsockname then reads back into the
// same address. Returns the listening descriptor, or -1 with *port left unchanged.
int listen_loopback(int backlog, int *port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || listen(fd, backlog) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len) != 0) {
        close(fd);
        return -1;
    }
    *port = ntohs(a.sin_port);
    return fd;
}

// The request is complete at its blank line plus Content-Length bytes.
bool request_complete(const std::string &r) {
    size_t end = r.find("\r\n\r\n");
    if (end == std::string::npos) return false;
    size_t cl = r.find("Content-Length: ");
    // A match behind the blank line lies in the body and does not count as a header. Without the
    // header the request ends at the blank line.
    if (cl == std::string::npos || cl > end) return true;
    // 16 is the length of "Content-Length: ". With a value of 5, the request is complete once 4
    // bytes of blank line and 5 of body follow position end.
    long n = strtol(r.c_str() + cl + 16, nullptr, 10);
    return r.size() >= end + 4 + (size_t)n;
}

} // namespace

// The reply has no Content-Length, so its end is marked by serve() closing the connection.
Reply ok(const std::string &body, int status) {
    Reply r;
    r.segments.push_back("HTTP/1.0 " + std::to_string(status) +
                         " X\r\nContent-Type: text/xml\r\n\r\n" + body);
    return r;
}

// One acceptor thread takes connections and starts a worker thread for each. The mutex m guards
// the workers, requests, handler, read_request and both counters. The flag stopping is atomic
// because the loops read it without the lock, and fd and port are set before the acceptor starts.
struct Server::Impl {
    int fd = -1;
    int port = 0;
    std::atomic<bool> stopping{false};
    std::thread acceptor;
    mutable std::mutex m;
    mutable std::condition_variable cv;
    std::vector<std::thread> workers;
    std::vector<std::string> requests;
    std::function<Reply(const std::string &)> handler;
    bool read_request = true;
    int connections = 0;
    int open = 0;

    // Sleeps in small steps so that stop() is never kept waiting long.
    bool pause(int ms) {
        // With 0 ms this returns at once. The result is false once the server is stopping, which
        // tells the caller to send nothing more.
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!stopping && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return !stopping;
    }

    // Waits for bytes from the peer; false when it closed or we stop.
    bool peer_alive(int c, int ms) {
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        // A negative ms means no deadline. Each poll lasts at most 20 ms, so a stop is noticed
        // soon, and bytes that arrive are read and dropped.
        while (!stopping && (ms < 0 || std::chrono::steady_clock::now() < until)) {
            pollfd p{c, POLLIN, 0};
            if (poll(&p, 1, 20) > 0) {
                char b[256];
                if (recv(c, b, sizeof b, 0) <= 0) return false;
            }
        }
        return !stopping;
    }

    void serve(int c) {
        std::function<Reply(const std::string &)> h;
        bool read_first;
        {
            std::lock_guard<std::mutex> l(m);
            // The handler is copied so that it runs without the lock and a later set_handler()
            // does not disturb it. Several workers may run it at the same time.
            h = handler;
            read_first = read_request;
        }
        std::string req;
        if (read_first) {
            auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            // Reading ends when the request is complete, the peer closes, the server stops or 20
            // seconds have passed. What has arrived by then is recorded.
            while (!stopping && !request_complete(req) &&
                   std::chrono::steady_clock::now() < until) {
                pollfd p{c, POLLIN, 0};
                if (poll(&p, 1, 20) <= 0) continue;
                char b[4096];
                ssize_t n = recv(c, b, sizeof b, 0);
                if (n <= 0) break;
                req.append(b, (size_t)n);
            }
            {
                std::lock_guard<std::mutex> l(m);
                requests.push_back(req);
            }
            cv.notify_all();
        }
        // When the request was not read first, the handler gets an empty string and nothing is
        // added to requests. Without a handler the connection is closed with no reply.
        Reply reply = h ? h(req) : Reply();
        if (pause(reply.delay_ms)) {
            for (size_t i = 0; i < reply.segments.size(); i++) {
                if (i > 0 && !pause(reply.gap_ms)) break;
                const std::string &s = reply.segments[i];
                size_t done = 0;
                while (done < s.size()) {
                    // MSG_NOSIGNAL turns a write to a closed connection into an error; otherwise
                    // SIGPIPE would end the test process. send() may take only a part, so the loop
                    // goes on from done.
                    ssize_t n = send(c, s.data() + done, s.size() - done, MSG_NOSIGNAL);
                    if (n <= 0) break;
                    done += (size_t)n;
                }
            }
            if (reply.hold_ms != 0) peer_alive(c, reply.hold_ms);
        }
        // The descriptor is closed before the counter drops, so a test that sees
        // open_connections() at 0 knows the server's side is closed.
        close(c);
        std::lock_guard<std::mutex> l(m);
        open--;
        cv.notify_all();
    }

    void accept_loop() {
        while (!stopping) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            int c = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0) continue;
            // The new worker needs this lock first, so it cannot lower the open counter before it
            // was raised here.
            std::lock_guard<std::mutex> l(m);
            connections++;
            open++;
            workers.emplace_back([this, c] { serve(c); });
        }
    }
};

Server::Server() : impl_(new Impl) {
    // If listening fails, the port stays 0 and no acceptor is started.
    impl_->fd = listen_loopback(128, &impl_->port);
    if (impl_->fd >= 0) impl_->acceptor = std::thread([this] { impl_->accept_loop(); });
}

Server::~Server() {
    stop();
}

int Server::port() const {
    return impl_->port;
}

void Server::set_reply(const Reply &reply) {
    // set_handler() locks the same non-recursive mutex and sets read_request to true, so the lock
    // is taken and the flag stored only after it returns.
    set_handler([reply](const std::string &) { return reply; });
    std::lock_guard<std::mutex> l(impl_->m);
    impl_->read_request = reply.read_request;
}

void Server::set_handler(std::function<Reply(const std::string &)> handler) {
    std::lock_guard<std::mutex> l(impl_->m);
    impl_->handler = std::move(handler);
    impl_->read_request = true;
}

std::vector<std::string> Server::requests() const {
    std::lock_guard<std::mutex> l(impl_->m);
    return impl_->requests;
}

int Server::connections() const {
    std::lock_guard<std::mutex> l(impl_->m);
    return impl_->connections;
}

int Server::open_connections() const {
    std::lock_guard<std::mutex> l(impl_->m);
    return impl_->open;
}

bool Server::wait_requests(int n, int timeout_ms) const {
    std::unique_lock<std::mutex> l(impl_->m);
    // The predicate counts all requests since the server started, not those since this call. The
    // result is false when the time runs out first.
    return impl_->cv.wait_for(l, std::chrono::milliseconds(timeout_ms),
                              [&] { return (int)impl_->requests.size() >= n; });
}

void Server::stop() {
    // The destructor calls stop() again after an explicit one, and the exchange makes that second
    // call return here.
    if (impl_->stopping.exchange(true)) return;
    // Once the acceptor has ended, no worker can be added behind the swap below.
    if (impl_->acceptor.joinable()) impl_->acceptor.join();
    std::vector<std::thread> w;
    {
        std::lock_guard<std::mutex> l(impl_->m);
        w.swap(impl_->workers);
    }
    // Workers take the mutex before they end, so joining them while holding it would deadlock.
    for (std::thread &t : w) t.join();
    if (impl_->fd >= 0) close(impl_->fd);
    impl_->fd = -1;
}

// The port was free a moment ago and its listener is closed again, so a connect finds nobody
// there. The result is 0 if listening failed.
int refused_port() {
    int port = 0;
    int fd = listen_loopback(1, &port);
    if (fd >= 0) close(fd);
    return port;
}

StalledListener::StalledListener() {
    listen_fd_ = listen_loopback(0, &port_);
    if (listen_fd_ < 0) return;
    // Fill the accept queue; the kernel then drops further SYNs.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons((unsigned short)port_);
    // Nothing calls accept on this listener, so these connections stay in its queue. They are
    // non-blocking because a connect that finds the queue full would otherwise hold up the
    // constructor.
    for (int &f : filler_fd_) {
        f = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (f >= 0) connect(f, reinterpret_cast<sockaddr *>(&a), sizeof a);
    }
    // Gives the handshakes time to reach the queue before a test connects.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

StalledListener::~StalledListener() {
    for (int f : filler_fd_)
        if (f >= 0) close(f);
    if (listen_fd_ >= 0) close(listen_fd_);
}

} // namespace xmltest

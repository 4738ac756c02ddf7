// A small scripted HTTP/1.0 server on loopback for the exchange tests: it
// records every request byte for byte and answers with a reply given in
// segments, with pauses, delays and held-open connections on request.
// Networked tests only (they run inside scripts/netrun).
#ifndef FAKE_HTTP_H
#define FAKE_HTTP_H

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace xmltest {

struct Reply {
    std::vector<std::string> segments; // written one after another
    int gap_ms = 0;                    // pause between segments, so that they arrive apart
    int delay_ms = 0;                  // pause before the first segment
    int hold_ms = 0;          // keep the connection open after the reply; -1: until the peer closes
    bool read_request = true; // false: answer at once (set_reply only)
};

// "HTTP/1.0 <status> X" with a Content-Type header, then body.
Reply ok(const std::string &body, int status = 200);

class Server {
public:
    Server(); // listens on 127.0.0.1, on a free port
    ~Server();
    Server(const Server &) = delete;
    Server &operator=(const Server &) = delete;

    int port() const;
    void set_reply(const Reply &reply); // every request gets this reply
    void set_handler(std::function<Reply(const std::string &request)> handler);

    std::vector<std::string> requests() const; // in the order they were complete
    int connections() const;                   // accepted so far
    int open_connections() const;              // not yet closed by either side
    bool wait_requests(int n, int timeout_ms) const;
    void stop(); // closes everything and joins; idempotent

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// A loopback port on which nothing listens (connects are refused).
int refused_port();

// A loopback listener whose accept queue is full: a connect to it stalls
// (its SYN is dropped) until the object is gone.
class StalledListener {
public:
    StalledListener();
    ~StalledListener();
    int port() const { return port_; }

private:
    int listen_fd_ = -1, filler_fd_[4] = {-1, -1, -1, -1};
    int port_ = 0;
};

} // namespace xmltest

#endif

/* Inside of vxsim::Simulator, shared by its UDP side and its HTTP side. */
#ifndef VXSIM_SIM_IMPL_H
#define VXSIM_SIM_IMPL_H

#include "vxsim.h"

#include <netinet/in.h>

#include <atomic>
#include <chrono>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vxsim {

using Clock = std::chrono::steady_clock;

struct SimDevice {
    DeviceState st;
    std::vector<HttpRequest> requests;
    int listen_fd = -1;       /* the HTTP thread's; it alone closes it */
    int pending_fd = -1;      /* listener made after a setup moved the device */
    bool has_pending = false; /* pending_fd (possibly -1) replaces listen_fd */
};

/* A datagram waiting for its time. */
struct Outgoing {
    sockaddr_in to{};
    uint32_t source = 0; /* the device's address, network order (0: any) */
    std::vector<uint8_t> bytes;
};

/* One HTTP connection served on a thread of its own. */
struct Conn {
    std::thread thread;
    std::atomic<bool> done{false};
};

struct Simulator::Impl {
    mutable std::mutex mu; /* guards devs, log and the flags below */
    std::vector<SimDevice> devs;
    std::vector<Datagram> log;
    bool started = false;
    bool stopped = false;

    int ns_fd = -1;
    int stop_pipe[2] = {-1, -1}; /* written once by stop(); every wait watches it */
    int wake_pipe[2] = {-1, -1}; /* tells the HTTP thread that listeners changed */
    int udp_fd = -1;
    std::thread udp_thread, http_thread;

    /* UDP thread only. */
    std::multimap<Clock::time_point, Outgoing> queue;

    std::mutex conn_mu;
    std::list<std::unique_ptr<Conn>> conns;

    void udp_main(std::string *error, std::atomic<int> *ready);
    void udp_loop();
    void on_datagram(const uint8_t *p, size_t n, const sockaddr_in &from);
    void on_search(const sockaddr_in &from);
    void on_setup(const uint8_t *p, size_t n);
    void send_due();
    void send_now(const Outgoing &o);

    void http_main();
    void serve(int dev, int fd, const std::string &peer);
    void reap(bool all);
    void wake_http();
};

} // namespace vxsim

#endif

/* vxsim::Simulator: devices, start and stop, snapshots. */
#include "sim_docs.h"
#include "sim_impl.h"
#include "sim_sock.h"
#include "sim_wire.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace vxsim {

const char *const kNotInTestNetwork =
    "this program sends packets: run it inside the private test network "
    "(scripts/netrun -- PROGRAM); it never runs on a real network";

namespace {

std::string env(const char *name, const char *fallback) {
    const char *v = std::getenv(name);
    return v && *v ? v : fallback;
}

void close_fd(int *fd) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
}

void close_pipe(int p[2]) {
    close_fd(&p[0]);
    close_fd(&p[1]);
}

/* Fills what the caller left empty from the device's index. */
DeviceConfig complete(DeviceConfig c, int index) {
    static const std::array<uint8_t, 6> zero{};
    if (c.mac == zero) {
        unsigned n = unsigned(index) + 1;
        c.mac = {{0x02, 0x00, 0x00, 0x00, uint8_t(n >> 8), uint8_t(n)}};
    }
    if (c.ip.empty())
        c.ip = env("VX_NET_DEVICE_PREFIX", "10.200.1.") + std::to_string(index % 250 + 1);
    if (c.http_port <= 0) c.http_port = index < 250 ? 80 : 8000 + index;
    if (c.name.empty()) c.name = "Device " + std::to_string(index + 1);
    c.type_code &= 31;
    return c;
}

} // namespace

std::string DeviceState::mac_text() const {
    return wire::format_mac(config.mac.data());
}

bool in_test_network() {
    const char *inside = std::getenv("VX_NET_INSIDE");
    const char *ns = std::getenv("VX_NET_DEVNS");
    return inside && std::strcmp(inside, "1") == 0 && ns && *ns;
}

std::string client_address() {
    return env("VX_NET_CLIENT_ADDR", "10.200.0.1");
}

bool wait_until(const std::function<bool()> &pred, int timeout_ms) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!pred()) {
        if (std::chrono::steady_clock::now() >= until) return pred();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

Simulator::Simulator() : impl_(new Impl) {}

Simulator::~Simulator() {
    stop();
}

int Simulator::add_device(const DeviceConfig &config) {
    std::lock_guard<std::mutex> g(impl_->mu);
    if (impl_->started) return -1;
    int index = static_cast<int>(impl_->devs.size());
    SimDevice d;
    d.st.config = complete(config, index);
    impl_->devs.push_back(std::move(d));
    return index;
}

int Simulator::size() const {
    std::lock_guard<std::mutex> g(impl_->mu);
    return static_cast<int>(impl_->devs.size());
}

bool Simulator::start(std::string *error) {
    std::string dummy;
    std::string &err = error ? *error : dummy;
    Impl &m = *impl_;
    {
        std::lock_guard<std::mutex> g(m.mu);
        if (m.started) {
            err = "the simulator was started before";
            return false;
        }
        m.started = true;
    }
    if (!in_test_network()) {
        err = kNotInTestNetwork;
        return false;
    }
    const char *ns = std::getenv("VX_NET_DEVNS");
    m.ns_fd = open(ns, O_RDONLY | O_CLOEXEC);
    if (m.ns_fd < 0) {
        err = std::string("cannot open the devices' namespace ") + ns + ": " + std::strerror(errno);
        return false;
    }
    if (pipe2(m.stop_pipe, O_CLOEXEC | O_NONBLOCK) != 0 ||
        pipe2(m.wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        err = std::string("pipe: ") + std::strerror(errno);
        close_pipe(m.stop_pipe);
        close_pipe(m.wake_pipe);
        close_fd(&m.ns_fd);
        return false;
    }
    /* The UDP thread opens every socket inside the namespace, then answers. */
    std::atomic<int> ready{0};
    std::string udp_error;
    m.udp_thread = std::thread([&m, &udp_error, &ready] { m.udp_main(&udp_error, &ready); });
    while (ready.load() == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
    if (ready.load() < 0) {
        m.udp_thread.join();
        err = udp_error;
        {
            std::lock_guard<std::mutex> g(m.mu);
            for (auto &d : m.devs) close_fd(&d.listen_fd);
        }
        close_fd(&m.udp_fd);
        close_pipe(m.stop_pipe);
        close_pipe(m.wake_pipe);
        close_fd(&m.ns_fd);
        return false;
    }
    m.http_thread = std::thread([&m] { m.http_main(); });
    return true;
}

void Simulator::stop() {
    Impl &m = *impl_;
    {
        std::lock_guard<std::mutex> g(m.mu);
        if (!m.started || m.stopped || !m.udp_thread.joinable()) return;
        m.stopped = true;
    }
    char c = 1;
    if (write(m.stop_pipe[1], &c, 1) != 1) { /* the threads then end at their next wake-up */
    }
    m.udp_thread.join();
    if (m.http_thread.joinable()) m.http_thread.join();
    m.reap(true);
    std::lock_guard<std::mutex> g(m.mu);
    for (auto &d : m.devs) {
        close_fd(&d.listen_fd);
        if (d.has_pending) close_fd(&d.pending_fd);
        d.has_pending = false;
    }
    close_fd(&m.udp_fd);
    close_pipe(m.stop_pipe);
    close_pipe(m.wake_pipe);
    close_fd(&m.ns_fd);
}

DeviceState Simulator::device(int i) const {
    std::lock_guard<std::mutex> g(impl_->mu);
    if (i < 0 || i >= static_cast<int>(impl_->devs.size())) return DeviceState();
    return impl_->devs[size_t(i)].st;
}

namespace {

template <typename F> void with_device(Simulator::Impl &m, int i, F f) {
    std::lock_guard<std::mutex> g(m.mu);
    if (i >= 0 && i < static_cast<int>(m.devs.size())) f(m.devs[size_t(i)]);
}

} // namespace

void Simulator::set_fault(int i, const Faults &faults) {
    with_device(*impl_, i, [&](SimDevice &d) { d.st.faults = faults; });
}

void Simulator::set_name(int i, const std::string &name) {
    with_device(*impl_, i, [&](SimDevice &d) { d.st.config.name = name; });
}

void Simulator::set_values_xml(int i, const std::string &xml) {
    with_device(*impl_, i, [&](SimDevice &d) { d.st.config.values_xml = xml; });
}

void Simulator::set_setup_xml(int i, const std::string &xml) {
    with_device(*impl_, i, [&](SimDevice &d) { d.st.config.setup_xml = xml; });
}

void Simulator::set_keys(int i, const Key &search_key, const Key &setup_key) {
    with_device(*impl_, i, [&](SimDevice &d) {
        d.st.config.search_key = search_key;
        d.st.config.setup_key = setup_key;
    });
}

std::string Simulator::values_xml(int i) const {
    std::string out;
    with_device(*impl_, i, [&](SimDevice &d) { out = docs::values_xml(d.st.config); });
    return out;
}

std::string Simulator::setup_xml(int i) const {
    std::string out;
    with_device(*impl_, i, [&](SimDevice &d) { out = docs::setup_xml(d.st.config); });
    return out;
}

std::vector<HttpRequest> Simulator::requests(int i) const {
    std::vector<HttpRequest> out;
    with_device(*impl_, i, [&](SimDevice &d) { out = d.requests; });
    return out;
}

std::vector<Datagram> Simulator::datagrams() const {
    std::lock_guard<std::mutex> g(impl_->mu);
    return impl_->log;
}

void Simulator::clear_logs() {
    std::lock_guard<std::mutex> g(impl_->mu);
    impl_->log.clear();
    for (auto &d : impl_->devs) {
        d.requests.clear();
        d.st.searches = d.st.answers = d.st.setups = d.st.bad_setups = 0;
    }
}

bool Simulator::wait_requests(int i, int n, int timeout_ms) const {
    return wait_until(
        [&] {
            std::lock_guard<std::mutex> g(impl_->mu);
            return i >= 0 && i < static_cast<int>(impl_->devs.size()) &&
                   static_cast<int>(impl_->devs[size_t(i)].requests.size()) >= n;
        },
        timeout_ms);
}

} // namespace vxsim

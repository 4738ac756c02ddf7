// Search time against simulated devices, as a ratio to the protocol's floor
// (the last answer's arrival plus the one-second quiet period), and the
// decoding cost per answer. Run inside the test network only:
//   scripts/netrun -- build-X/bench/bench_udps_search [rounds]
#include "vxudps_internal.h"

#include "vxsim.h"

#include <arpa/inet.h>
#include <linux/if_packet.h>
#include <net/ethernet.h>
#include <net/if.h>
#include <netinet/ip.h>
#include <netinet/udp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

std::mutex g_m;
std::condition_variable g_cv;
bool g_done = false;
Clock::time_point g_done_at;

void on_search_done(void *) {
    std::lock_guard<std::mutex> g(g_m);
    g_done = true;
    g_done_at = Clock::now();
    g_cv.notify_all();
}

// Watches the client's link for answers to port 9999 and stamps the last.
class AnswerWatch {
public:
    bool open(std::string *err) {
        fd_ = socket(AF_PACKET, SOCK_DGRAM | SOCK_CLOEXEC, htons(ETH_P_IP));
        if (fd_ < 0) {
            *err = std::string("packet socket: ") + strerror(errno);
            return false;
        }
        sockaddr_ll a{};
        a.sll_family = AF_PACKET;
        a.sll_protocol = htons(ETH_P_IP);
        a.sll_ifindex = (int)if_nametoindex("vxh0");
        if (a.sll_ifindex == 0 || bind(fd_, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
            *err = std::string("bind to vxh0: ") + strerror(errno);
            return false;
        }
        run_ = true;
        th_ = std::thread([this] { loop(); });
        return true;
    }
    void close_watch() {
        run_ = false;
        if (th_.joinable()) th_.join();
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
    }
    void reset() {
        std::lock_guard<std::mutex> g(m_);
        count_ = 0;
    }
    int count() {
        std::lock_guard<std::mutex> g(m_);
        return count_;
    }
    Clock::time_point last() {
        std::lock_guard<std::mutex> g(m_);
        return last_;
    }

private:
    void loop() {
        uint8_t buf[2048];
        while (run_) {
            pollfd p = {fd_, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0) continue;
            ssize_t n = recv(fd_, buf, sizeof buf, 0);
            Clock::time_point at = Clock::now();
            if (n < (ssize_t)sizeof(iphdr)) continue;
            const iphdr *ip = reinterpret_cast<const iphdr *>(buf);
            if (ip->protocol != IPPROTO_UDP) continue;
            size_t hl = (size_t)ip->ihl * 4;
            if ((size_t)n < hl + sizeof(udphdr) + VXUDPS_PACKET_LEN) continue;
            const udphdr *u = reinterpret_cast<const udphdr *>(buf + hl);
            // Answers come from the devices' port 9999 to the library's port.
            if (ntohs(u->source) != UDPS_PORT || ntohs(u->dest) != UDPS_PORT) continue;
            if (ip->daddr == htonl(INADDR_BROADCAST)) continue; // a search request
            std::lock_guard<std::mutex> g(m_);
            count_++;
            last_ = at;
        }
    }
    int fd_ = -1;
    std::atomic<bool> run_{false};
    std::thread th_;
    std::mutex m_;
    int count_ = 0;
    Clock::time_point last_;
};

struct Round {
    double total_ms;
    double floor_ms;
    int answers;
    int found;
};

bool run_search(AnswerWatch &watch, Round *out) {
    watch.reset();
    {
        std::lock_guard<std::mutex> g(g_m);
        g_done = false;
    }
    Clock::time_point t0 = Clock::now();
    if (vxudps_search(0, nullptr) != 0) return false;
    std::unique_lock<std::mutex> g(g_m);
    if (!g_cv.wait_for(g, std::chrono::seconds(20), [] { return g_done; })) return false;
    out->total_ms = ms(g_done_at - t0);
    out->answers = watch.count();
    out->floor_ms = out->answers ? ms(watch.last() - t0) + 1000.0 : 1000.0;
    out->found = vxudps_count();
    return true;
}

double decode_cost_us() {
    // 100 distinct answers decoded into a table as the worker does it:
    // check, decode, duplicate scan, copy.
    std::vector<std::vector<uint8_t>> answers;
    for (int i = 0; i < 100; i++) {
        std::vector<uint8_t> p(48, 0);
        p[0] = 2;
        p[4] = (uint8_t)(i >> 8);
        p[5] = (uint8_t)i;
        p[6] = 10, p[7] = 200, p[8] = 1, p[9] = (uint8_t)(i + 1);
        p[22] = 0x15;
        p[23] = (uint8_t)(3 << 3 | 2);
        p[31] = 80;
        vxudps_check_value(p.data(), &vxudps_default_search_key, &p[40]);
        answers.push_back(p);
    }
    static vxudps_record_t table[MAX_MODULES];
    const int reps = 200;
    Clock::time_point t0 = Clock::now();
    for (int r = 0; r < reps; r++) {
        int count = 0;
        for (const auto &a : answers) {
            vxudps_record_t rec;
            uint8_t mac[6];
            if (vxudps_decode_answer(a.data(), a.size(), &vxudps_default_search_key, &rec, mac))
                continue;
            if (vxudps_is_new_module(table, count, rec.mac)) table[count++] = rec;
        }
    }
    return ms(Clock::now() - t0) * 1000.0 / (reps * 100.0);
}

} // namespace

int main(int argc, char **argv) {
    if (!vxsim::in_test_network()) {
        fprintf(stderr, "%s\n", vxsim::kNotInTestNetwork);
        return 2;
    }
    int rounds = argc > 1 ? atoi(argv[1]) : 5;
    if (rounds < 1) rounds = 1;
    printf("decoding: %.2f us per answer (check value, decode, duplicate scan of 100)\n",
           decode_cost_us());

    AnswerWatch watch;
    std::string err;
    if (!watch.open(&err)) {
        fprintf(stderr, "cannot watch the link: %s\n", err.c_str());
        return 1;
    }
    if (vxudps_init() != 0) {
        fprintf(stderr, "vxudps_init failed\n");
        return 1;
    }
    vxudps_callback_t cb = {on_search_done, nullptr, nullptr, nullptr};
    vxudps_callback(&cb);

    printf("%8s %8s %10s %10s %8s\n", "devices", "found", "search ms", "floor ms", "ratio");
    int rc = 0;
    for (int n : {1, 10, 100}) {
        vxsim::Simulator sim;
        for (int i = 0; i < n; i++) sim.add_device();
        if (!sim.start(&err)) {
            fprintf(stderr, "simulator: %s\n", err.c_str());
            rc = 1;
            break;
        }
        std::vector<Round> r;
        for (int k = 0; k < rounds; k++) {
            Round one;
            // The worker must be idle again before the next request.
            while (vxudps_search_finish() != 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (!run_search(watch, &one)) {
                fprintf(stderr, "search with %d devices did not finish\n", n);
                rc = 1;
                break;
            }
            r.push_back(one);
        }
        if (r.empty()) break;
        std::sort(r.begin(), r.end(),
                  [](const Round &a, const Round &b) { return a.total_ms < b.total_ms; });
        const Round &med = r[r.size() / 2];
        printf("%8d %8d %10.1f %10.1f %8.4f\n", n, med.found, med.total_ms, med.floor_ms,
               med.total_ms / med.floor_ms);
        sim.stop();
    }
    vxudps_uninit();
    watch.close_watch();
    return rc;
}

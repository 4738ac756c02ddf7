// XML library jobs per second: values fetches over 1, 8, 32 and 98
// connections against a fast device on loopback, the same documents parsed
// by load jobs over as many connections (the parse-bound ceiling: parsing
// is serialised library-wide, so load jobs are what the connections could
// do if the network cost nothing), 98 concurrent fetches of a device that
// takes 2 s to answer, and the resident memory of 98 connections that hold
// both parsed documents.
//
// The ceiling of n connections is measured with n connections: a parse of
// one connection re-parses one buffer on one core with every cache warm,
// while with many connections each parse runs on the worker whose turn it
// is, woken on whichever core, and costs more whether it fetched or not.
// Fetch and load runs take turns, so a change of the machine's load during
// the run meets both.
//
// Opens sockets on loopback only, and only inside the test network:
//   scripts/netrun -- build/normal/bench/bench_xml_jobs [seconds per run]
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench_documents.h"
#include "vxxml.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// ---- A device on loopback: a pool of threads that each accept a
// connection, read the request, wait `delay_ms` and answer with the document
// asked for. The pool is larger than the connection count, so a slow device
// still answers every connection at once.

class Device {
public:
    explicit Device(int delay_ms) : delay_ms_(delay_ms) {
        values_ = "HTTP/1.0 200 OK\r\nContent-Type: text/xml\r\n\r\n" + bench::values_document();
        setup_ = "HTTP/1.0 200 OK\r\nContent-Type: text/xml\r\n\r\n" + bench::setup_document();
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int one = 1;
        setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (bind(fd_, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || listen(fd_, 1024) != 0 ||
            getsockname(fd_, reinterpret_cast<sockaddr *>(&a), &len) != 0) {
            perror("bench device");
            exit(1);
        }
        port_ = ntohs(a.sin_port);
        for (int i = 0; i < kPool; i++) pool_.emplace_back([this] { serve_loop(); });
    }

    ~Device() {
        stop_ = true;
        shutdown(fd_, SHUT_RDWR); // wakes every thread blocked in accept
        for (std::thread &t : pool_) t.join();
        close(fd_);
    }

    int port() const { return port_; }

private:
    static const int kPool = 128;

    // A blocking accept wakes one waiting thread per connection.
    void serve_loop() {
        while (!stop_) {
            int c = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c >= 0) serve(c);
        }
    }

    void serve(int c) {
        std::string req;
        char b[2048];
        while (req.find("\r\n\r\n") == std::string::npos) {
            ssize_t n = recv(c, b, sizeof b, 0);
            if (n <= 0) break;
            req.append(b, (size_t)n);
        }
        if (delay_ms_) std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms_));
        const std::string &r = req.rfind("GET /setup", 0) == 0 ? setup_ : values_;
        size_t done = 0;
        while (done < r.size()) {
            ssize_t n = send(c, r.data() + done, r.size() - done, MSG_NOSIGNAL);
            if (n <= 0) break;
            done += (size_t)n;
        }
        close(c);
    }

    int delay_ms_;
    int fd_ = -1, port_ = 0;
    std::string values_, setup_;
    std::atomic<bool> stop_{false};
    std::vector<std::thread> pool_;
};

// ---- One connection driving jobs back to back from its own callback.

struct Driver {
    int id = -1;
    bool load = false; // load jobs instead of fetches
    const std::string *doc = nullptr;
    Clock::time_point deadline;
    std::atomic<int> *finished = nullptr;
    int jobs = 0, failed = 0;

    int next() {
        return load ? vxxml_load_values(id, doc->c_str(), (int)doc->size()) : vxxml_get_values(id);
    }
};

void on_values(int, void *ctx, int, vxxml_values_t *values, vxxml_values_count_t *) {
    Driver *d = static_cast<Driver *>(ctx);
    if (values)
        d->jobs++;
    else
        d->failed++;
    if (Clock::now() < d->deadline && d->next() == 0) return;
    d->finished->fetch_add(1);
}

void on_setup(int, void *ctx, int, vxxml_setup_t *setup, vxxml_setup_count_t *) {
    Driver *d = static_cast<Driver *>(ctx);
    if (!setup) d->failed++;
    d->finished->fetch_add(1);
}

vxxml_settings_t driver_settings() {
    vxxml_settings_t s;
    vxxml_clr_settings_struct(&s);
    s.callbacks.values_read = on_values;
    s.callbacks.setup_read = on_setup;
    return s;
}

// Opens n connections to port with a driver each; false when one fails.
bool open_drivers(std::vector<Driver> &drivers, int port, std::atomic<int> *finished) {
    vxxml_settings_t s = driver_settings();
    for (Driver &d : drivers) {
        d.finished = finished;
        d.id = vxxml_open("127.0.0.1", port, &s, &d);
        if (d.id < 0 || vxxml_wait_finish(d.id, VXXML_FINISH_OPEN, 2) != 0) {
            fprintf(stderr, "open failed\n");
            return false;
        }
    }
    return true;
}

void close_drivers(std::vector<Driver> &drivers) {
    for (Driver &d : drivers) vxxml_close(d.id);
}

bool wait_finished(std::atomic<int> &finished, int n, double limit_s) {
    auto t0 = Clock::now();
    while (finished.load() < n) {
        if (seconds_since(t0) > limit_s) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Jobs of n connections in `secs` seconds; *took is the time they took.
long run_jobs(int n, bool load, int port, const std::string &doc, double secs, int *failed,
              double *took) {
    std::vector<Driver> drivers(n);
    std::atomic<int> finished{0};
    if (!open_drivers(drivers, port, &finished)) exit(1);
    auto t0 = Clock::now();
    for (Driver &d : drivers) {
        d.load = load;
        d.doc = &doc;
        d.deadline =
            t0 + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(secs));
    }
    for (Driver &d : drivers) d.next();
    if (!wait_finished(finished, n, secs + 30)) fprintf(stderr, "jobs did not finish\n");
    *took = seconds_since(t0);
    long jobs = 0;
    *failed = 0;
    for (Driver &d : drivers) {
        jobs += d.jobs;
        *failed += d.failed;
    }
    close_drivers(drivers);
    return jobs;
}

long rss_kib() {
    FILE *f = fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long kib = -1;
    while (fgets(line, sizeof line, f))
        if (sscanf(line, "VmRSS: %ld", &kib) == 1) break;
    fclose(f);
    return kib;
}

} // namespace

int main(int argc, char **argv) {
    if (!getenv("VX_NET_INSIDE")) {
        fprintf(stderr, "bench_xml_jobs: run inside scripts/netrun\n");
        return 2;
    }
    double secs = argc > 1 ? atof(argv[1]) : 2.0;
    if (secs <= 0) secs = 2.0;
    if (vxxml_init() != 0) {
        fprintf(stderr, "vxxml_init failed\n");
        return 1;
    }
    const std::string doc = bench::values_document();
    bool ok = true;

    // Resident memory first, before the runs below leave their heap behind.
    {
        long before = rss_kib();
        Device fast(0);
        std::vector<Driver> drivers(98);
        std::atomic<int> finished{0};
        if (!open_drivers(drivers, fast.port(), &finished)) return 1;
        for (Driver &d : drivers) {
            d.deadline = Clock::now(); // one values job each
            vxxml_get_values(d.id);
        }
        wait_finished(finished, 98, 30);
        finished = 0;
        for (Driver &d : drivers) vxxml_get_setup(d.id);
        wait_finished(finished, 98, 30);
        long rss = rss_kib();
        int failed = 0;
        for (Driver &d : drivers) failed += d.failed;
        printf("memory: 98 connections holding both documents: RSS %.1f MB (%.1f MB at start), "
               "%d failed; goal < 40 MB: %s\n",
               rss / 1024.0, before / 1024.0, failed, rss < 40 * 1024 ? "met" : "MISSED");
        ok = ok && rss < 40 * 1024 && failed == 0;
        close_drivers(drivers);
    }

    // 98 concurrent fetches of a device that answers after 2 s.
    {
        Device slow(2000);
        std::vector<Driver> drivers(98);
        std::atomic<int> finished{0};
        if (!open_drivers(drivers, slow.port(), &finished)) return 1;
        auto t0 = Clock::now();
        for (Driver &d : drivers) {
            d.deadline = t0;
            vxxml_get_values(d.id);
        }
        bool done = wait_finished(finished, 98, 30);
        double took = seconds_since(t0);
        int jobs = 0;
        for (Driver &d : drivers) jobs += d.jobs;
        printf("slow device: 98 concurrent fetches of a 2 s device: %.2f s, %d succeeded; "
               "goal < 2.5 s: %s\n",
               took, jobs, done && took < 2.5 && jobs == 98 ? "met" : "MISSED");
        ok = ok && done && took < 2.5 && jobs == 98;
        close_drivers(drivers);
    }

    // Throughput against a fast device, and the load-only ceiling, in turns.
    Device fast(0);
    const int counts[] = {1, 8, 32, 98};
    const int kTurns = 3;
    double fetch[4], load[4];
    printf("\n%-12s %14s %14s %8s\n", "connections", "fetch jobs/s", "load jobs/s", "ratio");
    for (int i = 0; i < 4; i++) {
        long jobs[2] = {0, 0};
        double took[2] = {0, 0};
        bool failures = false;
        for (int t = 0; t < kTurns; t++) {
            for (int load_jobs = 0; load_jobs < 2; load_jobs++) {
                int failed = 0;
                double s = 0;
                jobs[load_jobs] += run_jobs(counts[i], load_jobs == 1, fast.port(), doc,
                                            secs / kTurns, &failed, &s);
                took[load_jobs] += s;
                failures = failures || failed;
            }
        }
        fetch[i] = jobs[0] / took[0];
        load[i] = jobs[1] / took[1];
        printf("%-12d %14.0f %14.0f %8.2f%s\n", counts[i], fetch[i], load[i], fetch[i] / load[i],
               failures ? "  (failures)" : "");
        ok = ok && !failures;
    }
    double ceiling = load[3];
    printf("\ndocument: %zu bytes\n", doc.size());
    printf("scaling: 98 connections / 1 connection = %.2f\n", fetch[3] / fetch[0]);
    printf("load rate of one connection (one buffer re-parsed on one core): %.0f jobs/s; "
           "fetch at 98 connections / that = %.2f\n",
           load[0], fetch[3] / load[0]);
    // The same ratio with the two runs side by side, turn after turn: the
    // one-connection rate is one core's, and swings with that core's load.
    {
        const int kPairs = 5;
        std::vector<double> ratios;
        printf("fetch at 98 connections / load rate of one connection, run side by side:");
        for (int t = 0; t < kPairs; t++) {
            int f1 = 0, f2 = 0;
            double s1 = 0, s2 = 0;
            long l = run_jobs(1, true, fast.port(), doc, secs / kTurns, &f1, &s1);
            long f = run_jobs(98, false, fast.port(), doc, secs / kTurns, &f2, &s2);
            ok = ok && !f1 && !f2;
            ratios.push_back((f / s2) / (l / s1));
            printf(" %.2f", ratios.back());
        }
        std::sort(ratios.begin(), ratios.end());
        printf("; median %.2f\n", ratios[kPairs / 2]);
    }
    printf("parse-bound ceiling at 98 connections (load jobs): %.0f jobs/s\n", ceiling);
    printf("fetch at 98 connections / ceiling = %.2f; goal >= 0.80: %s\n", fetch[3] / ceiling,
           fetch[3] >= 0.8 * ceiling ? "met" : "MISSED");
    ok = ok && fetch[3] >= 0.8 * ceiling;

    vxxml_uninit();
    return ok ? 0 : 1;
}

// What a parse costs on this machine depending on where and when it runs,
// with libxml2 alone: its bare SAX pass (handlers that do nothing) over the
// values document that bench_xml_jobs fetches, no code of ours. Four ways:
//
//   loop     one thread parses back to back: the one-connection load rate
//            of bench_xml_jobs, one buffer on one core that never idles;
//   idle     the same thread sleeps 1 us before each parse, so its core
//            idles between parses as a worker's does while it waits;
//   turns    98 threads, each with its own copy of the document written just
//            before, take turns at one lock around the pass: 98 workers
//            parsing under one library-wide lock;
//   server   one thread parses, in order, the documents 98 other threads
//            have just written and wakes each writer when its one is done.
//
// The ways take turns (three rounds, medians), so a change of the machine's
// load meets all of them. Each line gives parses per second and its ratio to
// the loop's (for idle mostly its sleeps), the time inside the pass and its
// ratio to the loop's.
//
//   bench_xml_sax_turns [seconds per way and round]   (default 1)
#include <libxml/parser.h>
#include <pthread.h>
#include <semaphore.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <string>
#include <thread>
#include <vector>

#include "bench_documents.h"

namespace {

using Clock = std::chrono::steady_clock;
const int kThreads = 98;
const int kRounds = 3;

void no_start(void *, const xmlChar *, const xmlChar **) {}
void no_end(void *, const xmlChar *) {}
void no_chars(void *, const xmlChar *, int) {}

struct Result {
    double rate;      // parses per second
    double inside_us; // time inside the pass, per parse
};

// Counts parses and the time spent inside them, from any thread.
class Tally {
public:
    void parse(xmlSAXHandler *sax, char *text, int n) {
        auto t0 = Clock::now();
        xmlSAXUserParseMemory(sax, nullptr, text, n);
        long ns = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - t0).count();
        ns_.fetch_add(ns, std::memory_order_relaxed);
        parses_.fetch_add(1, std::memory_order_relaxed);
    }
    Result result(double secs) const {
        long n = parses_.load();
        return {n / secs, n ? ns_.load() / 1000.0 / (double)n : 0};
    }

private:
    std::atomic<long> parses_{0}, ns_{0};
};

xmlSAXHandler bare_handler() {
    xmlSAXHandler sax;
    memset(&sax, 0, sizeof sax);
    sax.startElement = no_start;
    sax.endElement = no_end;
    sax.characters = no_chars;
    return sax;
}

// One thread, back to back, or with a 1 us sleep before each parse.
Result one_thread(const std::string &doc, double secs, bool idle) {
    xmlSAXHandler sax = bare_handler();
    std::vector<char> text(doc.begin(), doc.end());
    Tally tally;
    auto t0 = Clock::now();
    auto end =
        t0 + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(secs));
    while (Clock::now() < end) {
        if (idle) {
            struct timespec pause = {0, 1000};
            nanosleep(&pause, nullptr);
        }
        memcpy(text.data(), doc.data(), doc.size());
        tally.parse(&sax, text.data(), (int)doc.size());
    }
    return tally.result(std::chrono::duration<double>(Clock::now() - t0).count());
}

// kThreads threads take turns at one lock around the pass.
Result turns(const std::string &doc, double secs) {
    pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
    std::atomic<bool> stop{false};
    Tally tally;
    std::vector<std::thread> threads;
    auto t0 = Clock::now();
    for (int i = 0; i < kThreads; i++)
        threads.emplace_back([&] {
            xmlSAXHandler sax = bare_handler();
            std::vector<char> text(doc.begin(), doc.end());
            while (!stop.load(std::memory_order_relaxed)) {
                memcpy(text.data(), doc.data(), doc.size());
                pthread_mutex_lock(&lock);
                tally.parse(&sax, text.data(), (int)doc.size());
                pthread_mutex_unlock(&lock);
            }
        });
    std::this_thread::sleep_for(std::chrono::duration<double>(secs));
    stop = true;
    double took = std::chrono::duration<double>(Clock::now() - t0).count();
    for (std::thread &t : threads) t.join();
    return tally.result(took);
}

// One thread parses the documents kThreads writers queue, in order.
Result server(const std::string &doc, double secs) {
    struct Request {
        char *text;
        int n;
        sem_t done;
    };
    pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
    pthread_cond_t queued = PTHREAD_COND_INITIALIZER;
    std::deque<Request *> queue;
    bool stop = false; // under lock
    Tally tally;
    auto t0 = Clock::now();
    std::thread parser([&] {
        xmlSAXHandler sax = bare_handler();
        for (;;) {
            pthread_mutex_lock(&lock);
            while (queue.empty() && !stop) pthread_cond_wait(&queued, &lock);
            if (queue.empty()) {
                pthread_mutex_unlock(&lock);
                return;
            }
            Request *r = queue.front();
            queue.pop_front();
            pthread_mutex_unlock(&lock);
            tally.parse(&sax, r->text, r->n);
            sem_post(&r->done);
        }
    });
    std::vector<std::thread> writers;
    for (int i = 0; i < kThreads; i++)
        writers.emplace_back([&] {
            std::vector<char> text(doc.begin(), doc.end());
            Request r{text.data(), (int)doc.size(), {}};
            sem_init(&r.done, 0, 0);
            for (;;) {
                memcpy(text.data(), doc.data(), doc.size());
                pthread_mutex_lock(&lock);
                bool over = stop;
                if (!over) queue.push_back(&r);
                pthread_cond_signal(&queued);
                pthread_mutex_unlock(&lock);
                if (over) break;
                while (sem_wait(&r.done) != 0) {
                }
            }
            sem_destroy(&r.done);
        });
    std::this_thread::sleep_for(std::chrono::duration<double>(secs));
    pthread_mutex_lock(&lock);
    stop = true;
    pthread_cond_broadcast(&queued);
    pthread_mutex_unlock(&lock);
    double took = std::chrono::duration<double>(Clock::now() - t0).count();
    // The parser drains what is queued, so every writer is woken.
    parser.join();
    for (std::thread &t : writers) t.join();
    return tally.result(took);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv) {
    double secs = argc > 1 ? atof(argv[1]) : 1.0;
    if (secs <= 0) secs = 1.0;
    xmlInitParser();
    const std::string doc = bench::values_document();
    const char *names[] = {"loop", "idle", "turns", "server"};
    std::vector<double> rate[4], inside[4], rate_x[4], inside_x[4];
    for (int round = 0; round < kRounds; round++) {
        Result r[4] = {one_thread(doc, secs, false), one_thread(doc, secs, true), turns(doc, secs),
                       server(doc, secs)};
        for (int w = 0; w < 4; w++) {
            rate[w].push_back(r[w].rate);
            inside[w].push_back(r[w].inside_us);
            rate_x[w].push_back(r[w].rate / r[0].rate);
            inside_x[w].push_back(r[w].inside_us / r[0].inside_us);
        }
    }
    printf("libxml2 bare SAX pass over a %zu-byte document, medians of %d rounds\n", doc.size(),
           kRounds);
    printf("%-8s %10s %8s %11s %8s\n", "way", "parses/s", "x loop", "us inside", "x loop");
    for (int w = 0; w < 4; w++)
        printf("%-8s %10.0f %8.2f %11.1f %8.2f\n", names[w], median(rate[w]), median(rate_x[w]),
               median(inside[w]), median(inside_x[w]));
    xmlCleanupParser();
    return 0;
}

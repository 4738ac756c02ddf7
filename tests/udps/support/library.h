// A started UDP library for the networked tests, with its callbacks recorded.
#ifndef TESTS_UDPS_LIBRARY_H
#define TESTS_UDPS_LIBRARY_H

#include "event_log.h"
#include "vxudps_internal.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace udpstest {

using Clock = std::chrono::steady_clock;

// One callback as it arrived.
struct Event {
    std::string kind; // "search_done", "setup_done", "search_failed", "setup_failed"
    void *ctx;
    std::string message; // sdk_desc of a failure
    Clock::time_point at;
};

class Events : public vxtest::EventLog<Event, &Event::kind> {
public:
    void add(const char *kind, void *ctx, const vx_error_t *e);
};

extern Events g_events;

// Installs the recording callbacks.
void install_callbacks();
// Waits until the worker of the last vxudps_init has ended after vxudps_uninit.
bool worker_ended(int timeout_ms);
// vxudps_uninit, then waits until the worker has ended.
bool stop_library(int timeout_ms = 15000);

// Fixture: the library started with recording callbacks for each test,
// inside the test network only.
class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs a search and waits for its outcome; false when none arrived.
    bool search(int names = 0, void *ctx = nullptr, int timeout_ms = 20000);
    std::vector<vxudps_record_t> records();
    vx_error_t error();
    // Worker state under the library lock.
    int worker_idle();
};

long long ms_between(Clock::time_point a, Clock::time_point b);

} // namespace udpstest

#endif

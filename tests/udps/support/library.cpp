// A started UDP library for the networked tests.
#include "library.h"

#include "poll_until.h"
#include "vxsim.h"

#include <thread>

namespace udpstest {

Events g_events;

void Events::add(const char *kind, void *ctx, const vx_error_t *e) {
    EventLog::add(Event{kind, ctx, e ? e->sdk_desc : "", Clock::now()});
}

namespace {

void on_search_done(void *ctx) {
    g_events.add("search_done", ctx, nullptr);
}
void on_setup_done(void *ctx) {
    g_events.add("setup_done", ctx, nullptr);
}
void on_search_failed(void *ctx, const vx_error_t *e) {
    g_events.add("search_failed", ctx, e);
}
void on_setup_failed(void *ctx, const vx_error_t *e) {
    g_events.add("setup_failed", ctx, e);
}

} // namespace

void install_callbacks() {
    vxudps_callback_t cb = {on_search_done, on_setup_done, on_search_failed, on_setup_failed};
    vxudps_callback(&cb);
}

bool worker_ended(int timeout_ms) {
    return vxtest::poll_until(
        [] {
            vxudps_lock();
            int live = vxudps_g.initialised;
            vxudps_unlock();
            return !live;
        },
        timeout_ms, 5);
}

bool stop_library(int timeout_ms) {
    vxudps_uninit();
    return worker_ended(timeout_ms);
}

void LibraryTest::SetUp() {
    ASSERT_TRUE(vxsim::in_test_network()) << vxsim::kNotInTestNetwork;
    g_events.clear();
    ASSERT_EQ(vxudps_init(), 0);
    install_callbacks();
}

void LibraryTest::TearDown() {
    EXPECT_TRUE(stop_library());
    g_events.clear();
}

bool LibraryTest::search(int names, void *ctx, int timeout_ms) {
    int done = g_events.count("search_done"), failed = g_events.count("search_failed");
    if (vxudps_search(names, ctx) != 0) return false;
    bool ended = vxtest::poll_until(
        [&] {
            return g_events.count("search_done") > done || g_events.count("search_failed") > failed;
        },
        timeout_ms, 5);
    return ended && vxtest::poll_until([] { return vxudps_search_finish() == 0; }, 1000);
}

std::vector<vxudps_record_t> LibraryTest::records() {
    std::vector<vxudps_record_t> out;
    vxudps_rewind();
    vxudps_record_t r;
    while (vxudps_record_copy(&r) == 0) out.push_back(r);
    return out;
}

vx_error_t LibraryTest::error() {
    vx_error_t e;
    vxudps_error(&e);
    return e;
}

int LibraryTest::worker_idle() {
    vxudps_lock();
    int idle = vxudps_g.worker_idle;
    vxudps_unlock();
    return idle;
}

long long ms_between(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(b - a).count();
}

} // namespace udpstest

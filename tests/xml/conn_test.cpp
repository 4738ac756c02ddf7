// Connections, workers, job flags, waits and the timer (no network: the
// jobs here are load jobs, which parse a caller's text).
#include <gtest/gtest.h>
#include <limits.h>
#include <string.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "poll_until.h"
#include "support/xml_fixtures.h"
#include "vxxml_conn.h"

using xmltest::kSetupXml;
using xmltest::kValuesXml;

namespace {

using Clock = std::chrono::steady_clock;

// These tests drive connections from several threads and check states, return codes and timing.
// Load jobs run on a connection's worker, which calls on_values or on_setup; these store what they
// saw in the Probe passed as context and wake the test blocked in wait_for. The XmlConn fixture
// starts and stops the library around each test, while the XmlLibrary tests do so themselves and
// must leave it stopped for the next one. Slot numbers are checked exactly in places, so those
// tests rely on a freshly started library and on the order of their opens.
int code_of(int id) {
    vx_error_t rec;
    vxxml_error(id, &rec);
    return rec.sdk_code;
}

double seconds_since(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

// What the callbacks of one connection saw.
struct Probe {
    // Guards the counters and the copied fields. The atomics are outside it because tests and
    // callbacks poll them without the lock, and hold_ms is set before the job that reads it is
    // queued.
    std::mutex m;
    std::condition_variable cv;
    // null_calls counts callbacks of both kinds that came without data, which is how a failed job
    // is delivered.
    int values_calls = 0, setup_calls = 0, null_calls = 0;
    int last_index = 0;
    void *last_ctx = nullptr;
    std::string device_name;
    int32_t time_last_read = 0;
    int hold_ms = 0; // values_read sleeps this long
    // Makes setup_read end its own connection from the worker thread.
    std::atomic<bool> close_in_setup{false};
    // setup_read waits until another thread has begun to close the
    // connection, then ends it from inside as well.
    std::atomic<bool> close_after_other{false};
    // Tells the test that the worker is inside the callback, so that a close started now is sure
    // to meet it there.
    std::atomic<bool> in_setup{false};
    // Set only if vxxml_close_for_callback comes back to its caller, so it has to stay false.
    std::atomic<bool> returned{false};
};

void on_values(int, void *ctx, int index, vxxml_values_t *v, vxxml_values_count_t *) {
    Probe *p = static_cast<Probe *>(ctx);
    // The sleep comes before the lock. Holding the mutex here would block a test that looks at the
    // probe, and the call is counted only when the hold is over.
    if (p->hold_ms) std::this_thread::sleep_for(std::chrono::milliseconds(p->hold_ms));
    std::lock_guard<std::mutex> l(p->m);
    p->values_calls++;
    p->last_index = index;
    p->last_ctx = ctx;
    if (v) {
        // The text is copied into the probe, so the test doesn't read the library's memory after
        // the callback has returned.
        p->device_name = v->Root_Agent_DeviceName;
        p->time_last_read = v->time_last_read;
    } else {
        p->null_calls++;
    }
    p->cv.notify_all();
}

void on_setup(int id, void *ctx, int, vxxml_setup_t *s, vxxml_setup_count_t *) {
    Probe *p = static_cast<Probe *>(ctx);
    if (p->close_after_other) {
        p->in_setup = true;
        // The state turns to free as soon as the other thread's vxxml_close has begun, long before
        // that close returns. The limit keeps the worker from hanging if no close comes.
        vxtest::poll_until([&] { return vxxml_state(id) == VXXML_STATE_FREE; }, 2500, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(50)); // the close now joins
        vxxml_close_for_callback(id);
        p->returned = true; // never reached
    }
    if (p->close_in_setup) {
        vxxml_close_for_callback(id);
        p->returned = true; // never reached
    }
    std::lock_guard<std::mutex> l(p->m);
    p->setup_calls++;
    if (!s) p->null_calls++;
    p->cv.notify_all();
}

vxxml_settings_t probe_settings() {
    vxxml_settings_t s;
    vxxml_clr_settings_struct(&s);
    s.callbacks.values_read = on_values;
    s.callbacks.setup_read = on_setup;
    return s;
}

class XmlConn : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(vxxml_init(), 0); }
    void TearDown() override {
        // Drops the start count, so that the stop below takes effect even if a test has called
        // vxxml_init more than once.
        vxxml_count_ref2zero();
        EXPECT_EQ(vxxml_uninit(), 0);
    }
    // Returns only when the worker has reported the open as finished. The probe must outlive every
    // callback: a local one is gone before TearDown stops the library, so no job may still be due
    // to call back then.
    int open_running(Probe *p = nullptr) {
        vxxml_settings_t s = probe_settings();
        int id = vxxml_open("127.0.0.1", 80, &s, p);
        EXPECT_GT(id, 0);
        EXPECT_EQ(vxxml_wait_finish(id, VXXML_FINISH_OPEN, 5), 0);
        return id;
    }
    static bool wait_for(Probe &p, int values_calls, int setup_calls, int ms = 5000) {
        std::unique_lock<std::mutex> l(p.m);
        // The condition uses >=, so callbacks that arrived before the wait began count too. Pass 0
        // for a kind that doesn't matter.
        return p.cv.wait_for(l, std::chrono::milliseconds(ms), [&] {
            return p.values_calls >= values_calls && p.setup_calls >= setup_calls;
        });
    }
};

TEST(XmlLibrary, StartAndStopAreCounted) {
    EXPECT_EQ(vxxml_uninit(), 0); // not started: nothing to do
    ASSERT_EQ(vxxml_init(), 0);
    // A second start returns -1 but is still counted. The count is now 2, so the first stop is
    // refused and lowers it to 1, and the second one really stops.
    EXPECT_EQ(vxxml_init(), -1);
    EXPECT_EQ(code_of(0), VXXML_E_MODULE_IN_USE);
    EXPECT_EQ(vxxml_uninit(), -1);
    EXPECT_EQ(code_of(0), VXXML_E_MODULE_IN_USE);
    int id = vxxml_open("10.0.0.1", 80, nullptr, nullptr);
    EXPECT_EQ(id, 1); // still running
    EXPECT_EQ(vxxml_uninit(), 0);
    EXPECT_EQ(vxxml_uninit(), 0);
    EXPECT_EQ(vxxml_state(id), VXXML_STATE_FREE); // the stop closed it

    ASSERT_EQ(vxxml_init(), 0);
    EXPECT_EQ(vxxml_init(), -1);
    EXPECT_EQ(vxxml_init(), -1);
    // Three starts would need two refused stops first; resetting the count lets the next stop
    // succeed directly.
    vxxml_count_ref2zero();
    EXPECT_EQ(vxxml_uninit(), 0);
    EXPECT_EQ(vxxml_open("10.0.0.1", 80, nullptr, nullptr), -1);
}

TEST(XmlLibrary, CallsBeforeStartAreRefused) {
    EXPECT_EQ(vxxml_open("10.0.0.1", 80, nullptr, nullptr), -1);
    EXPECT_EQ(code_of(0), VXXML_E_THREAD_NOT_RUN);
    EXPECT_EQ(vxxml_close(1), -1);
    EXPECT_EQ(code_of(1), VXXML_E_THREAD_NOT_RUN);
    EXPECT_EQ(vxxml_wait_finish(1, VXXML_FINISH_OPEN, 1), -1);
    EXPECT_EQ(code_of(1), VXXML_E_THREAD_NOT_RUN);
    EXPECT_EQ(vxxml_type_of(1), -1);
    // Id 1 is in range, so its refusals land in slot 1 even before the start. Id 100 has no slot
    // and is reported in slot 0.
    EXPECT_EQ(vxxml_close(100), -1);
    EXPECT_EQ(code_of(0), VXXML_E_ID_RANGE);
    EXPECT_EQ(vxxml_load_values(1, "<Root/>", 7), -1);
}

TEST_F(XmlConn, OpenRunsAndCloseFrees) {
    // 99 characters is the longest host accepted; the same name with one more is refused.
    std::string host(99, 'h');
    int a = vxxml_open(host.c_str(), 80, nullptr, nullptr);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(vxxml_open((host + "h").c_str(), 80, nullptr, nullptr), -1);
    EXPECT_EQ(code_of(0), VXXML_E_IP_NOT_VALID);
    int b = open_running();
    // The refused open in between used up no slot, so this one gets 2.
    EXPECT_EQ(b, 2);
    EXPECT_EQ(vxxml_wait_finish(a, VXXML_FINISH_OPEN, 5), 0);
    EXPECT_EQ(vxxml_type_of(a), 0);
    EXPECT_EQ(vxxml_finish(a, 0), 0);
    EXPECT_EQ(vxxml_finish(a, 2), -1); // values never requested
    EXPECT_EQ(code_of(0), VXXML_E_ACTION_NOT_FINISHED);
    EXPECT_EQ(vxxml_finish(a, 7), 0); // send starts finished
    EXPECT_EQ(vxxml_finish(a, 11), -1);
    EXPECT_EQ(code_of(0), VXXML_E_ACTION_NOT_VALID);
    EXPECT_EQ(vxxml_close(a), 0);
    EXPECT_EQ(vxxml_close(a), -1); // double close
    // A failed close records in the connection's own slot, while the finish queries above recorded
    // in slot 0.
    EXPECT_EQ(code_of(a), VXXML_E_THREAD_NOT_RUN);
    EXPECT_EQ(vxxml_type_of(a), -1);
    EXPECT_EQ(vxxml_close(50), -1); // never opened
    EXPECT_EQ(vxxml_close(0), -1);
    EXPECT_EQ(vxxml_type_of(0), -1);
    EXPECT_EQ(vxxml_state(0), 0); // the timer lives on
}

TEST_F(XmlConn, NinetyEightRunTheNinetyNinthNeverDoesTheHundredthIsRefused) {
    std::vector<int> ids;
    for (int i = 0; i < 98; i++) {
        int id = vxxml_open("10.0.0.1", 80, nullptr, nullptr);
        // Slot 0 is not handed out, so a fresh library gives 1 to 98 in order.
        ASSERT_EQ(id, i + 1);
        ids.push_back(id);
    }
    for (int id : ids) ASSERT_EQ(vxxml_wait_finish(id, VXXML_FINISH_OPEN, 5), 0);
    int last = vxxml_open("10.0.0.1", 80, nullptr, nullptr);
    EXPECT_EQ(last, 99);
    auto t0 = Clock::now();
    // The open got an id, but with 98 connections already running its worker doesn't get to run,
    // so the open flag never finishes and the wait uses up its limit.
    EXPECT_EQ(vxxml_wait_finish(last, VXXML_FINISH_OPEN, 2), -1);
    EXPECT_EQ(code_of(0), VXXML_E_TIMEOUT);
    EXPECT_GT(seconds_since(t0), 2.0);
    EXPECT_EQ(vxxml_open("10.0.0.1", 80, nullptr, nullptr), -1);
    EXPECT_EQ(code_of(0), VXXML_E_ID_IN_USE);
    EXPECT_EQ(vxxml_close(last), 0); // the slot that never ran is given back
    // This leaves 97 running, one below the 98 that can run at once.
    EXPECT_EQ(vxxml_close(5), 0);
    // The next open takes the slot the claim moved on to (99), and that one
    // runs now that slot 5 is free.
    int again = vxxml_open("10.0.0.1", 80, nullptr, nullptr);
    EXPECT_EQ(again, 99);
    EXPECT_EQ(vxxml_wait_finish(again, VXXML_FINISH_OPEN, 5), 0);
}

TEST_F(XmlConn, ConcurrentOpensGetDistinctIds) {
    std::vector<std::thread> threads;
    std::mutex m;
    std::vector<int> ids;
    for (int t = 0; t < 8; t++) {
        threads.emplace_back([&] {
            for (int i = 0; i < 6; i++) {
                int id = vxxml_open("10.0.0.2", 80, nullptr, nullptr);
                // The lock is taken after the open, so that the opens themselves really compete
                // and only the list is protected.
                std::lock_guard<std::mutex> l(m);
                ids.push_back(id);
            }
        });
    }
    for (auto &t : threads) t.join();
    std::set<int> distinct(ids.begin(), ids.end());
    EXPECT_EQ(distinct.size(), 48u);
    // Needed beside the size check: 47 good ids and one -1 would also make 48 distinct values.
    EXPECT_EQ(distinct.count(-1), 0u);
    for (int id : ids) EXPECT_EQ(vxxml_wait_finish(id, VXXML_FINISH_OPEN, 5), 0);
}

TEST_F(XmlConn, WaitTimeLimits) {
    int id = open_running();
    struct Limit {
        int seconds;
        double low, high;
    };
    // The values job is never requested, so both waits must time out. The upper bounds leave 2.5 s
    // of slack for coarse waiting and a loaded machine.
    for (Limit l : {Limit{0, 0.0, 2.5}, Limit{2, 2.0, 4.5}}) {
        auto t0 = Clock::now();
        EXPECT_EQ(vxxml_wait_finish(id, VXXML_FINISH_VALUES, l.seconds), -1);
        double took = seconds_since(t0);
        EXPECT_EQ(code_of(0), VXXML_E_TIMEOUT);
        EXPECT_GE(took, l.low) << l.seconds;
        EXPECT_LE(took, l.high) << l.seconds;
    }
    EXPECT_EQ(vxxml_wait_finish(id, 11, 1), -1);
    EXPECT_EQ(code_of(0), VXXML_E_ACTION_NOT_VALID);
    EXPECT_EQ(vxxml_wait_finish(id, VXXML_FINISH_SEND, 1), 0); // already finished
    // A finished job ends the wait at once, whatever the limit.
    for (int seconds : {INT_MAX, -5, INT_MIN})
        EXPECT_EQ(vxxml_wait_finish(id, VXXML_FINISH_SEND, seconds), 0) << seconds;
}

TEST_F(XmlConn, LoadJobsParseAndDeliverCopies) {
    Probe p;
    int id = open_running(&p);
    ASSERT_EQ(vxxml_load_values(id, kValuesXml, (int)strlen(kValuesXml)), 0);
    ASSERT_EQ(vxxml_wait_finish(id, VXXML_FINISH_LOAD_VALUES, 5), 0);
    // A load also finishes the ordinary values flag, so values accessors don't care which way the
    // document came.
    EXPECT_EQ(vxxml_finish(id, VXXML_FINISH_VALUES), 0);
    // Waiting on the probe also takes its mutex, so the reads below see what the worker wrote.
    ASSERT_TRUE(wait_for(p, 1, 0));
    EXPECT_EQ(p.device_name, "Lab & Store");
    EXPECT_EQ(p.last_index, -1);
    EXPECT_EQ(p.last_ctx, &p);
    EXPECT_GT(p.time_last_read, 0);
    EXPECT_EQ(code_of(id), 0); // the job's start reset the record
    EXPECT_STREQ(vxxml_values_cache[id]->Root_Agent_Model, "34");

    // A text that does not parse is a failed job: null data, 45.
    ASSERT_EQ(vxxml_load_setup(id, "", 0), 0);
    ASSERT_EQ(vxxml_wait_finish(id, VXXML_FINISH_LOAD_SETUP, 5), 0);
    ASSERT_TRUE(wait_for(p, 1, 1));
    // The values callback had data, so the one null call must be the setup one.
    EXPECT_EQ(p.null_calls, 1);
    EXPECT_EQ(code_of(id), VXXML_E_XML_NOT_VALID);
}

TEST_F(XmlConn, QueuedJobsAreNeverLost) {
    Probe p;
    int id = open_running(&p);
    const std::string setup = kSetupXml;
    for (int round = 1; round <= 20; round++) {
        // Both requests usually come before the worker wakes: the second
        // post finds a wake-up pending, and the job must still run.
        ASSERT_EQ(vxxml_load_values(id, kValuesXml, (int)strlen(kValuesXml)), 0);
        ASSERT_EQ(vxxml_load_setup(id, setup.c_str(), (int)setup.size()), 0);
        ASSERT_TRUE(wait_for(p, round, round)) << round;
        ASSERT_EQ(vxxml_wait_finish(id, VXXML_FINISH_LOAD_SETUP, 5), 0);
        ASSERT_EQ(vxxml_wait_finish(id, VXXML_FINISH_LOAD_VALUES, 5), 0);
    }
    // A job queued again while it runs runs again.
    p.hold_ms = 300;
    ASSERT_EQ(vxxml_load_values(id, kValuesXml, (int)strlen(kValuesXml)), 0);
    // The first job is now inside its 300 ms callback, so the next request arrives while the same
    // job is running.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_EQ(vxxml_load_values(id, kValuesXml, (int)strlen(kValuesXml)), 0);
    // The 20 rounds gave 20 calls of each kind, and the two requests just made must add two values
    // calls: 22 and 20.
    EXPECT_TRUE(wait_for(p, 22, 20));
    EXPECT_EQ(vxxml_wait_finish(id, VXXML_FINISH_LOAD_VALUES, 5), 0);
}

TEST_F(XmlConn, CloseEndsAWaitInProgress) {
    int id = open_running();
    // Starts at 0, the success value, so a waiter that never stored its result would fail the
    // check for -1.
    std::atomic<int> result{0};
    auto t0 = Clock::now();
    std::thread waiter([&] { result = vxxml_wait_finish(id, VXXML_FINISH_VALUES, 30); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(vxxml_close(id), 0);
    waiter.join();
    EXPECT_EQ(result, -1);
    // A wait cut short by a close gives the same code as one that ran out of time; the caller
    // can't tell them apart by it. Only the elapsed time, under 5 s of the 30 allowed, shows which
    // it was.
    EXPECT_EQ(code_of(0), VXXML_E_TIMEOUT);
    EXPECT_LT(seconds_since(t0), 5.0);
}

TEST_F(XmlConn, CloseRightAfterOpenEndsTheConnection) {
    for (int i = 0; i < 30; i++) {
        // The open isn't waited for, so the close may meet a worker that is still starting.
        int id = vxxml_open("10.0.0.3", 80, nullptr, nullptr);
        ASSERT_GT(id, 0);
        ASSERT_EQ(vxxml_close(id), 0) << i;
        EXPECT_EQ(vxxml_state(id), VXXML_STATE_FREE);
    }
    // Gives a late worker time to run, so that one marking its slot as in use after the close
    // would show up below.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    for (int id = 1; id < VXXML_ID_COUNT_MAX; id++) EXPECT_EQ(vxxml_state(id), 0) << id;
}

TEST_F(XmlConn, CloseFromACallbackEndsTheWorker) {
    Probe p;
    int id = open_running(&p);
    p.close_in_setup = true;
    ASSERT_EQ(vxxml_load_setup(id, kSetupXml, (int)strlen(kSetupXml)), 0);
    vxtest::poll_until([&] { return vxxml_state(id) == VXXML_STATE_FREE; }, 1000, 20);
    EXPECT_EQ(vxxml_state(id), VXXML_STATE_FREE);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(p.returned);
    // The slot's lock can still be taken after its connection has ended, and the cache pointer is
    // read under it.
    vxxml_lock(id);
    EXPECT_EQ(vxxml_setup_cache[id], nullptr);
    vxxml_unlock(id);
    // The callback has already closed the connection, so a close from outside finds nothing
    // running.
    EXPECT_EQ(vxxml_close(id), -1);
    EXPECT_TRUE(vxxml_slot_available(id));
}

TEST_F(XmlConn, CloseFromACallbackWhileAnotherThreadCloses) {
    Probe p;
    int id = open_running(&p);
    p.close_after_other = true;
    ASSERT_EQ(vxxml_load_setup(id, kSetupXml, (int)strlen(kSetupXml)), 0);
    vxtest::poll_until([&] { return p.in_setup.load(); }, 5000, 20);
    ASSERT_TRUE(p.in_setup);
    auto t0 = Clock::now();
    EXPECT_EQ(vxxml_close(id), 0);
    // Well under the 3 s a close waits for its worker: the callback sees the free state, sleeps 50
    // ms and ends, so the join should take only a fraction of a second.
    EXPECT_LT(seconds_since(t0), 2.5);
    EXPECT_FALSE(p.returned);
    EXPECT_EQ(vxxml_state(id), VXXML_STATE_FREE);
    EXPECT_TRUE(vxxml_slot_available(id));
    // A new probe has its close flags off, so the slot's next use runs as usual and shows that the
    // double close left nothing locked.
    Probe q;
    int again = open_running(&q);
    ASSERT_GT(again, 0);
    ASSERT_EQ(vxxml_load_values(again, kValuesXml, (int)strlen(kValuesXml)), 0);
    EXPECT_EQ(vxxml_wait_finish(again, VXXML_FINISH_LOAD_VALUES, 5), 0);
}

TEST_F(XmlConn, SlotBeingClosedIsNotHandedOut) {
    Probe p;
    p.hold_ms = 2000; // the worker of slot 1 is kept inside a callback
    int first = open_running(&p);
    ASSERT_EQ(first, 1);
    // Slots 1 to 96 are taken. Closing 50 and 60 leaves 94, so the four opens below make 98 and
    // can all run.
    for (int i = 2; i <= 96; i++) ASSERT_EQ(vxxml_open("10.0.0.1", 80, nullptr, nullptr), i);
    for (int i = 2; i <= 96; i++) ASSERT_EQ(vxxml_wait_finish(i, VXXML_FINISH_OPEN, 5), 0);
    ASSERT_EQ(vxxml_close(50), 0);
    ASSERT_EQ(vxxml_close(60), 0);
    ASSERT_EQ(vxxml_load_values(first, kValuesXml, (int)strlen(kValuesXml)), 0);
    // Lets the worker enter the callback, so that the close below has to wait for it.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // 1 is neither of the close's results, so finding it unchanged proves that the close hasn't
    // returned.
    std::atomic<int> close_rc{1};
    std::thread closer([&] { close_rc = vxxml_close(first); });
    vxtest::poll_until([&] { return vxxml_state(first) == VXXML_STATE_FREE; }, 500, 5);
    // Opens while that close still waits for its worker: after 97 to 99
    // the claim wraps to the lowest free slot, which must not be slot 1.
    std::vector<int> during;
    for (int i = 0; i < 4; i++) during.push_back(vxxml_open("10.0.0.1", 80, nullptr, nullptr));
    EXPECT_EQ(close_rc, 1) << "the close was still joining";
    closer.join();
    EXPECT_EQ(close_rc, 0);
    // The claim moves up through 97, 98 and 99, then wraps. Slot 1 looks free by its state but is
    // still being joined, so 50 is the lowest that may be given out.
    EXPECT_EQ(during, (std::vector<int>{97, 98, 99, 50}));
    for (int id : during) {
        EXPECT_NE(id, first);
        ASSERT_EQ(vxxml_wait_finish(id, VXXML_FINISH_OPEN, 5), 0) << id;
        ASSERT_EQ(vxxml_load_values(id, kValuesXml, (int)strlen(kValuesXml)), 0) << id;
        EXPECT_EQ(vxxml_wait_finish(id, VXXML_FINISH_LOAD_VALUES, 5), 0) << id;
    }
}

TEST_F(XmlConn, SlotOfAWorkerThatOutlivedItsCloseIsNotHandedOut) {
    Probe p;
    int id = open_running(&p);
    p.hold_ms = 4500; // the callback outlasts the close's 3 s
    ASSERT_EQ(vxxml_load_values(id, kValuesXml, (int)strlen(kValuesXml)), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // The callback ends about 4.5 s after the load. This close starts at about 0.2 s and gives up
    // at about 3.2 s, while the worker is still busy.
    auto t0 = Clock::now();
    EXPECT_EQ(vxxml_close(id), -1);
    EXPECT_EQ(code_of(id), VXXML_E_THREAD_NOT_EXIT);
    EXPECT_GE(seconds_since(t0), 2.9);
    EXPECT_FALSE(vxxml_slot_available(id));
    // Also keeps p alive until the worker has finished with it.
    ASSERT_TRUE(wait_for(p, 1, 0));
    vxtest::poll_until([&] { return vxxml_slot_available(id); }, 2000, 20);
    EXPECT_TRUE(vxxml_slot_available(id)); // reaped once the worker ended
    // The earlier close failed, yet it did end the connection: a retry doesn't succeed later but
    // reports that nothing is running.
    EXPECT_EQ(vxxml_close(id), -1);
    EXPECT_EQ(code_of(id), VXXML_E_THREAD_NOT_RUN);
}

} // namespace

// Requests from several threads at the same moment: searches against
// searches, and searches against setups. Of each kind at most one request
// is accepted, every refusal says why, every accepted request gets exactly
// one completion with its own context and a refused one none, and the
// library ends idle with nothing leaked. Run under ThreadSanitizer in CI.
#include "fault_resources.h"
#include "poll_until.h"
#include "support/library.h"

#include "vxsim.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace udpstest;
using namespace vxtest;

const int kThreads = 4;

struct Attempt {
    bool setup = false; // else a search
    int result = 1;
    std::string refusal;
    int ctx = 0; // its address is the request's context
};

class Storm : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        if (HasFatalFailure()) return;
        for (int i = 0; i < 3; i++) sim_.add_device();
        std::string err;
        ASSERT_TRUE(sim_.start(&err)) << err;
        ASSERT_TRUE(search());
        ASSERT_EQ(vxudps_count(), 3);
        device_ = records()[0];
        base_ = resources_now();
    }

    // Starts every attempt at once on threads of their own.
    void race(std::vector<Attempt> *attempts) {
        std::atomic<int> ready{0};
        std::atomic<bool> go{false};
        std::vector<std::thread> threads;
        for (Attempt &attempt : *attempts) {
            Attempt *a = &attempt;
            threads.emplace_back([this, a, &ready, &go] {
                ready++;
                while (!go) std::this_thread::yield();
                a->result =
                    a->setup ? vxudps_setup(&device_, 0, &a->ctx) : vxudps_search(0, &a->ctx);
                if (a->result != 0) a->refusal = error().sdk_desc;
            });
        }
        while (ready < (int)attempts->size()) std::this_thread::yield();
        go = true;
        for (std::thread &t : threads) t.join();
    }

    // Every accepted attempt completes once with its context; refused ones never.
    void expect_outcomes(const std::vector<Attempt> &attempts) {
        int searches = 0, setups = 0;
        for (const Attempt &a : attempts) {
            if (a.result != 0) {
                EXPECT_EQ(a.result, -1);
                // The record is shared: any refusal text may stand there.
                static const std::set<std::string> kRefusals = {
                    "Action not success", "Search already run", "Setup already run"};
                EXPECT_EQ(kRefusals.count(a.refusal), 1u) << a.refusal;
                continue;
            }
            (a.setup ? setups : searches)++;
            const char *done = a.setup ? "setup_done" : "search_done";
            EXPECT_TRUE(vxtest::poll_until(
                [&] {
                    for (const Event &e : g_events.all())
                        if (e.kind == done && e.ctx == &a.ctx) return true;
                    return false;
                },
                20000))
                << done;
        }
        EXPECT_LE(searches, 1);
        EXPECT_LE(setups, 1);
        EXPECT_GE(searches + setups, 1);
        ASSERT_TRUE(vxtest::poll_until([] { return vxudps_search_finish() == 0; }, 20000));
        ASSERT_TRUE(vxtest::poll_until([] { return vxudps_setup_finish() == 0; }, 20000));
        std::vector<Event> events = g_events.all();
        for (const Attempt &a : attempts) {
            int n = 0;
            for (const Event &e : events) n += e.ctx == &a.ctx;
            EXPECT_EQ(n, a.result == 0 ? 1 : 0) << (a.setup ? "setup" : "search");
        }
        EXPECT_EQ(g_events.count("search_failed") + g_events.count("setup_failed"), 0);
        g_events.clear();
    }

    vxsim::Simulator sim_;
    vxudps_record_t device_{};
    Resources base_;
};

TEST_F(Storm, SearchesFromSeveralThreads) {
    for (int round = 0; round < 3; round++) {
        SCOPED_TRACE(round);
        std::vector<Attempt> attempts(kThreads);
        race(&attempts);
        expect_outcomes(attempts);
        EXPECT_EQ(vxudps_count(), 3);
    }
    std::string left;
    EXPECT_TRUE(settle_to(base_, 5000, &left)) << left;
}

TEST_F(Storm, SearchesAndSetupsFromSeveralThreads) {
    // All setups first, then half and half.
    for (int round = 0; round < 2; round++) {
        SCOPED_TRACE(round);
        std::vector<Attempt> attempts(kThreads);
        for (int t = 0; t < kThreads; t++) attempts[t].setup = round == 0 || t % 2 == 1;
        race(&attempts);
        expect_outcomes(attempts);
    }
    ASSERT_TRUE(search());
    EXPECT_EQ(vxudps_count(), 3);
    for (int i = 0; i < 3; i++) {
        if (sim_.device(i).mac_text() != device_.mac) continue;
        EXPECT_GE(sim_.device(i).setups, 1);
        EXPECT_EQ(sim_.device(i).config.ip, device_.ip) << "the setup kept the device's values";
    }
    std::string left;
    EXPECT_TRUE(settle_to(base_, 5000, &left)) << left;
}

} // namespace

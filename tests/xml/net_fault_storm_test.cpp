// Connections opened and closed from several threads at once, closes while
// jobs are on the network, and a library stop with jobs in flight. Every
// open runs, every close returns 0 within its 3 seconds, no callback comes
// after a close, and in the end no socket or thread is left. Run under
// ThreadSanitizer in CI.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "fault_resources.h"
#include "support/xml_env.h"
#include "vxsim.h"

namespace {

using namespace std::chrono;
using xmltest::Recorder;

class Storm : public xmltest::LibTest {
protected:
    // Healthy devices, slow ones and ones that never answer.
    void SetUp() override {
        ASSERT_TRUE(vxsim::in_test_network()) << vxsim::kNotInTestNetwork;
        for (int i = 0; i < 9; i++) {
            int d = sim_.add_device();
            vxsim::Faults f;
            if (i % 3 == 1) f.http_delay_ms = 300;
            if (i % 3 == 2) f.stall_ms = -1;
            sim_.set_fault(d, f);
        }
        std::string err;
        ASSERT_TRUE(sim_.start(&err)) << err;
        before_init_ = vxtest::resources_now();
        xmltest::LibTest::SetUp();
        base_ = vxtest::resources_now();
    }

    void TearDown() override {
        xmltest::LibTest::TearDown();
        sim_.stop();
    }

    // A connection with its own recorder, which outlives the connection.
    int open(int device, Recorder **rec) {
        std::lock_guard<std::mutex> g(recs_mu_);
        recs_.emplace_back(new Recorder);
        *rec = recs_.back().get();
        vxxml_settings_t s;
        vxxml_clr_settings_struct(&s);
        s.callbacks = Recorder::table();
        return xmltest::open_running(sim_.device(device).config.ip.c_str(), 80, &s, *rec);
    }

    // Closes within the 3 seconds a close may take; false otherwise.
    static bool close_in_time(int id) {
        auto t0 = steady_clock::now();
        int rc = vxxml_close(id);
        return rc == 0 && steady_clock::now() - t0 < milliseconds(3500);
    }

    vxsim::Simulator sim_;
    vxtest::Resources before_init_, base_;
    std::mutex recs_mu_;
    std::deque<std::unique_ptr<Recorder>> recs_;
};

TEST_F(Storm, OpenJobCloseFromSeveralThreads) {
    const int kThreads = 6, kRounds = 12;
    std::atomic<int> opened{0}, queued{0}, closed{0}, finished{0}, late{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; t++) {
        threads.emplace_back([&, t] {
            for (int k = 0; k < kRounds; k++) {
                int device = (t + k) % 9;
                Recorder *rec = nullptr;
                int id = open(device, &rec);
                if (id <= 0) continue;
                opened++;
                if (vxxml_get_values(id) == 0) queued++;
                // Half the jobs are waited for, the others closed under way.
                bool wait = (t + k) % 2 == 0 && device % 3 != 2;
                if (wait && vxxml_wait_finish(id, VXXML_FINISH_VALUES, 15) == 0 &&
                    rec->wait_count("values", 1, 5000))
                    finished++;
                if (close_in_time(id)) closed++;
                size_t calls = rec->all().size();
                std::this_thread::sleep_for(milliseconds(20));
                if (rec->all().size() != calls) late++;
            }
        });
    }
    for (std::thread &t : threads) t.join();
    EXPECT_EQ(opened, kThreads * kRounds);
    EXPECT_EQ(queued, opened.load());
    EXPECT_EQ(closed, opened.load());
    EXPECT_GT(finished, 0);
    EXPECT_EQ(late, 0) << "callbacks after a close";
    std::string left;
    EXPECT_TRUE(vxtest::settle_to(base_, 5000, &left)) << left;

    // The library still serves a plain job.
    Recorder *rec = nullptr;
    int id = open(0, &rec);
    ASSERT_GT(id, 0);
    ASSERT_EQ(vxxml_get_values(id), 0);
    EXPECT_EQ(vxxml_wait_finish(id, VXXML_FINISH_VALUES, 15), 0);
    EXPECT_TRUE(rec->wait_count("values", 1, 5000));
    EXPECT_EQ(xmltest::code_of(id), 0);
    EXPECT_TRUE(close_in_time(id));
}

TEST_F(Storm, ClosesFromSeveralThreadsWhileJobsWaitOnTheNetwork) {
    const int kConnections = 16;
    std::vector<int> ids;
    std::vector<Recorder *> recs;
    for (int i = 0; i < kConnections; i++) {
        Recorder *rec = nullptr;
        int id = open(2 + 3 * (i % 3), &rec); // the stalling devices
        ASSERT_GT(id, 0);
        ASSERT_EQ(vxxml_get_values(id), 0);
        ids.push_back(id);
        recs.push_back(rec);
    }
    for (int d = 2; d < 9; d += 3) {
        int n = 0;
        for (int i = 0; i < kConnections; i++) n += 2 + 3 * (i % 3) == d;
        EXPECT_TRUE(sim_.wait_requests(d, n, 10000)) << "requests on the network";
    }
    std::atomic<int> closed{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; t++) {
        threads.emplace_back([&, t] {
            for (int i = t; i < kConnections; i += 4)
                if (close_in_time(ids[i])) closed++;
        });
    }
    for (std::thread &t : threads) t.join();
    EXPECT_EQ(closed, kConnections);
    std::this_thread::sleep_for(milliseconds(300));
    for (Recorder *rec : recs) EXPECT_EQ(rec->count("values"), 0) << "no callback after a close";
    std::string left;
    EXPECT_TRUE(vxtest::settle_to(base_, 5000, &left)) << left;
}

// More opens than slots, from several threads: 98 connections run, the one
// open past them gets an id whose worker never starts (its wait times out),
// every further open is refused with its code, and closing them all frees
// every slot for the next open.
TEST_F(Storm, MoreOpensThanSlotsFromSeveralThreads) {
    const int kThreads = 4, kEach = 30;
    std::mutex mu;
    std::vector<int> running, dead;
    int refused = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; t++) {
        threads.emplace_back([&, t] {
            for (int k = 0; k < kEach; k++) {
                vxxml_settings_t s;
                vxxml_clr_settings_struct(&s);
                int id = vxxml_open(sim_.device((t + k) % 9).config.ip.c_str(), 80, &s, nullptr);
                bool runs = id > 0 && vxxml_wait_finish(id, VXXML_FINISH_OPEN, 2) == 0;
                std::lock_guard<std::mutex> g(mu);
                if (id < 0)
                    refused++;
                else
                    (runs ? running : dead).push_back(id);
            }
        });
    }
    for (std::thread &t : threads) t.join();
    EXPECT_EQ(running.size(), 98u);
    EXPECT_EQ(dead.size(), 1u);
    EXPECT_EQ(running.size() + dead.size() + refused, (size_t)(kThreads * kEach));
    // Slot 0's record is shared by every thread's refusals and waits: its
    // code is read once they are over.
    EXPECT_EQ(vxxml_open(sim_.device(0).config.ip.c_str(), 80, nullptr, nullptr), -1);
    EXPECT_EQ(xmltest::code_of(0), VXXML_E_ID_IN_USE) << "ID already use";

    for (int id : running) EXPECT_TRUE(close_in_time(id)) << id;
    for (int id : dead) EXPECT_EQ(vxxml_close(id), 0) << id;
    std::string left;
    EXPECT_TRUE(vxtest::settle_to(base_, 5000, &left)) << left;

    Recorder *rec = nullptr;
    int id = open(0, &rec);
    ASSERT_GT(id, 0) << "a slot is free again";
    ASSERT_EQ(vxxml_get_values(id), 0);
    EXPECT_EQ(vxxml_wait_finish(id, VXXML_FINISH_VALUES, 15), 0);
    EXPECT_TRUE(close_in_time(id));
}

TEST_F(Storm, StopWithJobsInFlight) {
    for (int i = 0; i < 9; i++) {
        Recorder *rec = nullptr;
        int id = open(i, &rec);
        ASSERT_GT(id, 0);
        ASSERT_EQ(vxxml_get_values(id), 0);
    }
    auto t0 = steady_clock::now();
    EXPECT_EQ(vxxml_uninit(), 0);
    EXPECT_LT(steady_clock::now() - t0, seconds(10));
    std::string left;
    EXPECT_TRUE(vxtest::settle_to(before_init_, 5000, &left)) << left;

    // And it starts again as new.
    ASSERT_EQ(vxxml_init(), 0);
    Recorder *rec = nullptr;
    int id = open(0, &rec);
    EXPECT_EQ(id, 1) << "the first slot again";
    ASSERT_EQ(vxxml_get_values(id), 0);
    EXPECT_EQ(vxxml_wait_finish(id, VXXML_FINISH_VALUES, 15), 0);
    EXPECT_TRUE(rec->wait_count("values", 1, 5000));
}

} // namespace

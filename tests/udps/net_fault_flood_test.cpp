// A flood of bad datagrams while a search collects its answers: junk of any
// length, answers with a wrong check value, and answers forged with a right
// one. The search still lists every real device once, keeps its table
// bounded, and leaves the library ready for a clean search, with no socket
// or thread left behind.
#include "fault_resources.h"
#include "support/answers.h"
#include "support/library.h"

#include "vx_field_text.h"
#include "vxsim.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace udpstest;
using namespace vxtest;

// Sends bad datagrams to the library's port on the client's own loopback
// from a thread of its own until stopped.
class Flood {
public:
    struct Mix {
        int forged_macs = 0; // distinct MACs of forged answers (0: none forged)
        int pause_us = 500;  // between two datagrams
    };

    explicit Flood(const Mix &mix) : mix_(mix) {}
    ~Flood() { stop(); }

    void start() {
        fd_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(fd_, 0);
        thread_ = std::thread([this] { run(); });
    }
    void stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
    }
    int sent() const { return sent_; }
    static bool forged(const std::string &mac) { return mac.compare(0, 3, "0E:") == 0; }

private:
    void run() {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(9999);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        std::mt19937 rnd(12345);
        std::vector<uint8_t> p;
        while (!stop_) {
            int kind = (int)(rnd() % 10);
            if (kind < 6) { // junk, also longer than the 512 bytes read
                p.resize(1 + rnd() % 700);
                for (uint8_t &b : p) b = (uint8_t)rnd();
            } else if (kind < 8 || mix_.forged_macs == 0) { // a wrong check value
                p.resize(48 + rnd() % 64);
                for (uint8_t &b : p) b = (uint8_t)rnd();
            } else { // right check value, random content and options
                Answer a;
                unsigned m = rnd() % (unsigned)mix_.forged_macs;
                a.mac = {{0x0E, 0, 0, 0, (uint8_t)(m >> 8), (uint8_t)m}};
                a.type_byte = (uint8_t)rnd();
                a.options = (uint8_t)rnd();
                a.port = (uint16_t)rnd();
                size_t n = rnd() % 480;
                for (size_t i = 0; i < n; i++) a.tail.push_back((uint8_t)rnd());
                p = build(a);
            }
            sendto(fd_, p.data(), p.size(), 0, reinterpret_cast<sockaddr *>(&to), sizeof to);
            sent_++;
            std::this_thread::sleep_for(std::chrono::microseconds(mix_.pause_us));
        }
    }

    Mix mix_;
    int fd_ = -1;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<int> sent_{0};
};

bool terminated(const char *field, size_t size) {
    return memchr(field, 0, size) != nullptr;
}

void expect_sound_record(const vxudps_record_t &r) {
    EXPECT_TRUE(terminated(r.name, sizeof r.name) && terminated(r.model, sizeof r.model) &&
                terminated(r.ip, sizeof r.ip) && terminated(r.mac, sizeof r.mac) &&
                terminated(r.firmware, sizeof r.firmware))
        << "record " << vx_field_text(r.mac);
}

class FloodedSearch : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        if (HasFatalFailure()) return;
        // Real devices answer over the first second, some of them after
        // junk of their own, while the flood runs.
        for (int i = 0; i < 5; i++) {
            int d = sim_.add_device();
            vxsim::Faults f;
            f.delay_ms = 250 * i;
            f.flood = i % 2 ? 40 : 0;
            sim_.set_fault(d, f);
        }
        std::string err;
        ASSERT_TRUE(sim_.start(&err)) << err;
        base_ = resources_now();
    }

    // Runs a search while a flood of this mix goes on for flood_ms.
    void flooded_search(const Flood::Mix &mix, int flood_ms) {
        Flood flood(mix);
        int done = g_events.count("search_done");
        ASSERT_EQ(vxudps_search(0, nullptr), 0);
        flood.start();
        std::this_thread::sleep_for(std::chrono::milliseconds(flood_ms));
        flood.stop();
        EXPECT_GT(flood.sent(), 100);
        ASSERT_TRUE(g_events.wait_count("search_done", done + 1, 30000));
        EXPECT_EQ(g_events.count("search_failed"), 0);
    }

    // A clean search afterwards lists the real devices and nothing else.
    void expect_clean_search() {
        ASSERT_TRUE(search());
        std::vector<vxudps_record_t> r = records();
        ASSERT_EQ(r.size(), 5u);
        std::set<std::string> macs;
        for (const vxudps_record_t &x : r) macs.insert(x.mac);
        for (int i = 0; i < 5; i++) EXPECT_EQ(macs.count(sim_.device(i).mac_text()), 1u) << i;
        std::string left;
        EXPECT_TRUE(settle_to(base_, 5000, &left)) << left;
    }

    vxsim::Simulator sim_;
    Resources base_;
};

TEST_F(FloodedSearch, EveryRealDeviceIsListedOnceAndForgeriesStayBounded) {
    Flood::Mix mix;
    mix.forged_macs = 20;
    flooded_search(mix, 2000);

    std::vector<vxudps_record_t> r = records();
    EXPECT_LE(r.size(), 25u);
    std::map<std::string, int> seen;
    for (const vxudps_record_t &x : r) {
        expect_sound_record(x);
        seen[x.mac]++;
    }
    for (const auto &m : seen) {
        EXPECT_EQ(m.second, 1) << m.first << " listed twice";
        bool real = false;
        for (int i = 0; i < 5; i++) real |= m.first == sim_.device(i).mac_text();
        EXPECT_TRUE(real || Flood::forged(m.first)) << m.first;
    }
    for (int i = 0; i < 5; i++) {
        ASSERT_EQ(seen.count(sim_.device(i).mac_text()), 1u) << "device " << i << " lost";
        for (const vxudps_record_t &x : r) {
            if (x.mac == sim_.device(i).mac_text()) {
                EXPECT_STREQ(x.ip, sim_.device(i).config.ip.c_str());
            }
        }
    }
    // Lost datagrams leave their message; nothing else may stand there.
    const std::string msg = error().sdk_desc;
    EXPECT_TRUE(msg.empty() || msg == "Recv failed") << msg;

    expect_clean_search();
}

TEST_F(FloodedSearch, ForgedCrowdFillsTheTableAndNoMore) {
    Flood::Mix mix;
    mix.forged_macs = 400;
    mix.pause_us = 200;
    flooded_search(mix, 3000);

    std::vector<vxudps_record_t> r = records();
    ASSERT_EQ(r.size(), 100u);
    std::set<std::string> macs;
    for (const vxudps_record_t &x : r) {
        expect_sound_record(x);
        macs.insert(x.mac);
    }
    EXPECT_EQ(macs.size(), 100u);
    EXPECT_STREQ(error().sdk_desc, "Count modules >= MAX_MODULES");

    expect_clean_search();
}

} // namespace

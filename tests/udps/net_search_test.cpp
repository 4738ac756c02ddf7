// Searches against simulated devices: decoding, dropped answers, refusals,
// the request flags around the worker's wake-up, callbacks and keys.
#include "poll_until.h"
#include "support/library.h"

#include "vxsim.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

namespace {

using namespace udpstest;

// Runs the library's search against simulated devices and compares its records, errors and events
// with what each device was set up to send. A test adds its devices, starts the simulator, asks
// for a search and waits on the shared event log g_events, which the library's callbacks fill.
// Device indexes follow the order of add_device, and the records are expected in that same order.
// Tests that need a request to stay pending hold the library lock, because the worker cannot take
// it up until the lock is released.
class Search : public LibraryTest {};

vxsim::DeviceConfig plain(uint8_t type, const char *name) {
    vxsim::DeviceConfig c;
    c.type_code = type;
    c.name = name;
    return c;
}

TEST_F(Search, PlainAndExtendedDevicesInArrivalOrder) {
    vxsim::Simulator sim;
    vxsim::DeviceConfig a = plain(3, "A");
    a.http_port = 8080;
    a.options = vxsim::kOptDhcpSupport | vxsim::kOptDhcp | vxsim::kOptTea;
    a.fw_major = 4;
    a.fw_minor = 11;
    a.fw_patch = 9;
    sim.add_device(a);
    sim.add_device(plain(2, "B"));
    sim.add_device(plain(20, "C"));
    vxsim::DeviceConfig x;
    x.type_code = 31;
    x.name = "Extended one";
    x.model = "Tessit X";
    x.type_number = 0x0113;
    x.ext_flags = 0x0A; // capability bits 1 and 3
    x.cap_word5 = 5;
    x.cap_word6 = 6;
    x.cap_word7 = 7;
    sim.add_device(x);
    std::string err;
    ASSERT_TRUE(sim.start(&err)) << err;

    ASSERT_TRUE(search());
    ASSERT_EQ(vxudps_count(), 4);
    std::vector<vxudps_record_t> r = records();
    ASSERT_EQ(r.size(), 4u);
    for (int i = 0; i < 4; i++) {
        // One index serves both records and devices, so the loop checks the arrival order as well
        // as the fields.
        vxsim::DeviceState st = sim.device(i);
        EXPECT_EQ(r[i].mac, st.mac_text()) << i;
        EXPECT_EQ(r[i].ip, st.config.ip) << i;
        EXPECT_EQ(r[i].mask, st.config.mask) << i;
        EXPECT_EQ(r[i].gateway, st.config.gateway) << i;
        EXPECT_EQ(r[i].port, st.config.http_port) << i;
    }
    EXPECT_STREQ(r[0].firmware, "4.11.9");
    EXPECT_STREQ(r[0].model, "Velmora");
    EXPECT_EQ(r[0].dhcp_enable, 1);
    EXPECT_EQ(r[0].tea_enable, 1);
    // Type 3 is not extended, so word 5 is not sent by the device: it defaults to the HTTP port,
    // here 8080.
    EXPECT_EQ(r[0].cap_word5, 8080);
    EXPECT_STREQ(r[0].name, ""); // names not asked for
    EXPECT_STREQ(r[1].model, "Korvane model 7420");
    EXPECT_STREQ(r[2].model, "Cabrix4");
    EXPECT_EQ(r[2].has_name, 0);

    // The announced type number replaces the type code 31, and the announced model replaces the
    // default text.
    EXPECT_EQ(r[3].dev_type_num, 0x0113);
    EXPECT_STREQ(r[3].model, "Tessit X");
    // An extended device puts its name in the answer, so it is filled in even though this search
    // did not ask for names.
    EXPECT_STREQ(r[3].name, "Extended one");
    EXPECT_EQ(r[3].has_name, 1);
    EXPECT_EQ(r[3].cap_bit1, 1);
    EXPECT_EQ(r[3].cap_bit3, 1);
    // 0x0A is binary 1010: bits 1 and 3 are set, bit 2 between them is not.
    EXPECT_EQ(r[3].cap_bit2, 0);
    EXPECT_EQ(r[3].cap_word5, 5);
    EXPECT_EQ(r[3].cap_word6, 6);
    EXPECT_EQ(r[3].cap_word7, 7);

    // Handed out in order, by address and by copy, and again after a rewind.
    vxudps_rewind();
    vxudps_record_t *p = nullptr;
    for (int i = 0; i < 4; i++) {
        ASSERT_EQ(vxudps_record(&p), 0);
        // The whole record is compared, so the bytes behind each text's terminator have to match
        // too.
        EXPECT_EQ(memcmp(p, &r[i], sizeof *p), 0);
    }
    EXPECT_EQ(vxudps_record(&p), -1);
    vxudps_record_t c;
    // Both ways of reading share one position: after four reads by address the copying call is at
    // the end as well.
    EXPECT_EQ(vxudps_record_copy(&c), -1);
    vxudps_rewind();
    ASSERT_EQ(vxudps_record_copy(&c), 0);
    EXPECT_EQ(memcmp(&c, &r[0], sizeof c), 0);

    // The search request as the devices received it: one 48-byte datagram.
    int requests = 0;
    for (const vxsim::Datagram &d : sim.datagrams()) {
        // The size is tested first, so memcmp never reads past the end of a shorter datagram.
        if (d.bytes.size() == 48 && memcmp(d.bytes.data(), vxudps_search_request, 48) == 0) {
            requests++;
            EXPECT_EQ(d.from_port, 9999);
            EXPECT_EQ(d.from, vxsim::client_address());
        }
    }
    EXPECT_EQ(requests, 1);
}

TEST_F(Search, BadShortLongAndDuplicateAnswersAreDropped) {
    vxsim::Simulator sim;
    vxsim::Faults bad, shorter, longer, dup, flood;
    bad.bad_check = true;
    // One byte less than the 48-byte fixed part of an answer.
    shorter.short_len = 47;
    longer.long_len = 600;
    dup.duplicates = 3;
    flood.flood = 30;
    const vxsim::Faults faults[] = {bad, shorter, longer, dup, flood, vxsim::Faults()};
    // The devices take indexes 0 to 5 in the order of the array, so 0 to 2 must vanish and 3 to 5
    // must each give one record.
    for (const vxsim::Faults &f : faults) sim.set_fault(sim.add_device(), f);
    // An extended device whose answer is padded to exactly 512 bytes is kept.
    vxsim::DeviceConfig full;
    full.type_code = 31;
    int fi = sim.add_device(full);
    vxsim::Faults pad;
    pad.long_len = 512;
    sim.set_fault(fi, pad);
    std::string err;
    ASSERT_TRUE(sim.start(&err)) << err;

    ASSERT_TRUE(search());
    std::vector<vxudps_record_t> r = records();
    // Seven devices answer: three are dropped, and the repeated answers of devices 3 and 4 add no
    // further records, which leaves devices 3, 4, 5 and fi.
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].mac, sim.device(3).mac_text());
    EXPECT_EQ(r[0].echo_bytes[0], sim.device(3).config.echo_bytes[0]); // the first answer
    EXPECT_EQ(r[1].mac, sim.device(4).mac_text());
    EXPECT_EQ(r[2].mac, sim.device(5).mac_text());
    EXPECT_EQ(r[3].mac, sim.device(fi).mac_text());
    EXPECT_STREQ(r[3].name, sim.device(fi).config.name.c_str());
}

TEST_F(Search, OverlongAnswerIsAFailedReceive) {
    vxsim::Simulator sim;
    vxsim::Faults longer;
    // One byte over the 512 that the test above shows to be accepted.
    longer.long_len = 513;
    sim.set_fault(sim.add_device(), longer);
    std::string err;
    ASSERT_TRUE(sim.start(&err)) << err;
    ASSERT_TRUE(search());
    EXPECT_EQ(vxudps_count(), 0);
    EXPECT_EQ(g_events.count("search_failed"), 0); // the search still succeeds
    // The receive error can still be read after the search has ended without a search_failed
    // event.
    vx_error_t e = error();
    EXPECT_STREQ(e.sdk_desc, "Recv failed");
    EXPECT_EQ(e.sys_code, EMSGSIZE);
}

TEST_F(Search, NoDeviceEndsAfterOneQuietSecond) {
    vxsim::Simulator sim;
    std::string err;
    ASSERT_TRUE(sim.start(&err)) << err;
    // Only the address is used, as a value to recognise in the callback, so it needs no initial
    // value.
    int ctx;
    Clock::time_point t0 = Clock::now();
    ASSERT_EQ(vxudps_search(0, &ctx), 0);
    ASSERT_TRUE(g_events.wait_count("search_done", 1, 5000));
    Event e = g_events.all().back();
    EXPECT_EQ(e.ctx, &ctx);
    long long took = ms_between(t0, e.at);
    // The lower bound leaves 10 ms for timer rounding; the upper one would catch a second quiet
    // period of one second. The time is the one stored with the event, so a late wake-up of this
    // thread does not count.
    EXPECT_GE(took, 990);
    EXPECT_LT(took, 1500);
    EXPECT_EQ(vxudps_count(), 0);
    vxudps_record_t *p;
    EXPECT_EQ(vxudps_record(&p), -1);
}

// The test thread holds the (re-entrant) library lock: the worker cannot
// take up a request meanwhile, which makes each refusal certain.
TEST_F(Search, RefusalsWhilePendingAndWhileRunning) {
    vxsim::Simulator sim;
    sim.add_device();
    std::string err;
    ASSERT_TRUE(sim.start(&err)) << err;
    ASSERT_TRUE(search());
    vxudps_record_t dev;
    vxudps_rewind();
    ASSERT_EQ(vxudps_record_copy(&dev), 0);

    int first, second;
    vxudps_lock();
    ASSERT_EQ(vxudps_search(0, &first), 0);
    // Different arguments from the first call, so that the checks below can tell whether the
    // refused request left a trace.
    EXPECT_EQ(vxudps_search(1, &second), -1);
    vx_error_t e = error();
    EXPECT_STREQ(e.sdk_desc, "Search already run");
    EXPECT_EQ(e.sys_code, 0);
    EXPECT_STREQ(e.sys_desc, "");
    EXPECT_EQ(vxudps_search_finish(), -1);
    EXPECT_EQ(vxudps_count(), 0); // records are gone once a search is accepted
    vxudps_unlock();

    // Waits until the worker has really started. From here on the refusal has another text:
    // "Action not success" while running, "Search already run" while pending.
    ASSERT_TRUE(vxtest::poll_until([&] { return worker_idle() == 0; }, 2000));
    EXPECT_EQ(vxudps_search(1, &second), -1);
    EXPECT_STREQ(error().sdk_desc, "Action not success");
    EXPECT_EQ(vxudps_setup(&dev, 1, &second), -1);
    EXPECT_STREQ(error().sdk_desc, "Action not success");
    vxudps_lock();
    EXPECT_EQ(vxudps_g.search_ctx, &first); // a refusal changes nothing
    EXPECT_EQ(vxudps_g.search_names, 0);
    EXPECT_EQ(vxudps_g.setup_requested, 0);
    vxudps_unlock();
    // The count is two because the search at the top of the test has already logged one
    // search_done.
    ASSERT_TRUE(g_events.wait_count("search_done", 2, 5000));
    EXPECT_EQ(g_events.all().back().ctx, &first);

    // Setup pending: a second setup is refused with its own text.
    vxudps_lock();
    ASSERT_EQ(vxudps_setup(&dev, 0, nullptr), 0);
    EXPECT_EQ(vxudps_setup(&dev, 0, nullptr), -1);
    EXPECT_STREQ(error().sdk_desc, "Setup already run");
    EXPECT_EQ(vxudps_setup_finish(), -1);
    // Taken off again so that this test does not wait for the setup.
    vxudps_g.setup_requested = 0;
    // Must be done before the lock is released, since the worker could otherwise take up the setup
    // first.
    vxudps_g.setup_finished = 1;
    vxudps_unlock();
}

// A search accepted before the new worker ran its first step must stay
// unfinished until it is served.
TEST_F(Search, RequestRightAfterInitIsNotReportedFinished) {
    // The fixture's library is already running; it is stopped so that init below starts a fresh
    // worker.
    ASSERT_TRUE(stop_library());
    vxsim::Simulator sim;
    sim.add_device();
    std::string err;
    ASSERT_TRUE(sim.start(&err)) << err;
    // Taken before init, so that the new worker cannot run its first step until the search has
    // been accepted.
    vxudps_lock();
    ASSERT_EQ(vxudps_init(), 0);
    // Installed while the lock is still held, so the callback is in place before the search can be
    // served.
    install_callbacks();
    ASSERT_EQ(vxudps_search(0, nullptr), 0);
    vxudps_unlock();
    // Poll from the moment the worker may run until the callback arrives.
    while (g_events.count("search_done") == 0) {
        // Read before the event count: if the flag says finished at this moment, the callback must
        // already have been logged.
        int finished = vxudps_search_finish() == 0;
        if (finished) {
            // The flag may be seen only together with, or after, the callback.
            EXPECT_EQ(g_events.count("search_done"), 1) << "finished before it was served";
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_TRUE(g_events.wait_count("search_done", 1, 5000));
    EXPECT_EQ(vxudps_count(), 1);
}

// A caller that sees the search finished may start the next one at once.
TEST_F(Search, NextRequestRightAfterFinishIsAccepted) {
    vxsim::Simulator sim;
    std::string err;
    ASSERT_TRUE(sim.start(&err)) << err;
    for (int round = 0; round < 3; round++) {
        ASSERT_EQ(vxudps_search(0, nullptr), 0) << round;
        // Polls in very short steps, so that the next request lands as close as possible behind
        // the change of the flag.
        while (vxudps_search_finish() != 0)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        ASSERT_EQ(vxudps_search(0, nullptr), 0) << "round " << round << ": " << error().sdk_desc;
        // Each round runs two searches, so the totals to wait for are 2, 4 and 6.
        ASSERT_TRUE(g_events.wait_count("search_done", 2 * round + 2, 5000));
        // The event can be logged before the search counts as finished, and the next round may
        // start only after the latter.
        while (vxudps_search_finish() != 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

TEST_F(Search, ClearedContextReachesTheCallbackAsNull) {
    vxsim::Simulator sim;
    std::string err;
    ASSERT_TRUE(sim.start(&err)) << err;
    int ctx;
    // Without the lock the worker could pick up the context before it is cleared.
    vxudps_lock();
    ASSERT_EQ(vxudps_search(0, &ctx), 0);
    EXPECT_EQ(vxudps_clr_ptr(&ctx), 0);
    vxudps_unlock();
    ASSERT_TRUE(g_events.wait_count("search_done", 1, 5000));
    EXPECT_EQ(g_events.all().back().ctx, nullptr);
}

// A request made inside a callback is refused: the worker is still busy.
int g_inner_result = 0;
std::string g_inner_message;
// Tries to start a search from within the callback and keeps the outcome for the test. The event
// is added last, because the test reads both globals as soon as it sees that event.
void search_done_that_searches(void *) {
    g_inner_result = vxudps_search(0, nullptr);
    vx_error_t e;
    vxudps_error(&e);
    g_inner_message = e.sdk_desc;
    g_events.add("search_done", nullptr, nullptr);
}

TEST_F(Search, RequestInsideACallbackIsRefused) {
    vxsim::Simulator sim;
    std::string err;
    ASSERT_TRUE(sim.start(&err)) << err;
    // Replaces the fixture's callbacks, which is why the function above has to log search_done
    // itself.
    vxudps_callback_t cb = {search_done_that_searches, nullptr, nullptr, nullptr};
    vxudps_callback(&cb);
    ASSERT_EQ(vxudps_search(0, nullptr), 0);
    ASSERT_TRUE(g_events.wait_count("search_done", 1, 5000));
    EXPECT_EQ(g_inner_result, -1);
    EXPECT_EQ(g_inner_message, "Action not success");
}

TEST_F(Search, AnswersAreCheckedWithTheSearchKeyInForce) {
    vxsim::Simulator sim;
    int i = sim.add_device();
    const vxsim::Key other = {{1, 2, 3, 4}, vxsim::kDelta};
    std::string err;
    ASSERT_TRUE(sim.start(&err)) << err;
    // The device now signs its answers with a key the library does not know, so they arrive but
    // fail the check.
    sim.set_keys(i, other, vxsim::kNoSetupKey);
    ASSERT_TRUE(search());
    EXPECT_EQ(vxudps_count(), 0);
    // The same four words as in the device's key; the next search accepts its answer.
    vxudps_set_tea_keys(1, 2, 3, 4);
    ASSERT_TRUE(search());
    EXPECT_EQ(vxudps_count(), 1);
}

TEST(Resolve, NamesInTheTestNetwork) {
    ASSERT_TRUE(vxsim::in_test_network()) << vxsim::kNotInTestNetwork;
    char out[16];
    ASSERT_EQ(vx_resolve_host(out, "localhost"), 0);
    // Any address starting with 127. will do; rfind with position 0 matches at the start only.
    EXPECT_EQ(std::string(out).rfind("127.", 0), 0u) << out;
    // Nine letters and the terminator. A failed lookup must leave the caller's buffer as it was;
    // the .invalid domain is reserved and never resolves.
    memcpy(out, "unchanged", 10);
    EXPECT_EQ(vx_resolve_host(out, "no-such-device.invalid"), -1);
    EXPECT_STREQ(out, "unchanged");
}

} // namespace

// Exported functions that need no network: start-up, refusals, null
// pointers, the error record and its print, callbacks and keys.
// No search or setup is accepted here, so no packet is ever sent.
#include "support/library.h"
#include "vxudps_internal.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

namespace {

vx_error_t last_error() {
    vx_error_t e;
    memset(&e, 0x55, sizeof e);
    EXPECT_EQ(vxudps_error(&e), 0);
    return e;
}

void expect_refusal(const char *message) {
    vx_error_t e = last_error();
    EXPECT_STREQ(e.sdk_desc, message);
    EXPECT_EQ(e.sys_code, 0);
    EXPECT_STREQ(e.sys_desc, "");
    EXPECT_EQ(e.sdk_code, 0);
}

void cb_search(void *) {}
void cb_fail(void *, const vx_error_t *) {}

// Runs first in this program: the library has never been started.
TEST(Api, RequestsBeforeInitAreRefused) {
    EXPECT_EQ(vxudps_search(0, nullptr), -1);
    expect_refusal("Action not success");
    vxudps_record_t r;
    memset(&r, 0, sizeof r);
    EXPECT_EQ(vxudps_setup(&r, 0, nullptr), -1);
    expect_refusal("Action not success");
    EXPECT_EQ(vxudps_search_finish(), 0);
    EXPECT_EQ(vxudps_setup_finish(), 0);
    EXPECT_EQ(vxudps_count(), 0);
    vxudps_record_t *p = nullptr;
    EXPECT_EQ(vxudps_record(&p), -1);
    EXPECT_EQ(vxudps_record_copy(&r), -1);
    EXPECT_EQ(vxudps_uninit(), 0); // nothing to stop
}

TEST(Api, NullPointersAreRefused) {
    EXPECT_EQ(vxudps_setup(nullptr, 1, nullptr), -1);
    expect_refusal("Assert: Pointer is NULL");
    EXPECT_EQ(vxudps_record(nullptr), -1);
    EXPECT_EQ(vxudps_record_copy(nullptr), -1);
    EXPECT_EQ(vxudps_error(nullptr), -1);
    EXPECT_EQ(vxudps_clr_callback_struct(nullptr), -1);
    expect_refusal("Assert: Pointer is NULL");
    EXPECT_EQ(vxudps_callback(nullptr), 0); // null clears the callbacks
}

TEST(Api, InitTwiceRefusesAndClearsCallbacks) {
    ASSERT_EQ(vxudps_init(), 0);
    vxudps_callback_t cb = {cb_search, cb_search, cb_fail, cb_fail};
    EXPECT_EQ(vxudps_callback(&cb), 0);
    EXPECT_EQ(vxudps_init(), -1);
    expect_refusal("Init already run");
    vxudps_lock();
    vxudps_callback_t now = vxudps_g.cb;
    vxudps_unlock();
    EXPECT_EQ(now.search_done, nullptr);
    EXPECT_EQ(now.setup_failed, nullptr);

    // Stopped, the library refuses requests while the worker ends and after.
    EXPECT_EQ(vxudps_uninit(), 0);
    EXPECT_EQ(vxudps_search(0, nullptr), -1);
    expect_refusal("Action not success");
    ASSERT_TRUE(udpstest::worker_ended(2000));
    EXPECT_EQ(vxudps_search(0, nullptr), -1);
    expect_refusal("Action not success");
}

// Start and stop again and again: each new worker must run (not see the
// stop meant for its predecessor), and each must end after its uninit.
TEST(Api, InitAfterUninitStartsALiveWorker) {
    for (int round = 0; round < 20; round++) {
        ASSERT_EQ(vxudps_init(), 0) << round;
        // A live worker keeps running: it has not taken an old stop.
        std::this_thread::sleep_for(std::chrono::milliseconds(round % 3 == 0 ? 20 : 0));
        vxudps_lock();
        int live = vxudps_g.initialised;
        vxudps_unlock();
        EXPECT_EQ(live, 1) << round;
        EXPECT_EQ(vxudps_uninit(), 0);
        ASSERT_TRUE(udpstest::worker_ended(2000)) << round;
    }
}

TEST(Api, ErrorPrintFormat) {
    ASSERT_EQ(vxudps_init(), 0);
    EXPECT_EQ(vxudps_init(), -1);
    testing::internal::CaptureStdout();
    vxudps_error_print();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Init already run (0): \n");

    vxudps_set_error_code("Bind socket failed", EADDRINUSE);
    vx_error_t e = last_error();
    EXPECT_EQ(e.sys_code, EADDRINUSE);
    EXPECT_STREQ(e.sys_desc, strerror(EADDRINUSE));
    testing::internal::CaptureStdout();
    vxudps_error_print();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string("Bind socket failed (") +
                                                          std::to_string(EADDRINUSE) +
                                                          "): " + strerror(EADDRINUSE) + "\n");
    vxudps_uninit();
    ASSERT_TRUE(udpstest::worker_ended(2000));
}

TEST(Api, MessagesCutTo103Characters) {
    // Every text field keeps its terminator.
    std::string longmsg(300, 'm');
    vxudps_set_refusal(longmsg.c_str());
    vx_error_t e = last_error();
    EXPECT_EQ(strlen(e.sdk_desc), 103u);
}

TEST(Api, ClearCallbackStructAndContexts) {
    vxudps_callback_t cb = {cb_search, cb_search, cb_fail, cb_fail};
    EXPECT_EQ(vxudps_clr_callback_struct(&cb), 0);
    EXPECT_EQ(cb.search_done, nullptr);
    EXPECT_EQ(cb.setup_done, nullptr);
    EXPECT_EQ(cb.search_failed, nullptr);
    EXPECT_EQ(cb.setup_failed, nullptr);

    int a, b;
    vxudps_lock();
    vxudps_g.search_ctx = &a;
    vxudps_g.setup_ctx = &b;
    vxudps_unlock();
    EXPECT_EQ(vxudps_clr_ptr(&b), 0);
    vxudps_lock();
    EXPECT_EQ(vxudps_g.search_ctx, &a);
    EXPECT_EQ(vxudps_g.setup_ctx, nullptr);
    vxudps_unlock();
    EXPECT_EQ(vxudps_clr_ptr(&a), 0);
    vxudps_lock();
    EXPECT_EQ(vxudps_g.search_ctx, nullptr);
    vxudps_unlock();
}

TEST(Api, KeySetters) {
    vxudps_set_setup_tea_keys(1, 2, 3, 4);
    vxudps_set_tea_keys(5, 6, 7, 8);
    vxudps_lock();
    vxudps_tea_key_t setup = vxudps_g.setup_key, search = vxudps_g.search_key;
    vxudps_unlock();
    EXPECT_EQ(setup.k[0], 1u);
    EXPECT_EQ(setup.k[3], 4u);
    EXPECT_EQ(setup.delta, 0x9E3779B9u);
    EXPECT_EQ(search.k[1], 6u);

    // A search key set before init does not last: the worker's start loads
    // the built-in words. The setup key stays.
    ASSERT_EQ(vxudps_init(), 0);
    vxudps_lock();
    search = vxudps_g.search_key;
    setup = vxudps_g.setup_key;
    vxudps_unlock();
    EXPECT_EQ(memcmp(&search, &vxudps_default_search_key, sizeof search), 0);
    EXPECT_EQ(setup.k[2], 3u);
    vxudps_set_tea_keys(9, 9, 9, 9); // after init it holds, the delta stays
    vxudps_lock();
    search = vxudps_g.search_key;
    vxudps_unlock();
    EXPECT_EQ(search.k[0], 9u);
    EXPECT_EQ(search.delta, 0x9E3779B9u);
    vxudps_uninit();
    ASSERT_TRUE(udpstest::worker_ended(2000));
    vxudps_set_setup_tea_keys(0, 0, 0, 0);
}

} // namespace

// Closing a connection by its generation: a close retried after it timed
// out must not end the connection that a later open got on the same slot.
#include <gtest/gtest.h>
#include <string.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "poll_until.h"
#include "support/xml_fixtures.h"
#include "vxxml_conn.h"
#include "vxxml_layer.h"

namespace {

std::atomic<bool> g_hold{false};
std::atomic<int> g_calls{0};

// Keeps the worker inside the callback while g_hold is set.
void held_values(int, void *, int, vxxml_values_t *, vxxml_values_count_t *) {
    ++g_calls;
    while (g_hold) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

class XmlConnGeneration : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(vxxml_init(), 0); }
    void TearDown() override {
        g_hold = false;
        vxxml_count_ref2zero();
        EXPECT_EQ(vxxml_uninit(), 0);
    }
    static int open_running(const vxxml_settings_t *s) {
        int id = vxxml_open("127.0.0.1", 80, s, nullptr);
        EXPECT_GT(id, 0);
        EXPECT_EQ(vxxml_wait_finish(id, VXXML_FINISH_OPEN, 5), 0);
        return id;
    }
};

TEST_F(XmlConnGeneration, NamesOneOpenOfTheSlot) {
    EXPECT_EQ(vxxml_generation(0), 0);
    EXPECT_EQ(vxxml_generation(VXXML_ID_COUNT_MAX), 0);
    int a = open_running(nullptr);
    int first = vxxml_generation(a);
    EXPECT_NE(first, 0);
    // A wrong generation changes nothing; the right one closes.
    EXPECT_EQ(vxxml_close_generation(a, first + 1), 1);
    EXPECT_EQ(vxxml_type_of(a), 0);
    EXPECT_EQ(vxxml_close_generation(a, first), 0);
    EXPECT_EQ(vxxml_type_of(a), -1);
    // Closed and not opened again: as vxxml_close, "Thread not run".
    EXPECT_EQ(vxxml_close_generation(a, first), -1);
    int b = open_running(nullptr);
    EXPECT_NE(vxxml_generation(b), first);
    EXPECT_EQ(vxxml_close(b), 0);
}

TEST_F(XmlConnGeneration, RetryAfterATimedOutCloseSparesTheSlotsNextOpen) {
    vxxml_settings_t s;
    vxxml_clr_settings_struct(&s);
    s.callbacks.values_read = held_values;
    int id = open_running(&s);
    int generation = vxxml_generation(id);
    g_hold = true;
    ASSERT_EQ(vxxml_load_values(id, xmltest::kValuesXml, (int)strlen(xmltest::kValuesXml)), 0);
    ASSERT_TRUE(vxtest::poll_until([] { return g_calls == 1; }, 2500, 5));
    EXPECT_EQ(vxxml_close_generation(id, generation), -1) << "the worker outlives the 3 s";
    g_hold = false;
    // Once that worker has ended, the slot is reaped and handed out again.
    std::vector<int> others;
    int again = -1;
    for (int i = 0; i < 200 && again == -1; i++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        int o = vxxml_open("127.0.0.1", 80, nullptr, nullptr);
        ASSERT_GT(o, 0) << i;
        ASSERT_EQ(vxxml_wait_finish(o, VXXML_FINISH_OPEN, 5), 0);
        if (o == id)
            again = o;
        else
            others.push_back(o);
        if (others.size() > 90) { // keep slots free for the claim to come round
            for (int x : others) EXPECT_EQ(vxxml_close(x), 0);
            others.clear();
        }
    }
    ASSERT_EQ(again, id);
    // The old connection's retry finds another open there and leaves it.
    EXPECT_EQ(vxxml_close_generation(id, generation), 1);
    EXPECT_EQ(vxxml_type_of(id), 0);
    EXPECT_EQ(vxxml_load_values(id, xmltest::kValuesXml, (int)strlen(xmltest::kValuesXml)), 0);
    EXPECT_EQ(vxxml_wait_finish(id, VXXML_FINISH_LOAD_VALUES, 5), 0);
    for (int x : others) EXPECT_EQ(vxxml_close(x), 0);
    EXPECT_EQ(vxxml_close(id), 0);
}

} // namespace

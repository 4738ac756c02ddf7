// The search key setting: four hexadecimal words, else the built-in key.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "vxudps_internal.h"

namespace {

struct KeyCase {
    const char *text;
    bool valid;
    uint32_t words[4];
};

TEST(SearchKeySetting, ParsesFourWordsAndRejectsAnythingElse) {
    const KeyCase cases[] = {
        {"1,2,3,4", true, {1, 2, 3, 4}},
        {"0x5658A1C3,2e4d7b19,C0DE5EED,71f3094b",
         true,
         {0x5658A1C3u, 0x2E4D7B19u, 0xC0DE5EEDu, 0x71F3094Bu}},
        {"FFFFFFFF,0,0,0", true, {0xFFFFFFFFu, 0, 0, 0}},
        {"100000000,0,0,0", false, {}},
        {"1,2,3", false, {}},
        {"1,2,3,4,5", false, {}},
        {"1,2,3,4 ", false, {}},
        {" 1,2,3,4", false, {}},
        {"-1,2,3,4", false, {}},
        {"1,,3,4", false, {}},
        {"g,2,3,4", false, {}},
        {"", false, {}},
    };
    for (const KeyCase &c : cases) {
        uint32_t w[4] = {9, 9, 9, 9};
        int rc = vxudps_parse_key_words(c.text, w);
        EXPECT_EQ(rc == 0, c.valid) << c.text;
        if (c.valid) {
            for (int i = 0; i < 4; i++) EXPECT_EQ(w[i], c.words[i]) << c.text << " word " << i;
        }
    }
}

TEST(SearchKeySetting, TheSettingReplacesTheWordsAndKeepsTheDelta) {
    vxudps_tea_key_t key;
    unsetenv("VXUDPS_SEARCH_KEY");
    vxudps_load_search_key(&key);
    EXPECT_EQ(memcmp(&key, &vxudps_default_search_key, sizeof key), 0);

    setenv("VXUDPS_SEARCH_KEY", "1,2,3,4", 1);
    vxudps_load_search_key(&key);
    EXPECT_EQ(key.k[0], 1u);
    EXPECT_EQ(key.k[3], 4u);
    EXPECT_EQ(key.delta, vxudps_default_search_key.delta);

    // A damaged setting does not leave the library without a key.
    setenv("VXUDPS_SEARCH_KEY", "not a key", 1);
    vxudps_load_search_key(&key);
    EXPECT_EQ(memcmp(&key, &vxudps_default_search_key, sizeof key), 0);
    unsetenv("VXUDPS_SEARCH_KEY");
}

} // namespace

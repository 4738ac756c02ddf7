#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "xmlread_decode.h"

namespace {

struct UnitCase {
    const char *text;
    uint8_t code;
};

class DecodeUnitsTest : public ::testing::TestWithParam<UnitCase> {};

TEST_P(DecodeUnitsTest, MapsWholeTextExactly) {
    uint8_t code = 0xEE;
    vxlapi::DecodeUnits(GetParam().text, code);
    EXPECT_EQ(GetParam().code, code) << "text \"" << GetParam().text << "\"";
}

INSTANTIATE_TEST_SUITE_P(Codes, DecodeUnitsTest,
                         ::testing::Values(UnitCase{"C", 0}, UnitCase{"%RH", 3}, UnitCase{"V", 4},
                                           UnitCase{"mA", 5}, UnitCase{"s", 6}, UnitCase{"DP C", 9},
                                           UnitCase{"kPa", 10},
                                           // Case, blanks and unknown units all give 8.
                                           UnitCase{"c", 8}, UnitCase{"C ", 8}, UnitCase{" C", 8},
                                           UnitCase{"F", 8}, UnitCase{"K", 8}, UnitCase{"", 8},
                                           UnitCase{"MA", 8}, UnitCase{"kpa", 8},
                                           UnitCase{"DPC", 8}, UnitCase{"%rh", 8}));

TEST(DecodeUnits, NeverGivesTheUnusedCodes) {
    // Every text of up to two printable characters, and every known unit
    // with a character more: only the seven texts of the table give a code
    // other than 8, and no text gives 1, 2 or 7.
    const std::set<std::string> known = {"C", "%RH", "V", "mA", "s", "DP C", "kPa"};
    std::vector<std::string> texts = {""};
    for (char a = ' '; a <= '~'; ++a) {
        texts.push_back(std::string(1, a));
        for (char b = ' '; b <= '~'; ++b) texts.push_back(std::string{a, b});
    }
    for (const std::string &k : known)
        for (char a = ' '; a <= '~'; ++a) texts.push_back(k + a);
    for (const std::string &t : texts) {
        uint8_t code = 0xEE;
        vxlapi::DecodeUnits(t.c_str(), code);
        if (known.count(t) == 0) {
            EXPECT_EQ(8, code) << "text \"" << t << "\"";
        }
        EXPECT_TRUE(code != 1 && code != 2 && code != 7) << "text \"" << t << "\"";
    }
    // A null text counts as unknown.
    uint8_t code = 0;
    vxlapi::DecodeUnits(nullptr, code);
    EXPECT_EQ(8, code);
}

struct AlarmCase {
    uint8_t family;
    const char *text;
    uint8_t code;
};

class DecodeAlarmActionTest : public ::testing::TestWithParam<AlarmCase> {};

TEST_P(DecodeAlarmActionTest, DependsOnFamilyAndText) {
    uint8_t code = 0xEE;
    vxlapi::DecodeAlarmAction(GetParam().family, GetParam().text, code);
    EXPECT_EQ(GetParam().code, code)
        << "family " << int(GetParam().family) << " text \"" << GetParam().text << "\"";
}

INSTANTIATE_TEST_SUITE_P(Codes, DecodeAlarmActionTest,
                         ::testing::Values(AlarmCase{0, "0", 0}, AlarmCase{0, "1", 1},
                                           AlarmCase{0, "2", 2}, AlarmCase{0, "3", 3},
                                           AlarmCase{0, "4", 4}, AlarmCase{0, " 1", 4},
                                           AlarmCase{0, "01", 4}, AlarmCase{0, "1 ", 4},
                                           AlarmCase{0, "", 4}, AlarmCase{1, "3", 4},
                                           AlarmCase{1, "0", 4}, AlarmCase{2, "1", 4},
                                           AlarmCase{3, "2", 4}, AlarmCase{7, "0", 4}));

TEST(DecodeAlarmAction, NullTextIsOther) {
    uint8_t code = 0;
    vxlapi::DecodeAlarmAction(0, nullptr, code);
    EXPECT_EQ(4, code);
}

} // namespace

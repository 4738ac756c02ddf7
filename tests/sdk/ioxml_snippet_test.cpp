#include <gtest/gtest.h>

#include <stdio.h>

#include <string>

#include "ioxml_snippet.h"
#include "support/ioxml_locale.h"

namespace {

TEST(IoXmlSnippet, OutputSendsEveryIdAsOutput) {
    std::string s;
    ASSERT_EQ(0, vxlapi::IoXmlOutputSnippet(151, 1, s));
    EXPECT_EQ("<Root><BinaryOutSet><Entry><ID>151</ID><Value>1</Value></Entry></BinaryOutSet>"
              "</Root>",
              s);
    ASSERT_EQ(0, vxlapi::IoXmlOutputSnippet(3, 0, s));
    EXPECT_EQ("<Root><BinaryOutSet><Entry><ID>3</ID><Value>0</Value></Entry></BinaryOutSet>"
              "</Root>",
              s);
    // Negative numbers are written as their 32-bit unsigned values.
    ASSERT_EQ(0, vxlapi::IoXmlOutputSnippet(-1, -2, s));
    EXPECT_EQ("<Root><BinaryOutSet><Entry><ID>4294967295</ID><Value>4294967294</Value></Entry>"
              "</BinaryOutSet></Root>",
              s);
}

struct LimitsCase {
    int id;
    float min, max;
    const char *text;
};

class IoXmlLimitsSnippetTest : public ::testing::TestWithParam<LimitsCase> {};

TEST_P(IoXmlLimitsSnippetTest, Text) {
    std::string s;
    ASSERT_EQ(0,
              vxlapi::IoXmlSensorLimitsSnippet(GetParam().id, GetParam().min, GetParam().max, s));
    EXPECT_EQ(GetParam().text, s);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IoXmlLimitsSnippetTest,
    ::testing::Values(
        LimitsCase{65, -5, 40,
                   "<Root><TempRangeSet><Entry><Idx>1</Idx><ID>65</ID><Min>-5.0</Min><Max>40.0"
                   "</Max></Entry></TempRangeSet></Root>"},
        LimitsCase{66, 0.25f, 99.96f,
                   "<Root><SenSet><Entry><ID>66</ID><Min>0.2</Min><Max>100.0</Max></Entry>"
                   "</SenSet></Root>"},
        LimitsCase{1, -0.04f, 1e20f,
                   "<Root><SenSet><Entry><ID>1</ID><Min>-0.0</Min><Max>100000002004087734272.0"
                   "</Max></Entry></SenSet></Root>"}));

struct NameCase {
    int id;
    const char *group;
};

class IoXmlNameSnippetTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(IoXmlNameSnippetTest, PicksGroupById) {
    std::string s;
    ASSERT_EQ(0, vxlapi::IoXmlNameSnippet(GetParam().id, "Door", s));
    std::string group = GetParam().group;
    std::string idx = GetParam().id == 65 ? "<Idx>1</Idx>" : "";
    std::string want = "<Root><" + group + "><Entry>" + idx + "<ID>" +
                       std::to_string(GetParam().id) + "</ID><Name>Door</Name></Entry></" + group +
                       "></Root>";
    EXPECT_EQ(want, s);
}

INSTANTIATE_TEST_SUITE_P(Groups, IoXmlNameSnippetTest,
                         ::testing::Values(NameCase{0, "SenSet"}, NameCase{1, "BinaryInSet"},
                                           NameCase{64, "BinaryInSet"},
                                           NameCase{65, "TempRangeSet"}, NameCase{66, "SenSet"},
                                           NameCase{150, "SenSet"}, NameCase{151, "BinaryOutSet"},
                                           NameCase{214, "BinaryOutSet"}, NameCase{215, "SenSet"}));

TEST(IoXmlSnippet, NameIsWrittenAsCharacterData) {
    std::string s;
    ASSERT_EQ(0, vxlapi::IoXmlNameSnippet(2, "a<b>&c\"'", s));
    EXPECT_EQ("<Root><BinaryInSet><Entry><ID>2</ID><Name>a&lt;b&gt;&amp;c\"'</Name></Entry>"
              "</BinaryInSet></Root>",
              s);
}

TEST(IoXmlSnippet, LongNameIsWrittenWhole) {
    std::string name(5000, 'x');
    std::string s;
    ASSERT_EQ(0, vxlapi::IoXmlNameSnippet(300, name, s));
    EXPECT_NE(std::string::npos, s.find("<Name>" + name + "</Name>"));
}

TEST(IoXmlSnippet, CalibrationTexts) {
    std::string s;
    ASSERT_EQ(0, vxlapi::IoXmlCalibrationSnippet(65, 1.5f, s));
    EXPECT_EQ("<Root><TempRangeSet><Entry><Idx>1</Idx><ID>65</ID><Calib>1.5</Calib></Entry>"
              "</TempRangeSet></Root>",
              s);
    ASSERT_EQ(0, vxlapi::IoXmlCalibrationSnippet(7, -0.75f, s));
    EXPECT_EQ("<Root><SenSet><Entry><ID>7</ID><Calib>-0.8</Calib></Entry></SenSet></Root>", s);
}

TEST(IoXmlSnippet, NumbersIgnoreTheProcessLocale) {
    // A locale with a decimal comma must not reach the device's XML.
    sdktest::CommaLocale comma;
    if (!comma.Active()) GTEST_SKIP() << "no locale with a decimal comma can be had";
    char probe[32];
    snprintf(probe, sizeof probe, "%.1f", 2.5);
    ASSERT_STREQ("2,5", probe) << "the locale is not in force";
    std::string s;
    ASSERT_EQ(0, vxlapi::IoXmlCalibrationSnippet(7, 2.5f, s));
    EXPECT_EQ("<Root><SenSet><Entry><ID>7</ID><Calib>2.5</Calib></Entry></SenSet></Root>", s);
    ASSERT_EQ(0, vxlapi::IoXmlSensorLimitsSnippet(1234567, 1234567.25f, -0.5f, s));
    EXPECT_EQ("<Root><SenSet><Entry><ID>1234567</ID><Min>1234567.2</Min><Max>-0.5</Max></Entry>"
              "</SenSet></Root>",
              s);
}

TEST(IoXmlSnippet, NotANumberAndInfinity) {
    std::string s;
    vxlapi::IoXmlAppendOneDecimal(s, __builtin_nanf(""));
    s.push_back('|');
    vxlapi::IoXmlAppendOneDecimal(s, __builtin_inff());
    s.push_back('|');
    vxlapi::IoXmlAppendOneDecimal(s, -__builtin_inff());
    EXPECT_EQ("nan|inf|-inf", s);
}

} // namespace

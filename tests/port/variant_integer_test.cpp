// VariantChangeType into the integer types: exact from every integer type
// and from decimal text at each type's edges, DISP_E_OVERFLOW outside the
// target's range with the destination untouched.
#include <inttypes.h>
#include <stdio.h>
#include <stdlib.h>

#include "support/com_fixture.h"

using porttest::Str;

namespace {

// Min is signed and Max unsigned, so that one row type can hold both INT64_MIN and UINT64_MAX.
struct IntType {
    VARTYPE Vt;
    const char *Name;
    int64_t Min; // 0 for the unsigned ones
    uint64_t Max;
};

// Each row serves as a source and as a target. VT_INT and VT_UINT have the same 32-bit ranges as
// VT_I4 and VT_UI4 but are types of their own.
const IntType Types[] = {
    {VT_I1, "I1", INT8_MIN, INT8_MAX},   {VT_UI1, "UI1", 0, UINT8_MAX},
    {VT_I2, "I2", INT16_MIN, INT16_MAX}, {VT_UI2, "UI2", 0, UINT16_MAX},
    {VT_I4, "I4", INT32_MIN, INT32_MAX}, {VT_INT, "INT", INT32_MIN, INT32_MAX},
    {VT_UI4, "UI4", 0, UINT32_MAX},      {VT_UINT, "UINT", 0, UINT32_MAX},
    {VT_I8, "I8", INT64_MIN, INT64_MAX}, {VT_UI8, "UI8", 0, UINT64_MAX},
};

// Every type's edges and their neighbours, and the values a double does
// not hold (2^53 + 1 and beyond), as decimal texts.
const char *const Values[] = {
    "-9223372036854775808",
    "-9223372036854775807",
    "-2147483649",
    "-2147483648",
    "-32769",
    "-32768",
    "-129",
    "-128",
    "-1",
    "0",
    "1",
    "127",
    "128",
    "255",
    "256",
    "32767",
    "32768",
    "65535",
    "65536",
    "2147483647",
    "2147483648",
    "4294967295",
    "4294967296",
    "9007199254740993",
    "9223372036854775807",
    "9223372036854775808",
    "18446744073709551615",
};

// Decides from the text alone what a conversion should do, without the code under test. A negative
// value can only be below Min, and any other value only above Max, so one comparison is enough.
// For I1, "-129" fails against -128 and "128" fails against 127. Parsing the two signs separately
// keeps 18446744073709551615, which no signed type holds, exact.
bool InRange(const char *text, const IntType &t) {
    if (text[0] == '-') return strtoll(text, nullptr, 10) >= t.Min;
    return strtoull(text, nullptr, 10) <= t.Max;
}

// A variant of the type holding the value (which fits it).
VARIANT Holding(const IntType &t, const char *text) {
    // The text is parsed both ways, and the type picks the result. A text above INT64_MAX makes
    // strtoll stop at that limit, but only the signed types read s, and the value must already fit
    // the type.
    long long s = strtoll(text, nullptr, 10);
    unsigned long long u = strtoull(text, nullptr, 10);
    VARIANT v;
    VariantInit(&v);
    v.vt = t.Vt;
    switch (t.Vt) {
    case VT_I1:
        v.cVal = (CHAR)s;
        break;
    case VT_UI1:
        v.bVal = (BYTE)u;
        break;
    case VT_I2:
        v.iVal = (SHORT)s;
        break;
    case VT_UI2:
        v.uiVal = (USHORT)u;
        break;
    case VT_I4:
    case VT_INT:
        v.lVal = (LONG)s;
        break;
    case VT_UI4:
    case VT_UINT:
        v.ulVal = (ULONG)u;
        break;
    case VT_I8:
        v.llVal = s;
        break;
    // VT_UI8 is the one type of the table left for this branch.
    default:
        v.ullVal = u;
        break;
    }
    return v;
}

// The value of an integer variant as decimal text.
std::string Text(const VARIANT &v) {
    char buf[32];
    switch (v.vt) {
    case VT_I1:
        snprintf(buf, sizeof buf, "%d", v.cVal);
        break;
    case VT_UI1:
        snprintf(buf, sizeof buf, "%u", v.bVal);
        break;
    case VT_I2:
        snprintf(buf, sizeof buf, "%d", v.iVal);
        break;
    case VT_UI2:
        snprintf(buf, sizeof buf, "%u", v.uiVal);
        break;
    case VT_I4:
    case VT_INT:
        // LONG has 32 bits here whatever the width of long, so the format is the fixed-width one.
        snprintf(buf, sizeof buf, "%" PRId32, v.lVal);
        break;
    case VT_UI4:
    case VT_UINT:
        snprintf(buf, sizeof buf, "%" PRIu32, v.ulVal);
        break;
    case VT_I8:
        snprintf(buf, sizeof buf, "%" PRId64, (int64_t)v.llVal);
        break;
    case VT_UI8:
        snprintf(buf, sizeof buf, "%" PRIu64, (uint64_t)v.ullVal);
        break;
    default:
        snprintf(buf, sizeof buf, "vt%u", v.vt);
        break;
    }
    return buf;
}

// The converted value as text, or "OVERFLOW" with the destination checked
// to be as it was.
std::string Convert(const VARIANT &src, VARTYPE vt) {
    VARIANT out;
    VariantInit(&out);
    // The destination starts as a known I4, so a write to its type or its value during an overflow
    // shows up in the returned text.
    out.vt = VT_I4;
    out.lVal = 4711;
    HRESULT hr = VariantChangeType(&out, &src, 0, vt);
    if (hr == DISP_E_OVERFLOW)
        return out.vt == VT_I4 && out.lVal == 4711 ? "OVERFLOW" : "OVERFLOW, destination changed";
    if (FAILED(hr)) return "failed";
    // Text formats by the type it finds in the variant, so a result of the wrong type is caught
    // here, before its digits could match by chance.
    if (out.vt != vt) return "wrong type";
    return Text(out);
}

TEST(VariantIntegerTest, EveryIntegerTypeToEveryOtherAtTheEdges) {
    int checked = 0;
    for (const IntType &from : Types)
        for (const char *value : Values) {
            if (!InRange(value, from)) continue;
            VARIANT src = Holding(from, value);
            for (const IntType &to : Types) {
                // Integers convert exactly, so the expected text is the input itself or an
                // overflow. For example, 255 held in a UI1 becomes "255" as I2 but "OVERFLOW" as
                // I1.
                std::string want = InRange(value, to) ? value : "OVERFLOW";
                EXPECT_EQ(Convert(src, to.Vt), want)
                    << from.Name << " " << value << " to " << to.Name;
                ++checked;
            }
        }
    // 133 pairs of source type and value are in range, and each goes to 10 targets, which makes
    // 1330 checks. The lower bound makes the test fail if a change to the tables or to InRange
    // skips a large part of them.
    EXPECT_GT(checked, 1000);
}

TEST(VariantIntegerTest, DecimalTextToEveryIntegerTypeAtTheEdges) {
    for (const char *value : Values) {
        // One string variant serves all ten targets. Convert does not clear its source, so the
        // string is freed after the inner loop.
        VARIANT src = Str(value);
        for (const IntType &to : Types) {
            std::string want = InRange(value, to) ? value : "OVERFLOW";
            EXPECT_EQ(Convert(src, to.Vt), want) << "\"" << value << "\" to " << to.Name;
        }
        VariantClear(&src);
    }
}

TEST(VariantIntegerTest, TextBeyondSixtyFourBitsAndRoundedFractions) {
    // The value is rounded first and compared with the range afterwards. 9223372036854775807.5
    // becomes 2^63, too large for I8 but fine for UI8, while -9223372036854775808.5 rounds to the
    // even -2^63 and still fits. An exponent is applied before rounding: 1844674407370955161.5e1
    // is a whole number and 15e-1 is 1.5, which gives 2. The two twelve-digit exponents do not fit
    // 32 bits themselves, yet must end as an overflow and as 0.
    struct Case {
        const char *In;
        VARTYPE To;
        const char *Want;
    } cases[] = {
        {"18446744073709551616", VT_UI8, "OVERFLOW"},
        {"-9223372036854775809", VT_I8, "OVERFLOW"},
        {"123456789012345678901234567890", VT_UI8, "OVERFLOW"},
        {"-0", VT_UI8, "0"},
        {"  +42  ", VT_I8, "42"},
        {"00000000000000000000000018446744073709551615", VT_UI8, "18446744073709551615"},
        // Fractions round half to even, exactly.
        {"9007199254740992.5", VT_I8, "9007199254740992"},
        {"9007199254740993.5", VT_I8, "9007199254740994"},
        {"9223372036854775807.5", VT_I8, "OVERFLOW"},
        {"9223372036854775807.5", VT_UI8, "9223372036854775808"},
        {"9223372036854775807.4999", VT_I8, "9223372036854775807"},
        {"18446744073709551615.5", VT_UI8, "OVERFLOW"},
        {"-9223372036854775808.5", VT_I8, "-9223372036854775808"},
        {"-0.5", VT_I4, "0"},
        {"-1.5", VT_I1, "-2"},
        {"4294967295.5", VT_UI4, "OVERFLOW"},
        {"0.0000000000000000000000000000006", VT_I4, "0"},
        // Exponents move the point.
        {"9.007199254740993e15", VT_I8, "9007199254740993"},
        {"1844674407370955161.5e1", VT_UI8, "18446744073709551615"},
        {"1e19", VT_I8, "OVERFLOW"},
        {"1e19", VT_UI8, "10000000000000000000"},
        {"1e999999999999", VT_I4, "OVERFLOW"},
        {"5e-1", VT_I4, "0"},
        {"15e-1", VT_I4, "2"},
        {"1e-999999999999", VT_I4, "0"},
    };
    for (const Case &c : cases) {
        VARIANT src = Str(c.In);
        EXPECT_EQ(Convert(src, c.To), c.Want) << "\"" << c.In << "\" to vt " << c.To;
        VariantClear(&src);
    }
}

TEST(VariantIntegerTest, DoublesAtTheSixtyFourBitEdgesOverflow) {
    // INT64_MAX has no exact double and rounds up to 2^63, so a plain comparison with it would let
    // 2^63 through. The accepted neighbours are the largest doubles below each limit: 2^63 - 1024
    // and 2^64 - 2048. -0.5 rounds to 0 and so fits an unsigned type, but -1.0 does not.
    struct Case {
        double In;
        VARTYPE To;
        const char *Want;
    } cases[] = {
        {9223372036854775808.0, VT_I8, "OVERFLOW"}, // 2^63
        {9223372036854774784.0, VT_I8, "9223372036854774784"},
        {-9223372036854775808.0, VT_I8, "-9223372036854775808"},
        {18446744073709551616.0, VT_UI8, "OVERFLOW"}, // 2^64
        {18446744073709549568.0, VT_UI8, "18446744073709549568"},
        {-0.5, VT_UI8, "0"},
        {-1.0, VT_UI8, "OVERFLOW"},
        {4294967295.5, VT_UI4, "OVERFLOW"},
    };
    for (const Case &c : cases) {
        VARIANT src;
        VariantInit(&src);
        src.vt = VT_R8;
        src.dblVal = c.In;
        EXPECT_EQ(Convert(src, c.To), c.Want) << c.In << " to vt " << c.To;
    }
}

} // namespace

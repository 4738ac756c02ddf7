// Exact conversions of VARIANT integers.
#include "com_integer.h"

#include <ctype.h>

namespace vxcomrt {

namespace {

// The range of an integer type: the most negative value's magnitude (0 for
// the unsigned ones) and the largest value.
struct TRange {
    uint64_t MinMagnitude;
    uint64_t Max;
};

TRange RangeOf(VARTYPE vt) {
    switch (vt) {
    case VT_I1:
        return {128, 127};
    case VT_UI1:
        return {0, UINT8_MAX};
    case VT_I2:
        return {32768, INT16_MAX};
    case VT_UI2:
        return {0, UINT16_MAX};
    case VT_I4:
    case VT_INT:
        return {2147483648u, INT32_MAX};
    case VT_UI4:
    case VT_UINT:
        return {0, UINT32_MAX};
    case VT_I8:
        return {9223372036854775808u, INT64_MAX};
    default:
        return {0, UINT64_MAX};
    }
}

TInteger FromSigned(int64_t v) {
    // The magnitude of INT64_MIN does not fit an int64: negate unsigned.
    return v < 0 ? TInteger{true, 0 - (uint64_t)v} : TInteger{false, (uint64_t)v};
}

// The two's complement bits of a value known to fit a signed type.
int64_t ToSigned(const TInteger &v) {
    return v.Negative ? (int64_t)(0 - v.Magnitude) : (int64_t)v.Magnitude;
}

// m * 10 + digit; false past 64 bits.
bool AppendDigit(uint64_t *m, unsigned digit) {
    if (*m > (UINT64_MAX - digit) / 10) return false;
    *m = *m * 10 + digit;
    return true;
}

} // namespace

bool IsIntegerType(VARTYPE vt) {
    switch (vt) {
    case VT_I1:
    case VT_UI1:
    case VT_I2:
    case VT_UI2:
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_I8:
    case VT_UI8:
        return true;
    default:
        return false;
    }
}

TInteger IntegerOf(const VARIANT &v) {
    switch (v.vt) {
    case VT_I1:
        return FromSigned(v.cVal);
    case VT_UI1:
        return {false, v.bVal};
    case VT_I2:
        return FromSigned(v.iVal);
    case VT_UI2:
        return {false, v.uiVal};
    case VT_I4:
    case VT_INT:
        return FromSigned(v.lVal);
    case VT_UI4:
    case VT_UINT:
        return {false, v.ulVal};
    case VT_I8:
        return FromSigned(v.llVal);
    default:
        return {false, v.ullVal};
    }
}

HRESULT StoreInteger(const TInteger &value, VARTYPE vt, VARIANT *out) {
    TRange range = RangeOf(vt);
    bool zero = value.Magnitude == 0;
    if ((value.Negative && !zero) ? value.Magnitude > range.MinMagnitude
                                  : value.Magnitude > range.Max)
        return DISP_E_OVERFLOW;
    TInteger v = {value.Negative && !zero, value.Magnitude};
    switch (vt) {
    case VT_I1:
        out->cVal = (CHAR)ToSigned(v);
        break;
    case VT_UI1:
        out->bVal = (BYTE)v.Magnitude;
        break;
    case VT_I2:
        out->iVal = (SHORT)ToSigned(v);
        break;
    case VT_UI2:
        out->uiVal = (USHORT)v.Magnitude;
        break;
    case VT_I4:
    case VT_INT:
        out->lVal = (LONG)ToSigned(v);
        break;
    case VT_UI4:
    case VT_UINT:
        out->ulVal = (ULONG)v.Magnitude;
        break;
    case VT_I8:
        out->llVal = ToSigned(v);
        break;
    default:
        out->ullVal = v.Magnitude;
        break;
    }
    return S_OK;
}

bool ScanDecimal(const std::string &text, TDecimal *out) {
    size_t i = 0, n = text.size();
    while (i < n && isspace((unsigned char)text[i])) ++i;
    while (n > i && isspace((unsigned char)text[n - 1])) --n;
    TDecimal d = {false, std::string(), 0};
    if (i < n && (text[i] == '+' || text[i] == '-')) d.Negative = text[i++] == '-';
    size_t count = 0;
    for (; i < n && isdigit((unsigned char)text[i]); ++i, ++count)
        if (!d.Digits.empty() || text[i] != '0') d.Digits += text[i];
    if (i < n && text[i] == '.') {
        for (++i; i < n && isdigit((unsigned char)text[i]); ++i, ++count) {
            if (!d.Digits.empty() || text[i] != '0') d.Digits += text[i];
            --d.Scale;
        }
    }
    if (count == 0) return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool down = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) down = text[i++] == '-';
        long e = 0;
        size_t ed = 0;
        // Past a million the result is 0 or beyond any type either way.
        for (; i < n && isdigit((unsigned char)text[i]); ++i, ++ed)
            if (e < 1000000) e = e * 10 + (text[i] - '0');
        if (ed == 0) return false;
        d.Scale += down ? -e : e;
    }
    if (i != n) return false;
    *out = std::move(d);
    return true;
}

bool ParseDecimalInteger(const std::string &text, TInteger *out, bool *overflow) {
    *overflow = false;
    TDecimal dec;
    if (!ScanDecimal(text, &dec)) return false;
    const std::string &digits = dec.Digits;
    uint64_t m = 0;
    if (!digits.empty()) {
        long whole = (long)digits.size() + dec.Scale; // digits before the point
        if (whole > 20) {
            *overflow = true;
            return true;
        }
        for (long k = 0; k < whole; ++k) {
            unsigned d = k < (long)digits.size() ? (unsigned)(digits[(size_t)k] - '0') : 0;
            if (!AppendDigit(&m, d)) {
                *overflow = true;
                return true;
            }
        }
        // Half to even on what follows the point.
        if (whole >= 0 && whole < (long)digits.size()) {
            char first = digits[(size_t)whole];
            bool rest = digits.find_first_not_of('0', (size_t)whole + 1) != std::string::npos;
            bool up = first > '5' || (first == '5' && (rest || (m & 1) != 0));
            if (up && m == UINT64_MAX) {
                *overflow = true;
                return true;
            }
            if (up) ++m;
        }
    }
    *out = {dec.Negative && m != 0, m};
    return true;
}

} // namespace vxcomrt

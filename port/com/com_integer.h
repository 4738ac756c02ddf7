// Exact conversions of VARIANT integers: between the integer types and from
// decimal text, with no detour through a double (internal).
#ifndef VX_COM_INTEGER_H
#define VX_COM_INTEGER_H

#include <stdint.h>

#include <string>

#include "com/com_iface.h"

namespace vxcomrt {

// An integer of any integer type: its sign and its magnitude.
struct TInteger {
    bool Negative;
    uint64_t Magnitude;
};

// VT_I1, VT_UI1, VT_I2, VT_UI2, VT_I4, VT_UI4, VT_INT, VT_UINT, VT_I8, VT_UI8.
bool IsIntegerType(VARTYPE vt);
// The value of a variant of an integer type.
TInteger IntegerOf(const VARIANT &v);
// Stores value as vt (an integer type) in out; DISP_E_OVERFLOW, and out
// untouched, when it lies outside the type's range.
HRESULT StoreInteger(const TInteger &value, VARTYPE vt, VARIANT *out);
// A decimal number text: blanks around it, a sign, digits with an optional
// fraction and exponent. Its value is Digits (without leading zeros: none
// for zero) times ten to the power Scale (its exponent part counted up to
// a million).
struct TDecimal {
    bool Negative;
    std::string Digits;
    long Scale;
};
// The parts of a decimal number text; false when it is not of that form.
bool ScanDecimal(const std::string &text, TDecimal *out);
// A decimal number text as an integer, rounded half to even; false when
// the text is not of that form. *overflow: the value is beyond 64 bits.
bool ParseDecimalInteger(const std::string &text, TInteger *out, bool *overflow);

} // namespace vxcomrt

#endif

// VARIANT: clearing, copying and the conversions between the types that
// calls pass, with the platform's results for texts and overflow.
#include <ctype.h>
#include <errno.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include <string>

#include "com/com_iface.h"

#include "com_integer.h"
#include "com_state.h"

namespace {

bool IsNumeric(VARTYPE vt) {
    switch (vt) {
    case VT_I2:
    case VT_I4:
    case VT_R4:
    case VT_R8:
    case VT_BOOL:
    case VT_UI1:
    case VT_I1:
    case VT_UI2:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_I8:
    case VT_UI8:
    case VT_DATE:
        return true;
    default:
        return false;
    }
}

// The numeric types and the others that a VARIANT may carry.
bool Supported(VARTYPE vt) {
    switch (vt) {
    case VT_EMPTY:
    case VT_NULL:
    case VT_BSTR:
    case VT_DISPATCH:
    case VT_ERROR:
    case VT_UNKNOWN:
        return true;
    default:
        return IsNumeric(vt);
    }
}

// The value of a numeric variant as a double (exact for every integer
// type up to 2^53; integers reach integer types without it).
double AsDouble(const VARIANT &v) {
    switch (v.vt) {
    case VT_I2:
        return v.iVal;
    case VT_I4:
    case VT_INT:
        return v.lVal;
    case VT_R4:
        return v.fltVal;
    case VT_R8:
    case VT_DATE:
        return v.dblVal;
    case VT_BOOL:
        return v.boolVal;
    case VT_UI1:
        return v.bVal;
    case VT_I1:
        return v.cVal;
    case VT_UI2:
        return v.uiVal;
    case VT_UI4:
    case VT_UINT:
        return v.ulVal;
    case VT_I8:
        return (double)v.llVal;
    case VT_UI8:
        return (double)v.ullVal;
    default:
        return 0;
    }
}

// Rounds half to even, as the platform's conversions to integers do.
double RoundEven(double d) {
    double r = nearbyint(d); // default rounding mode: to nearest, ties to even
    return r;
}

HRESULT FromDouble(double d, VARTYPE vt, VARIANT *out) {
    if (vt == VT_R8 || vt == VT_DATE) {
        out->dblVal = d;
        return S_OK;
    }
    if (vt == VT_R4) {
        if (fabs(d) > 3.402823466e38) return DISP_E_OVERFLOW;
        out->fltVal = (float)d;
        return S_OK;
    }
    if (vt == VT_BOOL) {
        out->boolVal = d != 0 ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    double r = RoundEven(d);
    // Past 64 bits (or NaN) no integer type holds it; within, the integer
    // is exact and its type's range decides.
    if (!(fabs(r) < 18446744073709551616.0)) return DISP_E_OVERFLOW;
    return vxcomrt::StoreInteger({r < 0, (uint64_t)fabs(r)}, vt, out);
}

// A text as a number: blanks around it, a sign, digits with an optional
// fraction and exponent, or &H / &O for hexadecimal and octal integers.
// DISP_E_TYPEMISMATCH when it is none.
HRESULT ParseNumber(const std::string &text, double *out) {
    const char *s = text.c_str();
    while (isspace((unsigned char)*s)) ++s;
    const char *end = s + strlen(s);
    while (end > s && isspace((unsigned char)end[-1])) --end;
    std::string t(s, (size_t)(end - s));
    if (t.empty()) return DISP_E_TYPEMISMATCH;
    if (t.size() > 2 && t[0] == '&' && (t[1] == 'H' || t[1] == 'h' || t[1] == 'O' || t[1] == 'o')) {
        int base = (t[1] == 'H' || t[1] == 'h') ? 16 : 8;
        char *e = nullptr;
        errno = 0;
        unsigned long long v = strtoull(t.c_str() + 2, &e, base);
        if (e == nullptr || *e != '\0' || t[2] == '-' || t[2] == '+') return DISP_E_TYPEMISMATCH;
        if (errno == ERANGE || v > 0xFFFFFFFFull) return DISP_E_OVERFLOW;
        *out = (double)v;
        return S_OK;
    }
    vxcomrt::TDecimal parts;
    if (!vxcomrt::ScanDecimal(t, &parts)) return DISP_E_TYPEMISMATCH;
    double d = strtod(t.c_str(), nullptr);
    if (isinf(d)) return DISP_E_OVERFLOW;
    *out = d;
    return S_OK;
}

std::string NumberText(const VARIANT &v) {
    char buf[40];
    switch (v.vt) {
    case VT_R4:
        snprintf(buf, sizeof buf, "%.7G", (double)v.fltVal);
        break;
    case VT_R8:
    case VT_DATE:
        snprintf(buf, sizeof buf, "%.15G", v.dblVal);
        break;
    case VT_I8:
        snprintf(buf, sizeof buf, "%lld", (long long)v.llVal);
        break;
    case VT_UI8:
        snprintf(buf, sizeof buf, "%llu", (unsigned long long)v.ullVal);
        break;
    case VT_UI4:
    case VT_UINT:
        snprintf(buf, sizeof buf, "%lu", (unsigned long)v.ulVal);
        break;
    default:
        snprintf(buf, sizeof buf, "%lld", (long long)AsDouble(v));
        break;
    }
    return buf;
}

// The value property (DISPID_VALUE) of an object.
HRESULT ValueOf(IDispatch *d, VARIANT *out) {
    if (d == nullptr) return DISP_E_TYPEMISMATCH;
    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    VariantInit(out);
    HRESULT hr = d->Invoke(DISPID_VALUE, IID_NULL, LOCALE_USER_DEFAULT,
                           DISPATCH_PROPERTYGET | DISPATCH_METHOD, &none, out, nullptr, nullptr);
    if (FAILED(hr)) {
        VariantClear(out);
        return DISP_E_TYPEMISMATCH;
    }
    return S_OK;
}

// An integer or a decimal text to an integer type, exactly, into r;
// S_FALSE when the source is a text of another form (the double path
// then tells a hexadecimal or octal number from a mismatch).
HRESULT ExactInteger(const VARIANT &src, VARTYPE vt, VARIANT *r) {
    vxcomrt::TInteger value;
    if (src.vt == VT_BSTR) {
        bool overflow = false;
        if (!vxcomrt::ParseDecimalInteger(vxcomrt::Utf8(src.bstrVal), &value, &overflow))
            return S_FALSE;
        if (overflow) return DISP_E_OVERFLOW;
    } else {
        value = vxcomrt::IntegerOf(src);
    }
    return vxcomrt::StoreInteger(value, vt, r);
}

// Converts a value that is not by reference; out is untouched on failure.
HRESULT Convert(const VARIANT &src, USHORT flags, VARTYPE vt, VARIANT *out, int depth) {
    VARIANT r;
    VariantInit(&r);
    if (vt == src.vt) return VariantCopy(out, &src);
    if (src.vt == VT_DISPATCH && vt != VT_UNKNOWN) {
        if ((flags & VARIANT_NOVALUEPROP) != 0 || depth > 4) return DISP_E_TYPEMISMATCH;
        VARIANT value;
        HRESULT hr = ValueOf(src.pdispVal, &value);
        if (FAILED(hr)) return hr;
        hr = Convert(value, flags, vt, out, depth + 1);
        VariantClear(&value);
        return hr;
    }
    switch (vt) {
    case VT_EMPTY:
        break;
    case VT_NULL:
        if (src.vt != VT_EMPTY) return DISP_E_TYPEMISMATCH;
        break;
    case VT_ERROR:
        return DISP_E_TYPEMISMATCH;
    case VT_BSTR: {
        std::string text;
        if (src.vt == VT_EMPTY) {
        } else if (src.vt == VT_BOOL) {
            bool t = src.boolVal != 0;
            text = (flags & (VARIANT_ALPHABOOL | VARIANT_LOCALBOOL)) != 0 ? (t ? "True" : "False")
                                                                          : (t ? "-1" : "0");
        } else if (IsNumeric(src.vt)) {
            text = NumberText(src);
        } else {
            return DISP_E_TYPEMISMATCH;
        }
        r.bstrVal = vxcomrt::NewBstr(text);
        if (r.bstrVal == nullptr) return E_OUTOFMEMORY;
        break;
    }
    case VT_UNKNOWN:
    case VT_DISPATCH: {
        if (src.vt != VT_UNKNOWN && src.vt != VT_DISPATCH) return DISP_E_TYPEMISMATCH;
        IUnknown *u = src.vt == VT_UNKNOWN ? src.punkVal : src.pdispVal;
        if (u == nullptr) {
            r.punkVal = nullptr;
            break;
        }
        void *p = nullptr;
        if (FAILED(u->QueryInterface(vt == VT_UNKNOWN ? IID_IUnknown : IID_IDispatch, &p)))
            return vt == VT_DISPATCH ? DISP_E_TYPEMISMATCH : E_NOINTERFACE;
        r.byref = p;
        break;
    }
    default: {
        if (vxcomrt::IsIntegerType(vt) && (vxcomrt::IsIntegerType(src.vt) || src.vt == VT_BSTR)) {
            HRESULT hr = ExactInteger(src, vt, &r);
            if (FAILED(hr)) return hr;
            if (hr == S_OK) break;
        }
        double d = 0;
        if (src.vt == VT_EMPTY) {
            d = 0;
        } else if (src.vt == VT_BSTR) {
            std::string text = vxcomrt::Utf8(src.bstrVal);
            if (vt == VT_BOOL && (strcasecmp(text.c_str(), "true") == 0 ||
                                  strcasecmp(text.c_str(), "#true#") == 0)) {
                d = -1;
            } else if (vt == VT_BOOL && (strcasecmp(text.c_str(), "false") == 0 ||
                                         strcasecmp(text.c_str(), "#false#") == 0)) {
                d = 0;
            } else {
                HRESULT hr = ParseNumber(text, &d);
                if (FAILED(hr)) return hr;
            }
        } else if (IsNumeric(src.vt)) {
            d = AsDouble(src);
        } else {
            return DISP_E_TYPEMISMATCH;
        }
        HRESULT hr = FromDouble(d, vt, &r);
        if (FAILED(hr)) return hr;
        break;
    }
    }
    r.vt = vt;
    VariantClear(out);
    *out = r;
    return S_OK;
}

} // namespace

void VariantInit(VARIANTARG *v) {
    if (v == nullptr) return;
    memset(v, 0, sizeof *v);
}

HRESULT VariantClear(VARIANTARG *v) {
    if (v == nullptr) return E_INVALIDARG;
    if ((v->vt & VT_BYREF) == 0) {
        switch (v->vt) {
        case VT_BSTR:
            SysFreeString(v->bstrVal);
            break;
        case VT_DISPATCH:
        case VT_UNKNOWN:
            if (v->punkVal != nullptr) v->punkVal->Release();
            break;
        default:
            if (!Supported(v->vt) && v->vt != VT_DECIMAL && v->vt != VT_CY)
                return DISP_E_BADVARTYPE;
            break;
        }
    }
    VariantInit(v);
    return S_OK;
}

HRESULT VariantCopy(VARIANTARG *dest, const VARIANTARG *src) {
    if (dest == nullptr || src == nullptr) return E_INVALIDARG;
    if (dest == src) return S_OK;
    VARIANT r = *src;
    if ((src->vt & VT_BYREF) == 0) {
        if (src->vt == VT_BSTR && src->bstrVal != nullptr) {
            r.bstrVal = SysAllocStringByteLen((LPCSTR)src->bstrVal, SysStringByteLen(src->bstrVal));
            if (r.bstrVal == nullptr) return E_OUTOFMEMORY;
        } else if ((src->vt == VT_DISPATCH || src->vt == VT_UNKNOWN) && src->punkVal != nullptr) {
            src->punkVal->AddRef();
        } else if (!Supported(src->vt)) {
            return DISP_E_BADVARTYPE;
        }
    }
    HRESULT hr = VariantClear(dest);
    if (FAILED(hr)) {
        VARIANT undo = r;
        if ((undo.vt & VT_BYREF) == 0) VariantClear(&undo);
        return hr;
    }
    *dest = r;
    return S_OK;
}

HRESULT VariantCopyInd(VARIANT *dest, const VARIANTARG *src) {
    if (dest == nullptr || src == nullptr) return E_INVALIDARG;
    if ((src->vt & VT_BYREF) == 0) return VariantCopy(dest, src);
    VARTYPE vt = (VARTYPE)(src->vt & ~VT_BYREF);
    if (src->byref == nullptr) return E_INVALIDARG;
    if (vt == VT_VARIANT) {
        if ((src->pvarVal->vt & VT_BYREF) != 0) return E_INVALIDARG;
        VARIANT copy;
        VariantInit(&copy);
        HRESULT hr = VariantCopy(&copy, src->pvarVal);
        if (FAILED(hr)) return hr;
        VariantClear(dest);
        *dest = copy;
        return S_OK;
    }
    if (!Supported(vt) || vt == VT_EMPTY || vt == VT_NULL) return DISP_E_BADVARTYPE;
    VARIANT value;
    VariantInit(&value);
    value.vt = vt;
    switch (vt) {
    case VT_I1:
    case VT_UI1:
        value.bVal = *src->pbVal;
        break;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL:
        value.iVal = *src->piVal;
        break;
    case VT_R8:
    case VT_DATE:
    case VT_I8:
    case VT_UI8:
        value.llVal = *src->pllVal;
        break;
    case VT_BSTR:
        value.bstrVal = *src->pbstrVal;
        break;
    case VT_DISPATCH:
    case VT_UNKNOWN:
        value.punkVal = *src->ppunkVal;
        break;
    default: // the 32-bit ones
        value.lVal = *src->plVal;
        break;
    }
    VARIANT copy;
    VariantInit(&copy);
    HRESULT hr = VariantCopy(&copy, &value);
    if (FAILED(hr)) return hr;
    VariantClear(dest);
    *dest = copy;
    return S_OK;
}

HRESULT VariantChangeType(VARIANTARG *dest, const VARIANTARG *src, USHORT flags, VARTYPE vt) {
    if (dest == nullptr || src == nullptr) return E_INVALIDARG;
    if ((vt & VT_BYREF) != 0 || !Supported(vt)) return DISP_E_BADVARTYPE;
    try {
        VARIANT value;
        VariantInit(&value);
        HRESULT hr = VariantCopyInd(&value, src);
        if (FAILED(hr)) return hr;
        VARIANT out;
        VariantInit(&out);
        hr = Convert(value, flags, vt, &out, 0);
        VariantClear(&value);
        if (FAILED(hr)) return hr;
        VariantClear(dest);
        *dest = out;
        return S_OK;
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

HRESULT VariantChangeTypeEx(VARIANTARG *dest, const VARIANTARG *src, LCID, USHORT flags,
                            VARTYPE vt) {
    return VariantChangeType(dest, src, flags, vt);
}

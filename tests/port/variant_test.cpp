// VARIANT: clearing and copying, and the conversions calls need, with the
// platform's results for texts and overflow.
#include <cmath>

#include "support/com_fixture.h"

using porttest::Ref;
using porttest::Str;
using porttest::StubDispatch;
using porttest::U8;

namespace {

VARIANT Of(VARTYPE vt, double d) {
    VARIANT v;
    VariantInit(&v);
    v.vt = vt;
    switch (vt) {
    case VT_I2:
        v.iVal = (SHORT)d;
        break;
    case VT_I4:
        v.lVal = (LONG)d;
        break;
    case VT_UI1:
        v.bVal = (BYTE)d;
        break;
    case VT_BOOL:
        // VARIANT_TRUE is -1, so a BOOL made from 1 is expected as "i4:-1" and "bstr:-1" in the
        // table below.
        v.boolVal = d != 0 ? VARIANT_TRUE : VARIANT_FALSE;
        break;
    case VT_R8:
        v.dblVal = d;
        break;
    case VT_ERROR:
        v.scode = (SCODE)d;
        break;
    default:
        break;
    }
    return v;
}

// The converted value as text, or the failure's name.
std::string Show(const VARIANT &v) {
    // The prefix names the type, so a correct number in the wrong type, such as "i2:5" for "i4:5",
    // does not pass as equal.
    char buf[64];
    switch (v.vt) {
    case VT_EMPTY:
        return "empty";
    case VT_NULL:
        return "null";
    case VT_I2:
        snprintf(buf, sizeof buf, "i2:%d", v.iVal);
        return buf;
    case VT_I4:
        snprintf(buf, sizeof buf, "i4:%d", (int)v.lVal);
        return buf;
    case VT_UI1:
        snprintf(buf, sizeof buf, "ui1:%u", v.bVal);
        return buf;
    case VT_BOOL:
        snprintf(buf, sizeof buf, "bool:%d", v.boolVal);
        return buf;
    case VT_R8:
        snprintf(buf, sizeof buf, "r8:%g", v.dblVal);
        return buf;
    case VT_BSTR:
        return "bstr:" + U8(v.bstrVal);
    default:
        snprintf(buf, sizeof buf, "vt%u", v.vt);
        return buf;
    }
}

// Consumes its source. The by-value parameter copies only the struct, so the string or object
// inside is the caller's own, and VariantClear gives it up here. The caller must neither use nor
// clear that variant afterwards, unless it is by reference or holds a plain number.
std::string Convert(VARIANT src, VARTYPE vt) {
    VARIANT out;
    VariantInit(&out);
    HRESULT hr = VariantChangeType(&out, &src, 0, vt);
    VariantClear(&src);
    std::string r;
    if (hr == DISP_E_TYPEMISMATCH)
        r = "TYPEMISMATCH";
    else if (hr == DISP_E_OVERFLOW)
        r = "OVERFLOW";
    else if (hr == DISP_E_BADVARTYPE)
        r = "BADVARTYPE";
    else if (FAILED(hr))
        r = "failed";
    else
        r = Show(out);
    // Show has already copied the text into r, so a converted string can be freed now.
    VariantClear(&out);
    return r;
}

TEST(VariantTest, ChangeTypeTable) {
    VARIANT empty, null;
    VariantInit(&empty);
    VariantInit(&null);
    null.vt = VT_NULL;
    struct Case {
        // An empty variant converts to the target's zero value, while a null one is refused. A
        // number outside the target is an overflow, as 70000 is for I2, but text that is not
        // wholly a number, such as "12abc", is a type mismatch. Blanks around a number are
        // skipped, and "&H1F" is read as hexadecimal: 16 + 15 = 31.
        VARIANT In;
        VARTYPE To;
        const char *Want;
    } cases[] = {
        {empty, VT_I4, "i4:0"},
        {empty, VT_BSTR, "bstr:"},
        {null, VT_I4, "TYPEMISMATCH"},
        {null, VT_BSTR, "TYPEMISMATCH"},
        {Of(VT_I4, 70000), VT_I2, "OVERFLOW"},
        {Of(VT_I4, -1), VT_UI1, "OVERFLOW"},
        {Of(VT_I4, 255), VT_UI1, "ui1:255"},
        {Of(VT_I2, -5), VT_I4, "i4:-5"},
        {Of(VT_R8, 2.5), VT_I4, "i4:2"}, // half to even
        {Of(VT_R8, 3.5), VT_I4, "i4:4"},
        {Of(VT_R8, -2.5), VT_I2, "i2:-2"},
        {Of(VT_R8, 3e9), VT_I4, "OVERFLOW"},
        {Of(VT_I4, 7), VT_BOOL, "bool:-1"},
        {Of(VT_BOOL, 1), VT_I4, "i4:-1"},
        {Of(VT_BOOL, 1), VT_BSTR, "bstr:-1"},
        {Of(VT_I4, -42), VT_BSTR, "bstr:-42"},
        {Of(VT_R8, 1.5), VT_BSTR, "bstr:1.5"},
        {Of(VT_R8, 1e20), VT_BSTR, "bstr:1E+20"},
        {Of(VT_ERROR, 5), VT_I4, "TYPEMISMATCH"},
        {Of(VT_I4, 5), VT_ERROR, "TYPEMISMATCH"},
        {Str(" 42 "), VT_I4, "i4:42"},
        {Str("-7"), VT_I2, "i2:-7"},
        {Str("1.5e1"), VT_I4, "i4:15"},
        {Str("2.5"), VT_I4, "i4:2"},
        {Str("&H1F"), VT_I4, "i4:31"},
        {Str("99999999999"), VT_I4, "OVERFLOW"},
        {Str("300"), VT_UI1, "OVERFLOW"},
        {Str("12abc"), VT_I4, "TYPEMISMATCH"},
        {Str(""), VT_I4, "TYPEMISMATCH"},
        {Str("True"), VT_BOOL, "bool:-1"},
        {Str("false"), VT_BOOL, "bool:0"},
        {Str("0"), VT_BOOL, "bool:0"},
        {Str("yes"), VT_BOOL, "TYPEMISMATCH"},
        {Str("3.25"), VT_R8, "r8:3.25"},
        {Str("x"), VT_UNKNOWN, "TYPEMISMATCH"},
        {Of(VT_I4, 1), (VARTYPE)(VT_BYREF | VT_I4), "BADVARTYPE"},
    };
    for (Case &c : cases) {
        // The description is taken before the conversion, because Convert frees the string that
        // c.In points to.
        std::string in = Show(c.In);
        EXPECT_EQ(Convert(c.In, c.To), c.Want) << in << " to vt " << c.To;
    }
}

TEST(VariantTest, ByRefSourcesReadThroughTheirReference) {
    LONG l = 12;
    BSTR b = SysAllocString(u"34");
    VARIANT inner = Of(VT_I2, 56);
    // Convert clears its source each time, but these variants only point at l, b and inner, which
    // therefore stay valid for the caller.
    EXPECT_EQ(Convert(Ref(VT_I4, &l), VT_BSTR), "bstr:12");
    EXPECT_EQ(Convert(Ref(VT_BSTR, &b), VT_I4), "i4:34");
    EXPECT_EQ(Convert(Ref(VT_VARIANT, &inner), VT_I4), "i4:56");
    EXPECT_EQ(U8(b), "34") << "the referenced string stays the caller's";
    SysFreeString(b);
    // In place.
    VARIANT v = Str("77");
    // With one variant as source and destination, the string has to be read before the result
    // replaces it. Afterwards v holds a plain number and needs no clearing.
    ASSERT_EQ(VariantChangeType(&v, &v, 0, VT_I4), S_OK);
    EXPECT_EQ(Show(v), "i4:77");
}

// An object that counts its references, for copy and clear.
struct Counted : StubDispatch {
    // The value property: 9.
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS *, VARIANT *r,
                                     EXCEPINFO *, UINT *) override {
        // Only the default member answers, since that is the one a conversion asks an object for
        // when it needs a plain value.
        if (id != DISPID_VALUE || r == nullptr) return DISP_E_MEMBERNOTFOUND;
        r->vt = VT_I4;
        r->lVal = 9;
        return S_OK;
    }
};

TEST(VariantTest, CopyAndClearOwnWhatTheyHold) {
    Counted obj;
    VARIANT d;
    VariantInit(&d);
    d.vt = VT_DISPATCH;
    d.pdispVal = &obj;
    // The pointer was stored by hand, so d needs a reference of its own for VariantClear to
    // release later. The count goes from 1 to 2 here and to 3 with the copy.
    obj.AddRef();
    VARIANT copy;
    VariantInit(&copy);
    ASSERT_EQ(VariantCopy(&copy, &d), S_OK);
    EXPECT_EQ(obj.Refs, 3u);
    // Convert clears what it is given, which releases the copy's reference and takes the count
    // from 3 to 2. For that reason copy is not cleared again below.
    EXPECT_EQ(Convert(copy, VT_I4), "i4:9") << "an object converts through its value";
    EXPECT_EQ(obj.Refs, 2u);
    VARIANT unk;
    VariantInit(&unk);
    ASSERT_EQ(VariantChangeType(&unk, &d, 0, VT_UNKNOWN), S_OK);
    EXPECT_EQ(unk.vt, VT_UNKNOWN);
    // As VT_UNKNOWN the result holds a reference of its own, beside the one in d. Clearing both
    // leaves just the count the object started with.
    EXPECT_EQ(obj.Refs, 3u);
    VariantClear(&unk);
    VariantClear(&d);
    EXPECT_EQ(obj.Refs, 1u);
    EXPECT_EQ(d.vt, VT_EMPTY);

    VARIANT s = Str("text"), s2;
    VariantInit(&s2);
    ASSERT_EQ(VariantCopy(&s2, &s), S_OK);
    EXPECT_NE(s2.bstrVal, s.bstrVal) << "a copy has its own string";
    EXPECT_EQ(U8(s2.bstrVal), "text");
    VariantClear(&s);
    VariantClear(&s2);
    // A by-reference variant owns nothing.
    BSTR b = SysAllocString(u"mine");
    VARIANT r = Ref(VT_BSTR, &b);
    VariantClear(&r);
    EXPECT_EQ(U8(b), "mine");
    SysFreeString(b);
    VARIANT bad;
    VariantInit(&bad);
    bad.vt = 0x7F;
    // A type that is not known is reported as an error and not treated as one that owns nothing.
    EXPECT_EQ(VariantClear(&bad), DISP_E_BADVARTYPE);
}

} // namespace

// The COM run time: apartments, error information, GUID texts, BSTR
// layout and the binary shapes hosts rely on.
#include <string.h>

#include <thread>

#include "support/com_fixture.h"

using porttest::StoreTest;
using porttest::U8;

namespace {

using ApartmentTest = StoreTest;

TEST_F(ApartmentTest, CountedPerThreadAndKindFixed) {
    std::thread([] {
        EXPECT_EQ(CoInitialize(nullptr), S_OK);
        EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_FALSE);
        EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
        CoUninitialize();
        // Still inside after one of two leaves.
        void *p = nullptr;
        EXPECT_NE(CoCreateInstance(IID_IDispatch, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &p),
                  CO_E_NOTINITIALIZED);
        CoUninitialize();
        EXPECT_EQ(CoCreateInstance(IID_IDispatch, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &p),
                  CO_E_NOTINITIALIZED);
        EXPECT_EQ(p, nullptr);
        // Out again: the other kind may enter now.
        EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        EXPECT_EQ(CoInitialize(nullptr), RPC_E_CHANGED_MODE);
        CoUninitialize();
    }).join();
    // Another thread has an apartment of its own.
    std::thread([] {
        EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        std::thread([] {
            EXPECT_EQ(CoInitialize(nullptr), S_OK);
            CoUninitialize();
        }).join();
        CoUninitialize();
    }).join();
    EXPECT_EQ(CoInitialize((void *)1), E_INVALIDARG);
}

TEST(ErrorInfoTest, SetTakeAndPerThread) {
    ICreateErrorInfo *c = nullptr;
    ASSERT_EQ(CreateErrorInfo(&c), S_OK);
    IID iid = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    c->SetGUID(iid);
    c->SetSource((LPOLESTR)u"Vx.Source");
    c->SetDescription((LPOLESTR)u"went wrong \u00e4");
    IErrorInfo *e = nullptr;
    ASSERT_EQ(c->QueryInterface(IID_IErrorInfo, (void **)&e), S_OK);
    c->Release();
    ASSERT_EQ(SetErrorInfo(0, e), S_OK);
    e->Release();
    std::thread([] {
        IErrorInfo *other = (IErrorInfo *)1;
        EXPECT_EQ(GetErrorInfo(0, &other), S_FALSE) << "each thread has its own";
        EXPECT_EQ(other, nullptr);
    }).join();
    IErrorInfo *got = nullptr;
    ASSERT_EQ(GetErrorInfo(0, &got), S_OK);
    ASSERT_NE(got, nullptr);
    BSTR src = nullptr, desc = nullptr;
    GUID g;
    got->GetSource(&src);
    got->GetDescription(&desc);
    got->GetGUID(&g);
    EXPECT_EQ(U8(src), "Vx.Source");
    EXPECT_EQ(U8(desc), "went wrong \xc3\xa4");
    EXPECT_TRUE(IsEqualGUID(g, iid));
    SysFreeString(src);
    SysFreeString(desc);
    got->Release();
    EXPECT_EQ(GetErrorInfo(0, &got), S_FALSE) << "taking it cleared it";
    // The helper a method uses.
    EXPECT_EQ(vxcom::RaiseError(iid, u"s", u"d", DISP_E_EXCEPTION), DISP_E_EXCEPTION);
    ASSERT_EQ(GetErrorInfo(0, &got), S_OK);
    got->Release();
}

TEST(GuidTextTest, RegistryFormBothWays) {
    GUID g = {0x0A1B2C3D, 0x4E5F, 0x6071, {0x82, 0x93, 0xA4, 0xB5, 0xC6, 0xD7, 0xE8, 0xF9}};
    OLECHAR text[40];
    EXPECT_EQ(StringFromGUID2(g, text, 38), 0) << "no room for the terminator";
    ASSERT_EQ(StringFromGUID2(g, text, 40), 39);
    EXPECT_EQ(U8(text), "{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}");
    GUID back;
    ASSERT_EQ(CLSIDFromString(u"{0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9}", &back), S_OK);
    EXPECT_TRUE(IsEqualGUID(back, g));
    for (const char16_t *bad :
         {u"0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9", u"{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F}",
          u"{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}x", u"{0A1B2C3D+4E5F-6071-8293-A4B5C6D7E8F9}",
          u"{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8FG}", u""})
        EXPECT_EQ(CLSIDFromString(bad, &back), CO_E_CLASSSTRING) << U8(bad);
    // The system interfaces have the platform's identifiers.
    StringFromGUID2(IID_IDispatch, text, 40);
    EXPECT_EQ(U8(text), "{00020400-0000-0000-C000-000000000046}");
    StringFromGUID2(IID_IConnectionPointContainer, text, 40);
    EXPECT_EQ(U8(text), "{B196B284-BAB4-101A-B69C-00AA00341D07}");
    StringFromGUID2(IID_IErrorInfo, text, 40);
    EXPECT_EQ(U8(text), "{1CF2B120-547D-101B-8E65-08002B2BD119}");
}

TEST(BstrTest, LayoutReadAsRawBytes) {
    BSTR b = SysAllocString(u"AB\u00e9");
    ASSERT_NE(b, nullptr);
    const unsigned char *raw = (const unsigned char *)b - 4;
    const unsigned char want[] = {6, 0, 0, 0, 'A', 0, 'B', 0, 0xE9, 0, 0, 0};
    EXPECT_EQ(memcmp(raw, want, sizeof want), 0);
    EXPECT_EQ(SysStringLen(b), 3u);
    EXPECT_EQ(SysStringByteLen(b), 6u);
    SysFreeString(b);
    // Embedded zeros count; a null text gives zero units; null is empty.
    BSTR z = SysAllocStringLen(u"a\0b", 3);
    EXPECT_EQ(SysStringLen(z), 3u);
    EXPECT_EQ(z[3], 0);
    SysFreeString(z);
    BSTR n = SysAllocStringLen(nullptr, 2);
    EXPECT_EQ(n[0], 0);
    EXPECT_EQ(n[2], 0);
    SysFreeString(n);
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    SysFreeString(nullptr);
}

TEST(BinaryContractTest, ShapesOfTheRecords) {
    EXPECT_EQ(sizeof(VARIANT), 24u);
    EXPECT_EQ(offsetof(VARIANT, vt), 0u);
    EXPECT_EQ(offsetof(VARIANT, bstrVal), 8u);
    EXPECT_EQ(sizeof(VARIANT_BOOL), 2u);
    EXPECT_EQ(sizeof(OLECHAR), 2u);
    EXPECT_EQ(sizeof(GUID), 16u);
    EXPECT_EQ(offsetof(DISPPARAMS, rgvarg), 0u);
    EXPECT_EQ(offsetof(DISPPARAMS, rgdispidNamedArgs), 8u);
    EXPECT_EQ(offsetof(DISPPARAMS, cArgs), 16u);
    EXPECT_EQ(offsetof(DISPPARAMS, cNamedArgs), 20u);
    EXPECT_EQ(offsetof(EXCEPINFO, bstrSource), 8u);
    EXPECT_EQ(offsetof(EXCEPINFO, bstrDescription), 16u);
    EXPECT_EQ(offsetof(EXCEPINFO, dwHelpContext), 32u);
    EXPECT_EQ(offsetof(EXCEPINFO, pfnDeferredFillIn), 48u);
    EXPECT_EQ(offsetof(EXCEPINFO, scode), 56u);
    EXPECT_EQ(sizeof(HRESULT), 4u);
    EXPECT_LT(DISP_E_EXCEPTION, 0) << "HRESULTs are signed 32-bit";
    EXPECT_EQ((uint32_t)DISP_E_TYPEMISMATCH, 0x80020005u);
    EXPECT_EQ((uint32_t)CONNECT_E_ADVISELIMIT, 0x80040201u);
    EXPECT_EQ((uint32_t)REGDB_E_CLASSNOTREG, 0x80040154u);
}

TEST(AnsiTest, Utf8BothWaysWithReplacement) {
    struct Case {
        std::string In;
        std::u16string Out;
    } cases[] = {
        {"abc", u"abc"},
        {"\xc3\xa4\xe2\x82\xac", u"\u00e4\u20ac"},
        {"\xf0\x9f\x98\x80", u"\U0001F600"},
        {"a\xff"
         "b",
         u"a\ufffdb"},       // a byte that starts nothing
        {"\xc3", u"\ufffd"}, // cut sequence
        {"\xe2\x82"
         "x",
         u"\ufffdx"},                                      // cut in the middle: one replacement
        {"\xc0\xaf", u"\ufffd\ufffd"},                     // overlong form
        {"\xed\xa0\x80", u"\ufffd\ufffd\ufffd"},           // an encoded surrogate
        {"\xf4\x90\x80\x80", u"\ufffd\ufffd\ufffd\ufffd"}, // beyond U+10FFFF
    };
    for (const Case &c : cases) {
        char16_t out[16];
        int n = MultiByteToWideChar(CP_ACP, 0, c.In.data(), (int)c.In.size(), out, 16);
        EXPECT_EQ(std::u16string(out, n > 0 ? (size_t)n : 0), c.Out) << c.In;
        EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, c.In.data(), (int)c.In.size(), nullptr, 0), n);
    }
    // With the terminator, too small, lone surrogates back to UTF-8.
    char16_t w[4];
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "ab", -1, w, 4), 3);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abcdef", -1, w, 4), 0);
    char a[16];
    const char16_t lone[] = {u'x', 0xD800, u'y', 0};
    int n = WideCharToMultiByte(CP_ACP, 0, lone, -1, a, sizeof a, nullptr, nullptr);
    EXPECT_EQ(std::string(a, (size_t)n), std::string("x\xef\xbf\xbdy\0", 6));
    EXPECT_EQ(MultiByteToWideChar(1252, 0, "a", 1, w, 4), 0) << "only the layer's code page";
}

} // namespace

/*
 * Gives each test a registry store in a temporary folder of its own, and wraps COM calls so that
 * tests can pass plain values. StoreTest selects the store through an environment variable, so
 * whatever reads the registry during the test, child processes included, works on that file.
 * ServerTest builds on it: it registers the test server in this store and then creates the object
 * from what was registered. The helpers build VARIANT arguments, which Call passes to
 * IDispatch::Invoke.
 */
#include "com_fixture.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

namespace porttest {

void StoreTest::SetUp() {
    char tmpl[] = "/tmp/vxport-test-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    Dir = tmpl;
    Store = Dir + "/registry";
    setenv("VX_REGISTRY", Store.c_str(), 1);
}

void StoreTest::TearDown() {
    unsetenv("VX_REGISTRY");
    std::error_code ec;
    std::filesystem::remove_all(Dir, ec);
}

std::u16string W(const std::string &text) {
    std::u16string out(text.size() + 1, u'\0');
    // The length of -1 makes the count include the terminator, which is dropped below. UTF-16
    // never needs more units than UTF-8 has bytes, so the buffer is large enough.
    int n = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, &out[0], (int)out.size());
    out.resize(n > 0 ? (size_t)n - 1 : 0);
    return out;
}

std::string U8(const OLECHAR *text) {
    if (text == nullptr) return "";
    std::string out(4 * 1024, '\0');
    int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, &out[0], (int)out.size(), nullptr, nullptr);
    out.resize(n > 0 ? (size_t)n - 1 : 0);
    return out;
}

HRESULT Call(IDispatch *d, DISPID id, WORD flags, std::vector<VARIANT> args, VARIANT *result,
             EXCEPINFO *excep, UINT *arg_err, bool named_put) {
    // Invoke expects the arguments last to first. For a property put the new value must be at
    // index 0, so callers pass it last: {index, value} becomes {value, index}.
    std::reverse(args.begin(), args.end());
    DISPID put = DISPID_PROPERTYPUT;
    DISPPARAMS p = {args.empty() ? nullptr : args.data(), named_put ? &put : nullptr,
                    (UINT)args.size(), named_put ? 1u : 0u};
    return d->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &p, result, excep, arg_err);
}

VARIANT I4(LONG v) {
    VARIANT r;
    VariantInit(&r);
    r.vt = VT_I4;
    r.lVal = v;
    return r;
}

// The string is allocated here and belongs to the caller, since Call doesn't clear its arguments.
VARIANT Str(const char *text) {
    VARIANT r;
    VariantInit(&r);
    r.vt = VT_BSTR;
    std::u16string w = W(text);
    r.bstrVal = SysAllocStringLen(w.data(), (UINT)w.size());
    return r;
}

VARIANT Ref(VARTYPE vt, void *p) {
    VARIANT r;
    VariantInit(&r);
    r.vt = (VARTYPE)(VT_BYREF | vt);
    r.byref = p;
    return r;
}

HRESULT StubDispatch::QueryInterface(REFIID riid, void **p) {
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) || Offers(riid)) {
        *p = this;
        ++Refs;
        return S_OK;
    }
    *p = nullptr;
    return E_NOINTERFACE;
}

void ServerTest::SetUp() {
    StoreTest::SetUp();
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    HMODULE m = LoadLibraryA(VXTEST_SERVER);
    ASSERT_NE(m, nullptr);
    auto reg = (LPFNREGISTERSERVER)GetProcAddress(m, "DllRegisterServer");
    ASSERT_NE(reg, nullptr);
    ASSERT_EQ(reg(), S_OK);
    // Drops the reference used for registering, so that CoCreateInstance has to find the server
    // through the store.
    FreeLibrary(m);
    CLSID clsid;
    ASSERT_EQ(CLSIDFromProgID(u"VxTest.TestObj", &clsid), S_OK);
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, (void **)&Obj),
              S_OK);
}

void ServerTest::TearDown() {
    // The object must go before its library may be unloaded and COM closed. It is null if SetUp
    // stopped early.
    if (Obj != nullptr) Obj->Release();
    CoFreeUnusedLibraries();
    CoUninitialize();
    StoreTest::TearDown();
}

} // namespace porttest

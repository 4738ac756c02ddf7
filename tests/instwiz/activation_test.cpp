// Activation through the store by ProgID, and the host list through the
// exports, the interface's table and IDispatch by name, without a form.
#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include "support/wiz_library.h"

namespace wiztest {
namespace {

class ActivationTest : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        ASSERT_EQ(DllRegisterServer(), S_OK);
    }
};

IInstWiz *CreateByProgId() {
    CLSID clsid{};
    EXPECT_EQ(CLSIDFromProgID(u"VelKorInstWizAx.InstWiz", &clsid), S_OK);
    EXPECT_TRUE(IsEqualCLSID(clsid, CLSID_InstWiz));
    IInstWiz *wiz = nullptr;
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IInstWiz,
                               reinterpret_cast<void **>(&wiz)),
              S_OK);
    return wiz;
}

DISPID IdOf(IDispatch *d, const char16_t *name) {
    LPOLESTR names[] = {const_cast<LPOLESTR>(reinterpret_cast<const OLECHAR *>(name))};
    DISPID id = DISPID_UNKNOWN;
    EXPECT_EQ(d->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
    return id;
}

// The byte offset of a virtual member in its class's function table, as
// the compiler's member pointer holds it (odd: offset + 1); -1 otherwise.
template <class F> long TableOffset(F member) {
    struct {
        uintptr_t Ptr;
        ptrdiff_t Adj;
    } raw;
    static_assert(sizeof member == sizeof raw, "a member pointer of two words");
    memcpy(&raw, &member, sizeof raw);
    return (raw.Ptr & 1) != 0 ? (long)(raw.Ptr - 1) : -1;
}

TEST_F(ActivationTest, ProgIdNamesTheClassAndTheMembersTheirDispids) {
    IInstWiz *wiz = CreateByProgId();
    ASSERT_NE(wiz, nullptr);
    struct Case {
        const char16_t *Name;
        DISPID Id;
        long Offset; // in the function table, as a host bound to it reads it
    } cases[] = {{u"Show", 1, TableOffset(&IInstWiz::Show)},
                 {u"Destroy", 2, TableOffset(&IInstWiz::Destroy)},
                 {u"GetCount", 3, TableOffset(&IInstWiz::GetCount)},
                 {u"getdevice", 4, TableOffset(&IInstWiz::GetDevice)},
                 {u"REMOVEDEVICE", 5, TableOffset(&IInstWiz::RemoveDevice)},
                 {u"AddDevice", 6, TableOffset(&IInstWiz::AddDevice)},
                 {u"Clear", 7, TableOffset(&IInstWiz::Clear)}};
    for (const Case &c : cases) EXPECT_EQ(IdOf(wiz, c.Name), c.Id);

    UINT count = 0;
    EXPECT_EQ(wiz->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 1u);
    ITypeInfo *info = nullptr;
    ASSERT_EQ(wiz->GetTypeInfo(0, 0, &info), S_OK);
    BSTR doc = nullptr;
    EXPECT_EQ(info->GetDocumentation(MEMBERID_NIL, nullptr, &doc, nullptr, nullptr), S_OK);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t *>(doc)),
              u"Dispatch interface for InstWiz Object");
    SysFreeString(doc);
#if defined(__x86_64__) || defined(__i386__) // member pointers read for these only
    for (UINT f = 0; f < 7; ++f) {
        FUNCDESC *fd = nullptr;
        ASSERT_EQ(info->GetFuncDesc(f, &fd), S_OK);
        EXPECT_EQ(fd->memid, cases[f].Id);
        EXPECT_EQ(fd->oVft, cases[f].Offset) << "DISPID " << cases[f].Id;
        info->ReleaseFuncDesc(fd);
    }
#endif
    info->Release();
    EXPECT_EQ(wiz->GetTypeInfo(1, 0, &info), DISP_E_BADINDEX);
    wiz->Release();
    EXPECT_EQ(DllCanUnloadNow(), S_OK);
}

TEST_F(ActivationTest, OutsideTheListNothingIsWrittenOrChanged) {
    char ip[20];
    memset(ip, 'x', sizeof ip);
    int port = 1234;
    for (int i : {-1, 0, 1}) {
        EXPECT_EQ(InstWiz_GetDevice(i, ip, &port), -1);
        EXPECT_EQ(InstWiz_RemoveDevice(i), -1);
    }
    EXPECT_EQ(ip[0], 'x');
    EXPECT_EQ(port, 1234);
    EXPECT_EQ(InstWiz_GetCount(), 0);
    // Null pointers are refused the same way.
    EXPECT_EQ(InstWiz_GetDevice(0, nullptr, &port), -1);
    EXPECT_EQ(InstWiz_GetDevice(0, ip, nullptr), -1);
    EXPECT_EQ(InstWiz_AddDevice(nullptr, 80), -1);
    EXPECT_EQ(InstWiz_GetCount(), 0);
    InstWiz_Clear();
    InstWiz_Destroy(); // without a form: only empties the list
    EXPECT_EQ(InstWiz_GetCount(), 0);
}

TEST_F(ActivationTest, GetDeviceOutsideTheListThroughTheTableAndByName) {
    IInstWiz *wiz = CreateByProgId();
    ASSERT_NE(wiz, nullptr);
    BSTR ip = nullptr;
    LONG port = 7, r = 7;
    EXPECT_EQ(wiz->GetDevice(0, &ip, &port, &r), S_OK);
    EXPECT_EQ(r, -1);
    ASSERT_NE(ip, nullptr);
    EXPECT_EQ(SysStringLen(ip), 0u);
    EXPECT_EQ(port, 0);
    SysFreeString(ip);
    // Null out-pointers are simply not written.
    EXPECT_EQ(wiz->GetDevice(0, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(wiz->GetCount(nullptr), S_OK);

    // By name, as a script calls it: GetDevice(-1, ip, port) with the result.
    BSTR byName = nullptr;
    LONG portByName = 7;
    VARIANT args[3];
    for (VARIANT &a : args) VariantInit(&a);
    args[2].vt = VT_I4;
    args[2].lVal = -1;
    args[1].vt = VT_BYREF | VT_BSTR;
    args[1].pbstrVal = &byName;
    args[0].vt = VT_BYREF | VT_I4;
    args[0].plVal = &portByName;
    DISPPARAMS params{args, nullptr, 3, 0};
    VARIANT result;
    VariantInit(&result);
    EXPECT_EQ(wiz->Invoke(IdOf(wiz, u"GetDevice"), IID_NULL, 0, DISPATCH_METHOD, &params, &result,
                          nullptr, nullptr),
              S_OK);
    EXPECT_EQ(result.vt, VT_I4);
    EXPECT_EQ(result.lVal, -1);
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(SysStringLen(byName), 0u);
    EXPECT_EQ(portByName, 0);
    SysFreeString(byName);
    wiz->Release();
}

} // namespace
} // namespace wiztest

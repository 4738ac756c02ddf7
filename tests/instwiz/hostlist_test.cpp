// The host's device list edited through the exports and read back through
// the exports and IInstWiz, with the form that InstWiz_AddDevice creates.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/wiz_library.h"

namespace wiztest {
namespace {

class HostListTest : public LibraryTest {};

TEST_F(HostListTest, AddingKeepsOneEntryPerAddressAndPort) {
    struct Step {
        const char *Ip;
        int Port;
        int Result;
    } steps[] = {
        {"10.0.0.1", 80, 0},  {"10.0.0.1", 80, -1}, {"10.0.0.1", 8080, 0}, {"10.0.0.2", 80, 0},
        {"10.0.0.2", 80, -1}, {"a=b", 80, 0}, // an address holding "=" stays readable
    };
    for (const Step &s : steps) EXPECT_EQ(InstWiz_AddDevice(s.Ip, s.Port), s.Result) << s.Ip;
    EXPECT_EQ(HostList(),
              (TList{{"10.0.0.1", 80}, {"10.0.0.1", 8080}, {"10.0.0.2", 80}, {"a=b", 80}}));
}

TEST_F(HostListTest, HostTextsAreHandedOverAsTheFormKeysThem) {
    // An address with ":" is cut there, the port read from the text after it.
    EXPECT_EQ(InstWiz_AddDevice("10.0.0.7:8080", 80), 0);
    // A long address comes back cut to 19 characters.
    EXPECT_EQ(InstWiz_AddDevice("device-name-longer-than-19.example", 81), 0);
    EXPECT_EQ(HostList(), (TList{{"10.0.0.7", 8080}, {"device-name-longer-", 81}}));

    IInstWiz *wiz = nullptr;
    IClassFactory *f = nullptr;
    ASSERT_EQ(DllGetClassObject(CLSID_InstWiz, IID_IClassFactory, reinterpret_cast<void **>(&f)),
              S_OK);
    ASSERT_EQ(f->CreateInstance(nullptr, IID_IInstWiz, reinterpret_cast<void **>(&wiz)), S_OK);
    f->Release();
    BSTR ip = nullptr;
    LONG port = 0, r = -2;
    EXPECT_EQ(wiz->GetDevice(1, &ip, &port, &r), S_OK);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t *>(ip), SysStringLen(ip)),
              u"device-name-longer-");
    EXPECT_EQ(port, 81);
    SysFreeString(ip);
    // The interface adds with the same rules; a null text is the empty address.
    BSTR text = SysAllocString(reinterpret_cast<const OLECHAR *>(u"10.0.0.8"));
    EXPECT_EQ(wiz->AddDevice(text, 80, &r), S_OK);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(wiz->AddDevice(text, 80, &r), S_OK);
    EXPECT_EQ(r, -1);
    SysFreeString(text);
    EXPECT_EQ(wiz->GetCount(&r), S_OK);
    EXPECT_EQ(r, 3);
    wiz->Release();
}

TEST_F(HostListTest, RemovingForgetsTheTickOfThatAddressAndPortOnly) {
    for (const char *ip : {"10.0.0.1", "10.0.0.2", "10.0.0.3"})
        ASSERT_EQ(InstWiz_AddDevice(ip, 80), 0);
    ASSERT_EQ(InstWiz_AddDevice("10.0.0.2", 8080), 0);
    EXPECT_EQ(InstWiz_RemoveDevice(0), 0);
    EXPECT_EQ(InstWiz_RemoveDevice(3), -1);
    EXPECT_EQ(HostList(), (TList{{"10.0.0.2", 80}, {"10.0.0.3", 80}, {"10.0.0.2", 8080}}));
    // Removing 10.0.0.2:80 leaves the port-8080 device handed over.
    EXPECT_EQ(InstWiz_RemoveDevice(0), 0);
    EXPECT_EQ(InstWiz_AddDevice("10.0.0.2", 8080), -1);
    // A removed device can be handed over again.
    EXPECT_EQ(InstWiz_AddDevice("10.0.0.1", 80), 0);
    EXPECT_EQ(InstWiz_AddDevice("10.0.0.2", 80), 0);
    EXPECT_EQ(HostList(),
              (TList{{"10.0.0.3", 80}, {"10.0.0.2", 8080}, {"10.0.0.1", 80}, {"10.0.0.2", 80}}));
}

// The form keys its ticks without regard to case, the list compares
// exactly: "host" then finds the tick of "HOST" handed over and adds
// nothing, which must not read as success.
TEST_F(HostListTest, AddingReportsFailureWhenNothingWasAdded) {
    ASSERT_EQ(InstWiz_AddDevice("host", 80), 0);
    ASSERT_EQ(InstWiz_AddDevice("HOST", 80), 0);
    ASSERT_EQ(InstWiz_RemoveDevice(0), 0); // leaves the tick, now keyed "HOST"
    EXPECT_EQ(InstWiz_AddDevice("host", 80), -1);
    EXPECT_EQ(HostList(), (TList{{"HOST", 80}}));
}

TEST_F(HostListTest, ClearAndDestroyEmptyTheListAndForgetTheTicks) {
    ASSERT_EQ(InstWiz_AddDevice("10.0.0.1", 80), 0);
    InstWiz_Clear();
    EXPECT_EQ(InstWiz_GetCount(), 0);
    EXPECT_EQ(InstWiz_AddDevice("10.0.0.1", 80), 0);
    InstWiz_Destroy();
    EXPECT_EQ(InstWiz_GetCount(), 0);
    // A new form knows nothing of the old one.
    EXPECT_EQ(InstWiz_AddDevice("10.0.0.1", 80), 0);
    EXPECT_EQ(HostList(), (TList{{"10.0.0.1", 80}}));
}

} // namespace
} // namespace wiztest

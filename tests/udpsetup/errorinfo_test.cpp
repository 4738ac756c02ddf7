// A string property or GetLastError whose text conversion fails: the
// string allocation is made to fail once, as when memory runs out.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "support/scoutax_host.h"

namespace {

// Calls of SysAllocStringLen still to pass before one fails; -1: none fails.
int FailAfter = -1;

} // namespace

// Interposes the porting layer's allocator for every module of the process.
extern "C" BSTR SysAllocStringLen(const OLECHAR *text, UINT length) {
    typedef BSTR (*TAlloc)(const OLECHAR *, UINT);
    static TAlloc real = reinterpret_cast<TAlloc>(dlsym(RTLD_NEXT, "SysAllocStringLen"));
    if (FailAfter == 0) {
        FailAfter = -1;
        return nullptr;
    }
    if (FailAfter > 0) FailAfter--;
    return real(text, length);
}

namespace {

using namespace scoutaxtest;

class UdpsErrorInfoTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        ASSERT_EQ(CreateUdps(Udps.OutT()), S_OK);
        SetErrorInfo(0, nullptr);
    }
    void TearDown() override { FailAfter = -1; }

    // The thread's error information, taken (and cleared).
    void ExpectErrorInfo(const char *what) {
        Ptr<IErrorInfo> info;
        ASSERT_EQ(GetErrorInfo(0, info.OutT()), S_OK) << what;
        ASSERT_TRUE(info) << what;
        Bstr desc, source;
        GUID guid{};
        EXPECT_EQ(info->GetDescription(desc.Out()), S_OK);
        EXPECT_EQ(desc.Text(), "Out of memory") << what;
        EXPECT_EQ(info->GetSource(source.Out()), S_OK);
        EXPECT_EQ(source.Text(), "ScoutAx.Udps") << what;
        EXPECT_EQ(info->GetGUID(&guid), S_OK);
        EXPECT_TRUE(IsEqualGUID(guid, IID_IUdps)) << what;
    }

    Ptr<IUdps> Udps;
};

TEST_F(UdpsErrorInfoTest, AFailedGetSetsErrorInformation) {
    struct Case {
        const char *Name;
        std::function<HRESULT(BSTR *)> Get;
    } cases[] = {
        {"Name", [&](BSTR *b) { return Udps->get_Name(b); }},
        {"MAC", [&](BSTR *b) { return Udps->get_MAC(b); }},
        {"IP", [&](BSTR *b) { return Udps->get_IP(b); }},
        {"DevType", [&](BSTR *b) { return Udps->get_DevType(b); }},
    };
    for (const Case &c : cases) {
        BSTR b = reinterpret_cast<BSTR>(1);
        FailAfter = 0;
        EXPECT_EQ(c.Get(&b), DISP_E_EXCEPTION) << c.Name;
        EXPECT_EQ(b, nullptr) << c.Name;
        ExpectErrorInfo(c.Name);
        Bstr fine;
        EXPECT_EQ(c.Get(fine.Out()), S_OK) << c.Name << ": only the one allocation failed";
    }
}

TEST_F(UdpsErrorInfoTest, GetLastErrorFailsWholeWhenASecondTextCannotBeMade) {
    for (int failAt : {0, 1}) {
        LONG sdk = -1, sys = -1;
        BSTR a = reinterpret_cast<BSTR>(1), b = reinterpret_cast<BSTR>(1);
        FailAfter = failAt;
        EXPECT_EQ(Udps->GetLastError(&sdk, &sys, &a, &b), DISP_E_EXCEPTION) << failAt;
        EXPECT_EQ(a, nullptr) << failAt << ": nothing half-made is handed out";
        EXPECT_EQ(b, nullptr) << failAt;
        ExpectErrorInfo("GetLastError");
    }
}

// The source names the class whatever the registry holds: the lookup of
// the ProgID would need memory, too, and a host may hold an object of a
// server it has just unregistered.
TEST_F(UdpsErrorInfoTest, TheSourceIsTheProgIdAlsoWithoutRegistration) {
    typedef HRESULT (*TNoArgs)(void);
    ASSERT_EQ(Entry<TNoArgs>("DllUnregisterServer")(), S_OK);
    BSTR b = nullptr;
    FailAfter = 0;
    EXPECT_EQ(Udps->get_Name(&b), DISP_E_EXCEPTION);
    ExpectErrorInfo("Name, unregistered");
    ASSERT_EQ(Entry<TNoArgs>("DllRegisterServer")(), S_OK);
}

TEST_F(UdpsErrorInfoTest, ThroughIDispatchTheHostSeesTheException) {
    DispResult r;
    // The type information first, so that the failure falls on the get.
    ASSERT_EQ(DispIdOf(Udps.Get(), "Name"), 24);
    FailAfter = 0;
    CallByName(Udps.Get(), "Name", DISPATCH_PROPERTYGET, {}, r);
    EXPECT_EQ(r.Hr, DISP_E_EXCEPTION);
    EXPECT_EQ(A(r.Excep.bstrDescription), "Out of memory");
    EXPECT_EQ(A(r.Excep.bstrSource), "ScoutAx.Udps");
}

} // namespace

// A Udps object as a scripting host sees it before any search: its names
// and DISPIDs, the buffer behind the properties, the text conversions and
// the results of calls with bad arguments.
#include <gtest/gtest.h>

#include "support/scoutax_host.h"

namespace {

using namespace scoutaxtest;

class UdpsDispatchTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        ASSERT_EQ(CreateUdps(Udps.OutT()), S_OK);
    }
    Ptr<IUdps> Udps;
};

struct Member {
    const char *Name;
    DISPID Id;
    bool Property, Writable, Text;
};

// The type library's members of IUdps.
const Member Members[] = {
    {"Search", 2, false, false, false},
    {"Setup", 4, false, false, false},
    {"SetDefault", 22, false, false, false},
    {"GetDevice", 19, false, false, false},
    {"GetLastError", 3, false, false, false},
    {"Firmware", 23, true, false, true},
    {"Name", 24, true, true, true},
    {"MAC", 25, true, false, true},
    {"Mask", 27, true, true, true},
    {"Gateway", 28, true, true, true},
    {"FilterIP", 29, true, true, true},
    {"FilterMask", 30, true, true, true},
    {"NvtEnable", 31, true, true, false},
    {"TcpSetupEnable", 32, true, true, false},
    {"DhcpEnable", 34, true, true, false},
    {"DhcpSupport", 35, true, false, false},
    {"DevType", 36, true, false, true},
    {"DevTypeNum", 37, true, false, false},
    {"TeaEnable", 5, true, true, false},
    {"Port", 6, true, true, false},
    {"IP", 7, true, true, true},
    {"GetCount", 8, false, false, false},
    {"GetStatus", 9, false, false, false},
};

TEST_F(UdpsDispatchTest, NamesHaveTheirDispids) {
    for (const Member &m : Members) {
        HRESULT hr;
        EXPECT_EQ(DispIdOf(Udps.Get(), m.Name, &hr), m.Id) << m.Name;
        EXPECT_EQ(hr, S_OK) << m.Name;
    }
    HRESULT hr;
    DispIdOf(Udps.Get(), "Reboot", &hr);
    EXPECT_EQ(hr, DISP_E_UNKNOWNNAME);
    UINT n = 0;
    EXPECT_EQ(Udps->GetTypeInfoCount(&n), S_OK);
    EXPECT_EQ(n, 1u);
    Ptr<ITypeInfo> info;
    EXPECT_EQ(Udps->GetTypeInfo(1, 0, info.OutT()), DISP_E_BADINDEX);
    EXPECT_EQ(Udps->GetTypeInfo(0, 0, info.OutT()), S_OK);
    EXPECT_TRUE(info);
}

// A host may name the arguments: the names of the type library give the
// parameters' positions, and Invoke takes arguments by those ids.
TEST_F(UdpsDispatchTest, ArgumentsByTheirNames) {
    struct Case {
        const char *Member;
        std::vector<std::pair<const char *, DISPID>> Params; // name, position
    } cases[] = {
        {"Setup", {{"i", 0}}},
        {"SetDefault", {{"i", 0}}},
        {"GetDevice", {{"i", 0}}},
        {"GetLastError", {{"ASysDesc", 3}, {"ASdkCode", 0}, {"ASdkDesc", 2}, {"ASysCode", 1}}},
    };
    for (const Case &c : cases) {
        std::vector<std::u16string> text{W(c.Member)};
        for (auto &p : c.Params) text.push_back(W(p.first));
        std::vector<LPOLESTR> names;
        for (std::u16string &t : text) names.push_back(const_cast<LPOLESTR>(t.c_str()));
        std::vector<DISPID> ids(names.size(), -1);
        ASSERT_EQ(Udps->GetIDsOfNames(IID_NULL, names.data(), (UINT)names.size(), 0, ids.data()),
                  S_OK)
            << c.Member;
        for (size_t k = 0; k < c.Params.size(); ++k)
            EXPECT_EQ(ids[k + 1], c.Params[k].second) << c.Member << " " << c.Params[k].first;
    }

    // GetLastError with its [out] arguments named, in another order.
    LONG sdk = -7, sys = -7;
    BSTR sdkDesc = nullptr, sysDesc = nullptr;
    VARIANT args[4];
    DISPID named[4] = {3, 0, 2, 1};
    void *where[4] = {&sysDesc, &sdk, &sdkDesc, &sys};
    for (int k = 0; k < 4; ++k) {
        VariantInit(&args[k]);
        args[k].vt = (VARTYPE)(VT_BYREF | (named[k] >= 2 ? VT_BSTR : VT_I4));
        args[k].byref = where[k];
    }
    DISPPARAMS params = {args, named, 4, 4};
    EXPECT_EQ(Udps->Invoke(DispIdOf(Udps.Get(), "GetLastError"), IID_NULL, 0, DISPATCH_METHOD,
                           &params, nullptr, nullptr, nullptr),
              S_OK);
    EXPECT_EQ(sdk, 0);
    EXPECT_NE(sdkDesc, nullptr);
    EXPECT_NE(sysDesc, nullptr);
    SysFreeString(sdkDesc);
    SysFreeString(sysDesc);
    // A method's one argument by name.
    VARIANT i = I4(5), result;
    VariantInit(&result);
    DISPID iId = 0;
    DISPPARAMS one = {&i, &iId, 1, 1};
    EXPECT_EQ(Udps->Invoke(19, IID_NULL, 0, DISPATCH_METHOD, &one, &result, nullptr, nullptr),
              S_OK);
    EXPECT_EQ(result.vt, VT_I4);
    EXPECT_EQ(result.lVal, -3);
}

TEST_F(UdpsDispatchTest, PropertiesBeforeAnyDeviceAreEmpty) {
    for (const Member &m : Members) {
        if (!m.Property) continue;
        DispResult r;
        CallById(Udps.Get(), m.Id, DISPATCH_PROPERTYGET, {}, r);
        ASSERT_EQ(r.Hr, S_OK) << m.Name;
        if (m.Text) {
            ASSERT_EQ(r.Value.vt, VT_BSTR) << m.Name;
            EXPECT_NE(r.Value.bstrVal, nullptr) << m.Name << ": empty, not null";
            EXPECT_EQ(SysStringLen(r.Value.bstrVal), 0u) << m.Name;
        } else {
            ASSERT_EQ(r.Value.vt, VT_I4) << m.Name;
            EXPECT_EQ(r.Value.lVal, 0) << m.Name;
        }
    }
}

TEST_F(UdpsDispatchTest, ReadOnlyPropertiesRefuseAPut) {
    for (const Member &m : Members) {
        if (!m.Property || m.Writable) continue;
        DispResult r;
        CallById(Udps.Get(), m.Id, DISPATCH_PROPERTYPUT, {m.Text ? Str("x") : I4(1)}, r);
        EXPECT_EQ(r.Hr, DISP_E_MEMBERNOTFOUND) << m.Name;
    }
}

TEST_F(UdpsDispatchTest, PutsChangeOnlyTheBufferAndKeepWholeTexts) {
    struct Case {
        const char *Name;
        VARIANT Value;
        std::string Text; // for texts
        LONG Number;      // for numbers
    } cases[] = {
        {"Mask", Str("255.255.255.255.255"), "255.255.255.255.255", 0},
        {"Name", Str(std::string(120, 'n')), std::string(120, 'n'), 0},
        {"Name", Str("B\xC3\xBCro \xE2\x98\x83"), "B\xC3\xBCro \xE2\x98\x83", 0},
        {"Name", Str("\xF0\x9F\x93\xA1 mast"), "\xF0\x9F\x93\xA1 mast", 0},
        {"Gateway", Str("10.0.0.1"), "10.0.0.1", 0},
        {"FilterIP", Str(""), "", 0},
        {"FilterMask", Str("255.0.0.0"), "255.0.0.0", 0},
        {"IP", Str("10.200.9.9"), "10.200.9.9", 0},
        {"Port", I4(0x12345), "", 0x12345},
        {"NvtEnable", I4(-1), "", -1},
        {"TcpSetupEnable", I4(256), "", 256},
        {"DhcpEnable", I4(3), "", 3},
        {"TeaEnable", I4(0x7FFFFFFF), "", 0x7FFFFFFF},
    };
    for (Case &c : cases) {
        bool text = c.Value.vt == VT_BSTR;
        DispResult put, get;
        CallByName(Udps.Get(), c.Name, DISPATCH_PROPERTYPUT, {c.Value}, put);
        ASSERT_EQ(put.Hr, S_OK) << c.Name;
        CallByName(Udps.Get(), c.Name, DISPATCH_PROPERTYGET, {}, get);
        ASSERT_EQ(get.Hr, S_OK) << c.Name;
        if (text) {
            ASSERT_EQ(get.Value.vt, VT_BSTR) << c.Name;
            EXPECT_EQ(A(get.Value.bstrVal), c.Text) << c.Name;
        } else {
            ASSERT_EQ(get.Value.vt, VT_I4) << c.Name;
            EXPECT_EQ(get.Value.lVal, c.Number) << c.Name << ": no range check";
        }
    }
}

TEST_F(UdpsDispatchTest, TextPutsStopAtTheFirstZeroAndTakeNullAsEmpty) {
    Bstr name;
    OLECHAR withZero[] = {u'a', u'b', 0, u'c', u'd'};
    BSTR b = SysAllocStringLen(withZero, 5);
    EXPECT_EQ(Udps->put_Name(b), S_OK);
    SysFreeString(b);
    EXPECT_EQ(Udps->get_Name(name.Out()), S_OK);
    EXPECT_EQ(name.Text(), "ab");

    // An unpaired surrogate has no text of its own: U+FFFD stands for it.
    OLECHAR lone[] = {0xD800, u'a'};
    b = SysAllocStringLen(lone, 2);
    EXPECT_EQ(Udps->put_Name(b), S_OK);
    SysFreeString(b);
    EXPECT_EQ(Udps->get_Name(name.Out()), S_OK);
    EXPECT_EQ(name.Text(), "\xEF\xBF\xBD"
                           "a");

    Bstr ip("10.1.1.1");
    EXPECT_EQ(Udps->put_IP(ip.Get()), S_OK);
    EXPECT_EQ(Udps->put_IP(nullptr), S_OK);
    Bstr back;
    EXPECT_EQ(Udps->get_IP(back.Out()), S_OK);
    ASSERT_NE(back.Get(), nullptr);
    EXPECT_EQ(back.Text(), "");
}

TEST_F(UdpsDispatchTest, MethodsBeforeAnySearch) {
    Bstr name("kept");
    ASSERT_EQ(Udps->put_Name(name.Get()), S_OK);
    struct Case {
        const char *Name;
        std::vector<LONG> Args;
        LONG Result;
    } cases[] = {
        {"GetCount", {}, 0},    {"GetStatus", {}, UDPS_STATUS_READY},
        {"GetDevice", {0}, -3}, {"GetDevice", {-1}, -3},
        {"Setup", {0}, -3},     {"SetDefault", {0}, -3},
    };
    for (const Case &c : cases) {
        std::vector<VARIANT> args;
        for (LONG a : c.Args) args.push_back(I4(a));
        DispResult r;
        CallByName(Udps.Get(), c.Name, DISPATCH_METHOD, args, r);
        ASSERT_EQ(r.Hr, S_OK) << c.Name;
        ASSERT_EQ(r.Value.vt, VT_I4) << c.Name;
        EXPECT_EQ(r.Value.lVal, c.Result) << c.Name;
    }
    Bstr back;
    EXPECT_EQ(Udps->get_Name(back.Out()), S_OK);
    EXPECT_EQ(back.Text(), "kept") << "-3 leaves the buffer alone";
    EXPECT_TRUE(DebugLines().empty()) << "-3 sends no event";
}

TEST_F(UdpsDispatchTest, GetLastErrorHandsOutNewStrings) {
    LONG sdk = -7, sys = -7;
    Bstr sdkDesc, sysDesc;
    ASSERT_EQ(Udps->GetLastError(&sdk, &sys, sdkDesc.Out(), sysDesc.Out()), S_OK);
    EXPECT_EQ(sdk, 0) << "the UDP library has no codes of its own";
    EXPECT_NE(sdkDesc.Get(), nullptr);
    EXPECT_NE(sysDesc.Get(), nullptr);

    // Through IDispatch the four are by-reference arguments.
    LONG s1 = -7, s2 = -7;
    BSTR d1 = nullptr, d2 = nullptr;
    VARIANT args[4];
    for (VARIANT &v : args) VariantInit(&v);
    args[3].vt = VT_I4 | VT_BYREF; // reverse order: ASdkCode is the last
    args[3].plVal = &s1;
    args[2].vt = VT_I4 | VT_BYREF;
    args[2].plVal = &s2;
    args[1].vt = VT_BSTR | VT_BYREF;
    args[1].pbstrVal = &d1;
    args[0].vt = VT_BSTR | VT_BYREF;
    args[0].pbstrVal = &d2;
    DISPPARAMS params = {args, nullptr, 4, 0};
    VARIANT result;
    VariantInit(&result);
    EXPECT_EQ(Udps->Invoke(DispIdOf(Udps.Get(), "GetLastError"), IID_NULL, 0, DISPATCH_METHOD,
                           &params, &result, nullptr, nullptr),
              S_OK);
    EXPECT_EQ(s1, 0);
    EXPECT_EQ(s2, sys);
    EXPECT_EQ(A(d1), sdkDesc.Text());
    EXPECT_EQ(A(d2), sysDesc.Text());
    SysFreeString(d1);
    SysFreeString(d2);
    VariantClear(&result);
}

TEST_F(UdpsDispatchTest, NullOutPointersGiveEPointer) {
    IUdps *u = Udps.Get();
    LONG l;
    BSTR b;
    struct Case {
        const char *Name;
        std::function<HRESULT()> Call;
    } cases[] = {
        {"Search", [&] { return u->Search(nullptr); }},
        {"Setup", [&] { return u->Setup(0, nullptr); }},
        {"SetDefault", [&] { return u->SetDefault(0, nullptr); }},
        {"GetDevice", [&] { return u->GetDevice(0, nullptr); }},
        {"GetCount", [&] { return u->GetCount(nullptr); }},
        {"GetStatus", [&] { return u->GetStatus(nullptr); }},
        {"GetLastError 1", [&] { return u->GetLastError(nullptr, &l, &b, &b); }},
        {"GetLastError 2", [&] { return u->GetLastError(&l, nullptr, &b, &b); }},
        {"GetLastError 3", [&] { return u->GetLastError(&l, &l, nullptr, &b); }},
        {"GetLastError 4", [&] { return u->GetLastError(&l, &l, &b, nullptr); }},
        {"Firmware", [&] { return u->get_Firmware(nullptr); }},
        {"Name", [&] { return u->get_Name(nullptr); }},
        {"MAC", [&] { return u->get_MAC(nullptr); }},
        {"Mask", [&] { return u->get_Mask(nullptr); }},
        {"Gateway", [&] { return u->get_Gateway(nullptr); }},
        {"FilterIP", [&] { return u->get_FilterIP(nullptr); }},
        {"FilterMask", [&] { return u->get_FilterMask(nullptr); }},
        {"NvtEnable", [&] { return u->get_NvtEnable(nullptr); }},
        {"TcpSetupEnable", [&] { return u->get_TcpSetupEnable(nullptr); }},
        {"DhcpEnable", [&] { return u->get_DhcpEnable(nullptr); }},
        {"DhcpSupport", [&] { return u->get_DhcpSupport(nullptr); }},
        {"DevType", [&] { return u->get_DevType(nullptr); }},
        {"DevTypeNum", [&] { return u->get_DevTypeNum(nullptr); }},
        {"TeaEnable", [&] { return u->get_TeaEnable(nullptr); }},
        {"Port", [&] { return u->get_Port(nullptr); }},
        {"IP", [&] { return u->get_IP(nullptr); }},
    };
    for (const Case &c : cases) EXPECT_EQ(c.Call(), E_POINTER) << c.Name;
}

TEST_F(UdpsDispatchTest, InvokeWantsTheNullInterfaceId) {
    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    VARIANT result;
    VariantInit(&result);
    EXPECT_EQ(Udps->Invoke(8, IID_IUdps, 0, DISPATCH_METHOD, &none, &result, nullptr, nullptr),
              DISP_E_UNKNOWNINTERFACE);
    EXPECT_EQ(Udps->Invoke(8, IID_NULL, 0, DISPATCH_METHOD, &none, &result, nullptr, nullptr),
              S_OK);
    EXPECT_EQ(result.vt, VT_I4);
}

} // namespace

// The registered type library ScoutAx 1.0 as a host's tools read it: help
// texts, the coclass and its interfaces, the events and the enumerations.
#include <gtest/gtest.h>

#include "support/scoutax_host.h"

namespace {

using namespace scoutaxtest;

class UdpsTypeLibTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        ASSERT_EQ(LoadRegTypeLib(LIBID_ScoutAx, 1, 0, 0, Lib.OutT()), S_OK);
    }
    // The documentation string of a type (or of the library: -1).
    std::string Doc(INT index, std::string *name = nullptr) {
        Bstr n, d;
        EXPECT_EQ(Lib->GetDocumentation(index, n.Out(), d.Out(), nullptr, nullptr), S_OK);
        if (name != nullptr) *name = n.Text();
        return d.Text();
    }
    Ptr<ITypeInfo> Info(REFGUID guid) {
        Ptr<ITypeInfo> info;
        EXPECT_EQ(Lib->GetTypeInfoOfGuid(guid, info.OutT()), S_OK);
        return Ptr<ITypeInfo>(info.Detach());
    }
    Ptr<ITypeLib> Lib;
};

TEST_F(UdpsTypeLibTest, LibraryAndTypesWithTheirHelpTexts) {
    TLIBATTR *attr = nullptr;
    ASSERT_EQ(Lib->GetLibAttr(&attr), S_OK);
    EXPECT_EQ(attr->wMajorVerNum, 1);
    EXPECT_EQ(attr->wMinorVerNum, 0);
    EXPECT_EQ(attr->lcid, 0x409u);
    Lib->ReleaseTLibAttr(attr);
    std::string name;
    EXPECT_EQ(Doc(-1, &name), "Vexlo UDP Setup ActiveX Library");
    EXPECT_EQ(name, "ScoutAx");

    struct Type {
        const GUID *Guid;
        const char *Name;
        TYPEKIND Kind;
        const char *Help;
    } types[] = {
        {&IID_IUdps, "IUdps", TKIND_DISPATCH, "Dispatch interface for UdpSetup Object"},
        {&DIID_IUdpsEvents, "IUdpsEvents", TKIND_DISPATCH, "Events interface for UdpSetup Object"},
        {&CLSID_Udps, "Udps", TKIND_COCLASS, "UdpSetup Object"},
        {&GUID_UdpsErrorT, "UdpsErrorT", TKIND_ENUM, ""},
        {&GUID_UdpsStatusT, "UdpsStatusT", TKIND_ENUM, ""},
    };
    for (const Type &t : types) {
        Ptr<ITypeInfo> info = Info(*t.Guid);
        ASSERT_TRUE(info) << t.Name;
        Bstr n, d;
        EXPECT_EQ(info->GetDocumentation(MEMBERID_NIL, n.Out(), d.Out(), nullptr, nullptr), S_OK);
        EXPECT_EQ(n.Text(), t.Name);
        EXPECT_EQ(d.Text(), t.Help) << t.Name;
        TYPEATTR *a = nullptr;
        ASSERT_EQ(info->GetTypeAttr(&a), S_OK);
        EXPECT_EQ(a->typekind, t.Kind) << t.Name;
        if (*t.Guid == IID_IUdps) {
            EXPECT_TRUE(a->wTypeFlags & TYPEFLAG_FDUAL);
            EXPECT_TRUE(a->wTypeFlags & TYPEFLAG_FOLEAUTOMATION);
        }
        if (*t.Guid == CLSID_Udps) {
            EXPECT_TRUE(a->wTypeFlags & TYPEFLAG_FCANCREATE);
        }
        info->ReleaseTypeAttr(a);
    }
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

// A host that binds to the function table reads each member's offset from
// the type information: it must be where the C++ interface has it.
TEST_F(UdpsTypeLibTest, EachMemberSitsAtItsOffsetInTheFunctionTable) {
#if !defined(__x86_64__) && !defined(__i386__)
    GTEST_SKIP() << "member pointers read for this processor only";
#endif
    struct Entry {
        MEMBERID Id;
        INVOKEKIND Kind;
        long Offset;
    } table[] = {
        {2, INVOKE_FUNC, TableOffset(&IUdps::Search)},
        {4, INVOKE_FUNC, TableOffset(&IUdps::Setup)},
        {22, INVOKE_FUNC, TableOffset(&IUdps::SetDefault)},
        {19, INVOKE_FUNC, TableOffset(&IUdps::GetDevice)},
        {3, INVOKE_FUNC, TableOffset(&IUdps::GetLastError)},
        {23, INVOKE_PROPERTYGET, TableOffset(&IUdps::get_Firmware)},
        {24, INVOKE_PROPERTYGET, TableOffset(&IUdps::get_Name)},
        {24, INVOKE_PROPERTYPUT, TableOffset(&IUdps::put_Name)},
        {25, INVOKE_PROPERTYGET, TableOffset(&IUdps::get_MAC)},
        {27, INVOKE_PROPERTYGET, TableOffset(&IUdps::get_Mask)},
        {27, INVOKE_PROPERTYPUT, TableOffset(&IUdps::put_Mask)},
        {28, INVOKE_PROPERTYGET, TableOffset(&IUdps::get_Gateway)},
        {28, INVOKE_PROPERTYPUT, TableOffset(&IUdps::put_Gateway)},
        {29, INVOKE_PROPERTYGET, TableOffset(&IUdps::get_FilterIP)},
        {29, INVOKE_PROPERTYPUT, TableOffset(&IUdps::put_FilterIP)},
        {30, INVOKE_PROPERTYGET, TableOffset(&IUdps::get_FilterMask)},
        {30, INVOKE_PROPERTYPUT, TableOffset(&IUdps::put_FilterMask)},
        {31, INVOKE_PROPERTYGET, TableOffset(&IUdps::get_NvtEnable)},
        {31, INVOKE_PROPERTYPUT, TableOffset(&IUdps::put_NvtEnable)},
        {32, INVOKE_PROPERTYGET, TableOffset(&IUdps::get_TcpSetupEnable)},
        {32, INVOKE_PROPERTYPUT, TableOffset(&IUdps::put_TcpSetupEnable)},
        {34, INVOKE_PROPERTYGET, TableOffset(&IUdps::get_DhcpEnable)},
        {34, INVOKE_PROPERTYPUT, TableOffset(&IUdps::put_DhcpEnable)},
        {35, INVOKE_PROPERTYGET, TableOffset(&IUdps::get_DhcpSupport)},
        {36, INVOKE_PROPERTYGET, TableOffset(&IUdps::get_DevType)},
        {37, INVOKE_PROPERTYGET, TableOffset(&IUdps::get_DevTypeNum)},
        {5, INVOKE_PROPERTYGET, TableOffset(&IUdps::get_TeaEnable)},
        {5, INVOKE_PROPERTYPUT, TableOffset(&IUdps::put_TeaEnable)},
        {6, INVOKE_PROPERTYGET, TableOffset(&IUdps::get_Port)},
        {6, INVOKE_PROPERTYPUT, TableOffset(&IUdps::put_Port)},
        {7, INVOKE_PROPERTYGET, TableOffset(&IUdps::get_IP)},
        {7, INVOKE_PROPERTYPUT, TableOffset(&IUdps::put_IP)},
        {8, INVOKE_FUNC, TableOffset(&IUdps::GetCount)},
        {9, INVOKE_FUNC, TableOffset(&IUdps::GetStatus)},
    };
    Ptr<ITypeInfo> info = Info(IID_IUdps);
    ASSERT_TRUE(info);
    TYPEATTR *a = nullptr;
    ASSERT_EQ(info->GetTypeAttr(&a), S_OK);
    WORD funcs = a->cFuncs;
    info->ReleaseTypeAttr(a);
    ASSERT_EQ(funcs, sizeof table / sizeof table[0]);
    for (UINT f = 0; f < funcs; ++f) {
        FUNCDESC *fd = nullptr;
        ASSERT_EQ(info->GetFuncDesc(f, &fd), S_OK);
        const Entry &e = table[f];
        EXPECT_EQ(fd->memid, e.Id) << "member " << f;
        EXPECT_EQ(fd->invkind, e.Kind) << "member " << f;
        EXPECT_EQ(fd->oVft, e.Offset) << "member " << f << " (DISPID " << fd->memid << ")";
        info->ReleaseFuncDesc(fd);
    }
}

TEST_F(UdpsTypeLibTest, TheCoclassSendsIUdpsEventsByDefault) {
    Ptr<ITypeInfo> cls = Info(CLSID_Udps);
    ASSERT_TRUE(cls);
    TYPEATTR *a = nullptr;
    ASSERT_EQ(cls->GetTypeAttr(&a), S_OK);
    WORD n = a->cImplTypes;
    cls->ReleaseTypeAttr(a);
    ASSERT_EQ(n, 2);
    struct Impl {
        INT Flags;
        const GUID *Guid;
    } want[] = {{IMPLTYPEFLAG_FDEFAULT, &IID_IUdps},
                {IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE, &DIID_IUdpsEvents}};
    for (UINT i = 0; i < 2; ++i) {
        INT flags = 0;
        HREFTYPE ref = 0;
        ASSERT_EQ(cls->GetImplTypeFlags(i, &flags), S_OK);
        EXPECT_EQ(flags, want[i].Flags) << i;
        ASSERT_EQ(cls->GetRefTypeOfImplType(i, &ref), S_OK);
        Ptr<ITypeInfo> impl;
        ASSERT_EQ(cls->GetRefTypeInfo(ref, impl.OutT()), S_OK);
        TYPEATTR *ia = nullptr;
        ASSERT_EQ(impl->GetTypeAttr(&ia), S_OK);
        EXPECT_TRUE(IsEqualGUID(ia->guid, *want[i].Guid)) << i;
        impl->ReleaseTypeAttr(ia);
    }
}

TEST_F(UdpsTypeLibTest, EventsAndEnumerations) {
    Ptr<ITypeInfo> events = Info(DIID_IUdpsEvents);
    ASSERT_TRUE(events);
    const char *names[] = {"OnSearch", "OnSearching", "OnSetupRunning", "OnSetup", "OnError"};
    for (int i = 0; i < 5; ++i) {
        std::u16string w = W(names[i]);
        LPOLESTR n[1] = {const_cast<LPOLESTR>(w.c_str())};
        MEMBERID id = -1;
        EXPECT_EQ(events->GetIDsOfNames(n, 1, &id), S_OK) << names[i];
        EXPECT_EQ(id, i + 1) << names[i];
    }

    struct Enum {
        const GUID *Guid;
        std::vector<std::pair<std::string, LONG>> Values;
    } enums[] = {
        {&GUID_UdpsErrorT, {{"UDPS_ERROR_SEARCH", 0}, {"UDPS_ERROR_SETUP", 1}}},
        {&GUID_UdpsStatusT,
         {{"UDPS_STATUS_READY", 0}, {"UDPS_STATUS_SEARCH", 1}, {"UDPS_STATUS_SETUP", 2}}},
    };
    for (const Enum &e : enums) {
        Ptr<ITypeInfo> info = Info(*e.Guid);
        ASSERT_TRUE(info);
        TYPEATTR *a = nullptr;
        ASSERT_EQ(info->GetTypeAttr(&a), S_OK);
        ASSERT_EQ(a->cVars, e.Values.size());
        info->ReleaseTypeAttr(a);
        for (UINT i = 0; i < e.Values.size(); ++i) {
            VARDESC *v = nullptr;
            ASSERT_EQ(info->GetVarDesc(i, &v), S_OK);
            Bstr name;
            UINT count = 0;
            info->GetNames(v->memid, name.Out(), 1, &count);
            EXPECT_EQ(name.Text(), e.Values[i].first);
            ASSERT_NE(v->lpvarValue, nullptr);
            EXPECT_EQ(v->lpvarValue->lVal, e.Values[i].second) << e.Values[i].first;
            info->ReleaseVarDesc(v);
        }
    }
}

} // namespace

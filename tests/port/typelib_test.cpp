// Type libraries: the text format, reading one from a module's file, the
// type information, registration, and the check of a class's member table.
#include <dlfcn.h>

#include <fstream>

#include "support/com_fixture.h"
#include "testsrv.h"

using porttest::Call;
using porttest::StoreTest;
using porttest::U8;
using porttest::W;

namespace {

// Parses the text into a library and hands back the only reference, which the caller must release.
// The pointer starts as null, so a failed load that leaves it alone still returns null.
ITypeLib *FromText(const std::string &text, HRESULT *hr = nullptr) {
    ITypeLib *lib = nullptr;
    HRESULT r = VxLoadTypeLibFromText(text.data(), text.size(), &lib);
    if (hr != nullptr) *hr = r;
    return lib;
}

// Gets the name and the help text in one GetDocumentation call. MEMBERID_NIL asks about the type
// itself, and a member's DISPID asks about that member. The callee allocates both strings for the
// caller, so they are freed here once copied.
std::string Name(ITypeInfo *info, MEMBERID id = MEMBERID_NIL, std::string *doc = nullptr) {
    BSTR n = nullptr, d = nullptr;
    info->GetDocumentation(id, &n, &d, nullptr, nullptr);
    std::string out = U8(n);
    if (doc != nullptr) *doc = U8(d);
    SysFreeString(n);
    SysFreeString(d);
    return out;
}

TEST(TypeLibTest, ReadFromAModuleWithoutRunningIt) {
    ITypeLib *lib = nullptr;
    std::u16string path = W(VXTEST_TLBONLY);
    ASSERT_EQ(LoadTypeLib(path.c_str(), &lib), S_OK); // its constructor aborts when run
    // With RTLD_NOLOAD, dlopen maps nothing and returns a handle only for a module already in the
    // process. Null therefore shows that LoadTypeLib read the file without loading it.
    EXPECT_EQ(dlopen(VXTEST_TLBONLY, RTLD_NOW | RTLD_NOLOAD), nullptr);
    EXPECT_EQ(lib->GetTypeInfoCount(), 4u);
    lib->Release();
    // A module without one, and a file that is not there.
    std::u16string plain = W(VXTEST_RESMOD);
    // At this point lib still holds the pointer released above, so the null check after the two
    // failing loads shows that a failure resets the output.
    EXPECT_EQ(LoadTypeLib(plain.c_str(), &lib), TYPE_E_CANTLOADLIBRARY);
    EXPECT_EQ(LoadTypeLib(u"/nonexistent.tlb", &lib), TYPE_E_CANTLOADLIBRARY);
    EXPECT_EQ(lib, nullptr);
}

TEST(TypeLibTest, TypeInformationOfTheText) {
    ITypeLib *lib = nullptr;
    std::u16string path = W(VXTEST_TLB);
    ASSERT_EQ(LoadTypeLib(path.c_str(), &lib), S_OK);
    TLIBATTR *la;
    ASSERT_EQ(lib->GetLibAttr(&la), S_OK);
    EXPECT_TRUE(IsEqualGUID(la->guid, LIBID_VxTestLib));
    EXPECT_EQ(la->lcid, 0x409u);
    EXPECT_EQ(la->wMajorVerNum, 1);
    EXPECT_EQ(la->wMinorVerNum, 0);
    EXPECT_EQ(la->syskind, SYS_WIN64);
    lib->ReleaseTLibAttr(la);
    BSTR doc = nullptr;
    // Index -1 asks for the documentation of the library itself instead of one of its types.
    lib->GetDocumentation(-1, nullptr, &doc, nullptr, nullptr);
    EXPECT_EQ(U8(doc), "Port test library");
    SysFreeString(doc);

    ITypeInfo *iface = nullptr;
    ASSERT_EQ(lib->GetTypeInfoOfGuid(IID_ITestObj, &iface), S_OK);
    TYPEATTR *ta;
    ASSERT_EQ(iface->GetTypeAttr(&ta), S_OK);
    EXPECT_EQ(ta->typekind, TKIND_DISPATCH);
    EXPECT_TRUE(ta->wTypeFlags & TYPEFLAG_FDUAL);
    EXPECT_EQ(ta->cFuncs, 11);
    // The seven members inherited through IDispatch and the eleven of its own, at 8 bytes a
    // pointer, make 18 * 8 = 144.
    EXPECT_EQ(ta->cbSizeVft, (7 + 11) * 8);
    iface->ReleaseTypeAttr(ta);
    std::string help;
    EXPECT_EQ(Name(iface, MEMBERID_NIL, &help), "ITestObj");
    EXPECT_EQ(help, "Test object interface");
    EXPECT_EQ(Name(iface, 1, &help), "Add");
    EXPECT_EQ(help, "adds");

    FUNCDESC *fd;
    // GetFuncDesc takes a zero-based position, not a DISPID: position 1 is the member whose memid
    // is 2. GetNames below takes the DISPID instead.
    ASSERT_EQ(iface->GetFuncDesc(1, &fd), S_OK); // Echo
    EXPECT_EQ(fd->memid, 2);
    EXPECT_EQ(fd->invkind, INVOKE_FUNC);
    EXPECT_EQ(fd->cParams, 4);
    // Slots 0 to 6 belong to IDispatch and slot 7 to the first member, at offset 56, so this one
    // is slot 8 at offset 64.
    EXPECT_EQ(fd->oVft, 8 * 8) << "the second member after IDispatch's seven";
    // The description keeps the vtable's form: the return type is HRESULT, and the retval is
    // counted as the last of the four parameters.
    EXPECT_EQ(fd->elemdescFunc.tdesc.vt, VT_HRESULT);
    EXPECT_EQ(fd->lprgelemdescParam[0].tdesc.vt, VT_BSTR);
    EXPECT_EQ(fd->lprgelemdescParam[0].paramdesc.wParamFlags, PARAMFLAG_FIN);
    EXPECT_EQ(fd->lprgelemdescParam[1].tdesc.vt, VT_PTR);
    EXPECT_EQ(fd->lprgelemdescParam[1].tdesc.lptdesc->vt, VT_BSTR);
    EXPECT_EQ(fd->lprgelemdescParam[3].paramdesc.wParamFlags, PARAMFLAG_FOUT | PARAMFLAG_FRETVAL);
    iface->ReleaseFuncDesc(fd);
    BSTR names[5];
    UINT n = 0;
    // Five slots would be enough for the member and all four parameters. Only the first n are
    // filled, so the loop below frees n strings and not five.
    ASSERT_EQ(iface->GetNames(2, names, 5, &n), S_OK);
    ASSERT_EQ(n, 4u) << "the member and its parameters but the retval";
    EXPECT_EQ(U8(names[0]), "Echo");
    EXPECT_EQ(U8(names[2]), "copy");
    for (UINT i = 0; i < n; ++i) SysFreeString(names[i]);

    // The enumeration behind Color's retval.
    ASSERT_EQ(iface->GetFuncDesc(8, &fd), S_OK);
    // A retval is passed by pointer, so the enumeration's own description is one step further,
    // behind lptdesc.
    const TYPEDESC *color = fd->lprgelemdescParam[0].tdesc.lptdesc;
    ASSERT_EQ(color->vt, VT_USERDEFINED);
    ITypeInfo *en = nullptr;
    // An HREFTYPE has a meaning only within the type information that supplied it, so iface has to
    // resolve it.
    ASSERT_EQ(iface->GetRefTypeInfo(color->hreftype, &en), S_OK);
    EXPECT_EQ(Name(en), "TestColorT");
    VARDESC *vd;
    // Position 1 is the second constant. For VAR_CONST the value is held in a variant behind
    // lpvarValue.
    ASSERT_EQ(en->GetVarDesc(1, &vd), S_OK);
    EXPECT_EQ(vd->varkind, VAR_CONST);
    EXPECT_EQ(vd->lpvarValue->lVal, 1);
    EXPECT_EQ(Name(en, vd->memid, &help), "TEST_GREEN");
    EXPECT_EQ(help, "green");
    en->Release();
    iface->Release();

    // The class: default interface and default source.
    ITypeInfo *cls = nullptr;
    ASSERT_EQ(lib->GetTypeInfoOfGuid(CLSID_TestObj, &cls), S_OK);
    ASSERT_EQ(cls->GetTypeAttr(&ta), S_OK);
    EXPECT_EQ(ta->typekind, TKIND_COCLASS);
    EXPECT_TRUE(ta->wTypeFlags & TYPEFLAG_FCANCREATE);
    ASSERT_EQ(ta->cImplTypes, 2);
    cls->ReleaseTypeAttr(ta);
    INT flags;
    HREFTYPE ref;
    ITypeInfo *src = nullptr;
    // The class lists two interfaces, and position 1 is the one it fires events through. Both
    // flags must be set: FSOURCE marks it as outgoing, and FDEFAULT makes it the one used when a
    // client names none.
    ASSERT_EQ(cls->GetImplTypeFlags(1, &flags), S_OK);
    EXPECT_EQ(flags, IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE);
    // Getting from the class to its event interface takes two calls: the first gives a reference
    // handle for the position, and the second turns that handle into type information.
    ASSERT_EQ(cls->GetRefTypeOfImplType(1, &ref), S_OK);
    ASSERT_EQ(cls->GetRefTypeInfo(ref, &src), S_OK);
    EXPECT_EQ(Name(src), "ITestEvents");
    ASSERT_EQ(src->GetTypeAttr(&ta), S_OK);
    EXPECT_TRUE(IsEqualGUID(ta->guid, DIID_ITestEvents));
    EXPECT_EQ(ta->typekind, TKIND_DISPATCH);
    // The event interface is reached through Invoke alone, so unlike ITestObj it must not carry
    // the dual flag.
    EXPECT_FALSE(ta->wTypeFlags & TYPEFLAG_FDUAL);
    src->ReleaseTypeAttr(ta);
    src->Release();
    cls->Release();
    lib->Release(); // infos keep the library: released last here
}

TEST(TypeLibTest, TextErrorsNameTheLine) {
    const std::string head = "library L {00000000-0000-0000-0000-000000000001}\n";
    const std::string iface = "interface I {00000000-0000-0000-0000-000000000002} dual\n";
    // Why is a fragment that the message must contain, so a case can pin the line number, the
    // wording or both.
    struct Case {
        std::string Text, Why;
    } cases[] = {
        {"", "no library statement"},
        {"interface I {00000000-0000-0000-0000-000000000002}\n", "line 1: the text must start"},
        {"library L\n", "line 1: GUID expected"},
        {head + "library M {00000000-0000-0000-0000-000000000003}\n", "line 2:"},
        {head + iface + "  method 1 A(\n", "line 3:"},
        {head + iface + "  method x A()\nend\n", "line 3: DISPID expected"},
        {head + iface + "  method 1 A([out] long v)\nend\n", "line 3: an [out] parameter"},
        {head + iface + "  method 1 A()\n  method 1 B()\nend\n", "line 4: DISPID 1 used twice"},
        {head + iface + "  method 1 A([in] Missing v)\nend\n", "unknown type Missing"},
        {head + iface + "  method 1 A()\n", "\"end\" missing for I"},
        {head + "coclass C {00000000-0000-0000-0000-000000000004}\n  default interface J\nend\n",
         "unknown interface J"},
        {head + "enum E\n  A = x\nend\n", "line 3: 32-bit value expected"},
        {head + iface + "  method 1 A() help \"open\nend\n", "line 3: unterminated text"},
        // Names are identifiers: what a lookup by name gets back from a BSTR.
        {head + "interface I\xff {00000000-0000-0000-0000-000000000002}\nend\n",
         "line 2: type name \"I\xff\" is no identifier"},
        {head + iface + "  method 1 A-B()\nend\n", "line 3: member name \"A-B\" is no identifier"},
        {head + iface + "  method 1 A([in] long 2x)\nend\n", "line 3: parameter name \"2x\""},
        {head + "enum E\n  A.B = 1\nend\n", "line 3: constant name \"A.B\""},
    };
    for (const Case &c : cases) {
        HRESULT hr;
        ITypeLib *lib = FromText(c.Text, &hr);
        EXPECT_EQ(hr, TYPE_E_INVDATAREAD) << c.Text;
        EXPECT_EQ(lib, nullptr);
        char why[256];
        // The call takes neither a library nor a status, so the message is fetched before the next
        // case loads another text.
        VxTypeLibError(why, sizeof why);
        EXPECT_NE(std::string(why).find(c.Why), std::string::npos) << why;
    }
}

using TypeLibRegistryTest = StoreTest;

TEST_F(TypeLibRegistryTest, RegisteredLibraryLoadsByIdAndVersion) {
    ITypeLib *lib = nullptr;
    // The store is new for each test, so nothing has been registered yet and the lookup must fail.
    EXPECT_EQ(LoadRegTypeLib(LIBID_VxTestLib, 1, 0, 0, &lib), TYPE_E_LIBNOTREGISTERED);
    // Version 1.2 of the same library in a file of its own.
    std::ifstream in(VXTEST_TLB);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Both strings are 11 characters long, so only the minor version changes. The GUID stays the
    // same, which makes the two files two versions of one library.
    text.replace(text.find("version 1.0"), 11, "version 1.2");
    // The blank in the file name checks that a registered path comes back whole and is not cut at
    // a space.
    std::string file = Dir + "/v12 with blank.tlb";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // LoadTypeLib reads it.
    std::ofstream(file) << text;
    std::u16string wfile = W(file), wtlb = W(VXTEST_TLB);
    ASSERT_EQ(LoadTypeLib(wtlb.c_str(), &lib), S_OK);
    ASSERT_EQ(RegisterTypeLib(lib, wtlb.c_str(), u"/help/dir/"), S_OK);
    lib->Release();
    ASSERT_EQ(LoadTypeLib(wfile.c_str(), &lib), S_OK);
    ASSERT_EQ(RegisterTypeLib(lib, wfile.c_str(), nullptr), S_OK);
    lib->Release();
    // The major version must match exactly, while the minor one is a lower bound. With 1.0 and 1.2
    // registered, asking for 1.0 or 1.1 gives 1.2; asking for 1.3 finds nothing high enough, and
    // 2.0 has no such major version.
    struct Case {
        WORD Major, Minor;
        HRESULT Want;
        WORD GotMinor;
    } cases[] = {
        {1, 0, S_OK, 2},
        {1, 1, S_OK, 2},
        {1, 2, S_OK, 2},
        {1, 3, TYPE_E_LIBNOTREGISTERED, 0},
        {2, 0, TYPE_E_LIBNOTREGISTERED, 0},
    };
    for (const Case &c : cases) {
        // The previous turn released its library, so the pointer is reset. Otherwise a case that
        // is meant to fail could go on to use the old one.
        lib = nullptr;
        EXPECT_EQ(LoadRegTypeLib(LIBID_VxTestLib, c.Major, c.Minor, 0x409, &lib), c.Want)
            << c.Major << "." << c.Minor;
        if (lib == nullptr) continue;
        TLIBATTR *a;
        lib->GetLibAttr(&a);
        EXPECT_EQ(a->wMinorVerNum, c.GotMinor) << "the highest minor version";
        lib->ReleaseTLibAttr(a);
        lib->Release();
    }
    // Only version 1.0 was registered with a help folder, so the folder is looked up under that
    // version's key. It is the key's default value, read with a null value name.
    HKEY k;
    char buf[256];
    DWORD size = sizeof buf;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT,
                            "TypeLib\\{5A1F0C10-0000-4000-8000-000000000001}\\1.0\\HELPDIR", 0,
                            KEY_READ, &k),
              ERROR_SUCCESS);
    RegQueryValueExA(k, nullptr, nullptr, nullptr, (LPBYTE)buf, &size);
    RegCloseKey(k);
    EXPECT_STREQ(buf, "/help/dir/");
}

// A class whose member table is checked against a type library text.
struct ICheck : IDispatch {
    virtual HRESULT STDMETHODCALLTYPE Get(LONG i, BSTR *out, LONG *RetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Count(LONG *Value) = 0;
};
// Get and get_Count agree with the library text of the test below. GetWrongType, GetByValue and
// GetShort each differ from Get in one respect: the type of parameter 2, its missing pointer, or
// the number of parameters. put_Count has no counterpart in the text. The bodies only have to
// compile, because the test builds tables and calls no member.
struct Check {
    HRESULT Get(LONG, BSTR *, LONG *) { return S_OK; }
    HRESULT GetWrongType(LONG, LONG *, LONG *) { return S_OK; }
    HRESULT GetByValue(LONG, BSTR, LONG *) { return S_OK; }
    HRESULT GetShort(LONG, BSTR *) { return S_OK; }
    HRESULT get_Count(LONG *) { return S_OK; }
    HRESULT put_Count(LONG) { return S_OK; }
};

TEST(DispatchTableTest, MismatchIsFoundBeforeAnyCall) {
    const std::string text =
        "library L {00000000-0000-0000-0000-000000000001}\n"
        "interface ICheck {00000000-0000-0000-0000-000000000002} dual\n"
        "  method 1 Get([in] long i, [out] BSTR* out, [out, retval] long* RetVal)\n"
        "  propget 2 Count([out, retval] long* Value)\n"
        "end\n";
    ITypeLib *lib = FromText(text);
    ASSERT_NE(lib, nullptr);
    ITypeInfo *info;
    ASSERT_EQ(lib->GetTypeInfo(0, &info), S_OK);
    using vxcom::DispatchMember;
    // These two entries are the correct ones, and each failing case changes, drops, repeats or
    // adds one entry. VX_DISP_MEMBER takes the listed name apart from the member function, so a
    // case can list Get under the name Fetch or put GetShort in Get's place.
    const DispatchMember get = VX_DISP_METHOD(Check, 1, Get);
    const DispatchMember count = VX_DISP_GET(Check, 2, Count);
    struct Case {
        std::vector<DispatchMember> Members;
        // An empty text marks the case in which the table must be built. Otherwise it is a
        // fragment of the expected message. Parameters are numbered from 1 with the retval
        // included, so parameter 2 is out, and GetShort has 2 where the library has 3.
        const char *Why;
    } cases[] = {
        {{get, count}, ""},
        {{get}, "ICheck.Count (DISPID 2, propget): the class has no member for it"},
        {{get, count, VX_DISP_PUT(Check, 2, Count)},
         "ICheck.Count (DISPID 2, propput): not in the type information"},
        {{VX_DISP_MEMBER(Check, 1, INVOKE_FUNC, "Fetch", Get), count},
         "ICheck.Get (DISPID 1, method): the class lists it as Fetch"},
        {{VX_DISP_MEMBER(Check, 1, INVOKE_FUNC, "Get", GetShort), count},
         "ICheck.Get (DISPID 1, method): 3 parameters, the class's 2"},
        {{VX_DISP_MEMBER(Check, 1, INVOKE_FUNC, "Get", GetWrongType), count},
         "parameter 2 is BSTR*, the class's long*"},
        {{VX_DISP_MEMBER(Check, 1, INVOKE_FUNC, "Get", GetByValue), count},
         "parameter 2 is BSTR*, the class's BSTR"},
        {{get, get, count}, "listed twice"},
    };
    for (const Case &c : cases) {
        vxcom::DispatchTable *table = nullptr;
        char why[256];
        HRESULT hr = vxcom::BuildDispatchTable(info, c.Members.data(), c.Members.size(), &table,
                                               why, sizeof why);
        if (c.Why[0] == '\0') {
            EXPECT_EQ(hr, S_OK) << why;
            EXPECT_NE(table, nullptr);
        } else {
            EXPECT_EQ(hr, E_UNEXPECTED) << c.Why;
            EXPECT_EQ(table, nullptr);
            EXPECT_NE(std::string(why).find(c.Why), std::string::npos) << why;
        }
        // This also runs after a refused table, when the pointer is null.
        vxcom::FreeDispatchTable(table);
    }
    info->Release();
    lib->Release();
}

} // namespace

namespace {

// Both ids must equal the GUIDs written in the text of late.tlb below, or the lookup would not
// find the library or its interface. The last eight bytes, 80 00 and then 00 to 01, are the text's
// "8000-000000000001".
constexpr GUID LIBID_Late = {0x7C000000, 0, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 1}};
constexpr IID IID_ILate = {0x7C000000, 0, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 2}};

struct ILate : IDispatch {
    virtual HRESULT STDMETHODCALLTYPE get_Count(LONG *Value) = 0;
};

// An object that names its library only by id and version, so its type information has to be found
// through the registry. TDispatchImpl supplies the IDispatch members. The object lives on the
// test's stack, so AddRef and Release keep no count and never delete it.
class Late final : public vxcom::TDispatchImpl<Late, ILate> {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void **) override { return E_NOINTERFACE; }
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE get_Count(LONG *Value) override {
        *Value = 3;
        return S_OK;
    }
    // The description is returned by reference, so it and the member list are function statics
    // that outlive the call. It asks for version 1.0, the default of the text below, which states
    // no version.
    static const vxcom::DispatchClass &DispatchInfo() {
        static const vxcom::DispatchMember members[] = {VX_DISP_GET(Late, 1, Count)};
        static const vxcom::DispatchClass info =
            VX_DISP_CLASS(LIBID_Late, 1, 0, IID_ILate, members);
        return info;
    }
};

using LateTypeInfoTest = StoreTest;

TEST_F(LateTypeInfoTest, UsableOnceItsLibraryIsRegistered) {
    Late obj;
    VARIANT r;
    // The same object must succeed after the registration below, so this first failure must not be
    // remembered as final.
    EXPECT_EQ(Call(&obj, 1, DISPATCH_PROPERTYGET, {}, &r), TYPE_E_LIBNOTREGISTERED);
    std::string file = Dir + "/late.tlb";
    std::ofstream(file) << "library Late {7C000000-0000-4000-8000-000000000001}\n"
                           "interface ILate {7C000000-0000-4000-8000-000000000002} dual\n"
                           "  propget 1 Count([out, retval] long* Value)\n"
                           "end\n";
    std::u16string w = W(file);
    ITypeLib *lib = nullptr;
    ASSERT_EQ(LoadTypeLib(w.c_str(), &lib), S_OK);
    ASSERT_EQ(RegisterTypeLib(lib, w.c_str(), nullptr), S_OK);
    lib->Release();
    ASSERT_EQ(Call(&obj, 1, DISPATCH_PROPERTYGET, {}, &r), S_OK);
    EXPECT_EQ(r.lVal, 3);
    // With the library registered, the class's own member list can be compared with the type
    // information, and the two must agree.
    EXPECT_EQ(Late::CheckDispatch(), S_OK);
}

} // namespace

// Activation of the test server through the registry store, and calls
// through the type-driven IDispatch: by DISPID and by name, coercions,
// [out] arguments, each DISP_E_* result, error information, events.
#include <dlfcn.h>
#include <stdlib.h>
#include <string.h>

#include <fstream>
#include <string>
#include <utility>

#include "support/com_fixture.h"
#include "testsrv.h"

using porttest::Call;
using porttest::I4;
using porttest::Ref;
using porttest::ServerTest;
using porttest::Str;
using porttest::StubDispatch;
using porttest::U8;

namespace {

// Reads the default value of a key below HKEY_CLASSES_ROOT as text. A key that does not open gives
// "<missing>", and a query that fails for whatever reason gives "<no value>", so a failed
// comparison shows which of the two steps went wrong.
std::string Key(const std::string &path) {
    HKEY k;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS)
        return "<missing>";
    char buf[512];
    DWORD size = sizeof buf;
    // A null value name selects the key's default value. The result is kept in r so that the key
    // is closed on both outcomes before it is looked at.
    LONG r = RegQueryValueExA(k, nullptr, nullptr, nullptr, (LPBYTE)buf, &size);
    RegCloseKey(k);
    return r == ERROR_SUCCESS ? std::string(buf) : "<no value>";
}

// Calls member 1 by its number, where 2 + 40 gives 42, then looks up the same member by name.
TEST_F(ServerTest, InvokeByDispidAndByName) {
    VARIANT r;
    ASSERT_EQ(Call(Obj, 1, DISPATCH_METHOD, {I4(2), I4(40)}, &r), S_OK);
    EXPECT_EQ(r.vt, VT_I4);
    EXPECT_EQ(r.lVal, 42);

    // The first name is the member, the ones after it are its parameters. The odd capitals show
    // that the lookup ignores case. The two ids are equal by coincidence: ids[0] is the member's
    // DISPID, ids[1] the zero-based position of the second parameter.
    LPOLESTR names[] = {(LPOLESTR)u"aDD", (LPOLESTR)u"B"};
    DISPID ids[2];
    ASSERT_EQ(Obj->GetIDsOfNames(IID_NULL, names, 2, LOCALE_USER_DEFAULT, ids), S_OK);
    EXPECT_EQ(ids[0], 1);
    EXPECT_EQ(ids[1], 1) << "a parameter's id is its position";
    LPOLESTR unknown[] = {(LPOLESTR)u"Subtract"};
    // ids[0] still holds 1 from the lookup before, so finding DISPID_UNKNOWN in it proves that the
    // failing call wrote it.
    EXPECT_EQ(Obj->GetIDsOfNames(IID_NULL, unknown, 1, 0, ids), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids[0], DISPID_UNKNOWN);
    UINT count = 0;
    EXPECT_EQ(Obj->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 1u);
}

// Passes arguments of other types than the parameters have and checks the converted values through
// the results.
TEST_F(ServerTest, ArgumentsAreCoerced) {
    VARIANT r;
    // Text and a boolean for longs; the retval keeps its own type.
    VARIANT t = Str("40"), b = I4(0);
    // VARIANT_TRUE is -1, not 1, so as a long it makes the sum 40 + -1 = 39.
    b.vt = VT_BOOL;
    b.boolVal = VARIANT_TRUE;
    ASSERT_EQ(Call(Obj, 1, DISPATCH_METHOD, {t, b}, &r), S_OK);
    EXPECT_EQ(r.lVal, 39);
    // The text belongs to the test, not to the call, and is cleared here after its use.
    VariantClear(&t);
    VARIANT f = Str("1.5");
    // Text becomes a double and the last argument, a long, becomes a boolean. The 1 counts as true
    // and turns the sign: 1.5 * 4 * -1 = -6.
    ASSERT_EQ(Call(Obj, 8, DISPATCH_METHOD, {f, I4(4), I4(1)}, &r), S_OK);
    VariantClear(&f);
    EXPECT_EQ(r.vt, VT_R8);
    EXPECT_DOUBLE_EQ(r.dblVal, -6.0);
    // A by-reference [in] argument is read through its reference.
    LONG l = 5;
    ASSERT_EQ(Call(Obj, 1, DISPATCH_METHOD, {Ref(VT_I4, &l), I4(1)}, &r), S_OK);
    EXPECT_EQ(r.lVal, 6);
    // Enumerations come back as 32-bit integers.
    ASSERT_EQ(Call(Obj, 7, DISPATCH_PROPERTYGET, {}, &r), S_OK);
    EXPECT_EQ(r.vt, VT_I4);
    EXPECT_EQ(r.lVal, (LONG)TEST_GREEN);
}

// Member 2 hands back a copy of the text and its length through references, next to its retval. It
// is called first with references of the exact types, then with references to variants.
TEST_F(ServerTest, OutArgumentsByReference) {
    BSTR copy = nullptr;
    LONG length = 0;
    VARIANT r, text = Str("h\u00e9llo");
    ASSERT_EQ(Call(Obj, 2, DISPATCH_METHOD, {text, Ref(VT_BSTR, &copy), Ref(VT_I4, &length)}, &r),
              S_OK);
    EXPECT_EQ(U8(copy), "h\u00e9llo");
    // The length counts UTF-16 units: the accented letter is one of them, though it takes two
    // bytes in UTF-8.
    EXPECT_EQ(length, 5);
    EXPECT_EQ(r.lVal, 7);
    // The string written through the reference now belongs to the caller, who frees it.
    SysFreeString(copy);
    // A variant by reference takes the value with its type.
    VARIANT vcopy, vlen;
    // Both variants start as VT_EMPTY, so the types found in them afterwards can only come from
    // the call.
    VariantInit(&vcopy);
    VariantInit(&vlen);
    ASSERT_EQ(Call(Obj, 2, DISPATCH_METHOD, {text, Ref(VT_VARIANT, &vcopy), Ref(VT_VARIANT, &vlen)},
                   nullptr),
              S_OK);
    EXPECT_EQ(vcopy.vt, VT_BSTR);
    EXPECT_EQ(U8(vcopy.bstrVal), "h\u00e9llo");
    EXPECT_EQ(vlen.vt, VT_I4);
    // vcopy received its own string and must be cleared; vlen holds a plain long and owns nothing.
    VariantClear(&vcopy);
    VariantClear(&text);
}

// Writes a long and a string property and reads them back. The final true makes Call send the
// value as a named argument. A put needs this: the table in EachDispatchFailure expects
// DISP_E_PARAMNOTFOUND for the same member without it.
TEST_F(ServerTest, PropertyPutAndGetAsScriptEnginesSendThem) {
    ASSERT_EQ(Call(Obj, 3, DISPATCH_PROPERTYPUT, {I4(17)}, nullptr, nullptr, nullptr, true), S_OK);
    VARIANT r;
    // A script engine often cannot tell a property read from a call without arguments and sets
    // both flags. The dispatcher has to find the getter although DISPATCH_METHOD is set too.
    ASSERT_EQ(Call(Obj, 3, DISPATCH_METHOD | DISPATCH_PROPERTYGET, {}, &r), S_OK);
    EXPECT_EQ(r.lVal, 17);
    VARIANT name = Str("box");
    ASSERT_EQ(Call(Obj, 4, DISPATCH_PROPERTYPUT, {name}, nullptr, nullptr, nullptr, true), S_OK);
    // The caller's string is gone before the property is read back, so "box" has to come from a
    // copy that the object made for itself.
    VariantClear(&name);
    ASSERT_EQ(Call(Obj, 4, DISPATCH_PROPERTYGET, {}, &r), S_OK);
    EXPECT_EQ(r.vt, VT_BSTR);
    EXPECT_EQ(U8(r.bstrVal), "box");
    VariantClear(&r);
    // Without a result variant the retval is freed (ASan finds a leak).
    ASSERT_EQ(Call(Obj, 4, DISPATCH_PROPERTYGET, {}, nullptr), S_OK);
}

// One row for each way in which Invoke refuses a call, with the HRESULT and the argument index it
// has to report. Two refusals that do not fit the table follow the loop.
TEST_F(ServerTest, EachDispatchFailure) {
    struct Case {
        const char *What;
        DISPID Id;
        WORD Flags;
        // In the order of the parameters. The strings made by Str belong to the table until the
        // loop clears them.
        std::vector<VARIANT> Args;
        // Sends the argument as a property put does, under a name. The last row uses this on a
        // method, which has no parameter of that name, and so expects DISP_E_PARAMNOTFOUND.
        bool NamedPut;
        HRESULT Want;
        // Index into rgvarg, which holds the arguments last to first. With two arguments a wrong
        // second one is index 0 and a wrong first one is index 1. In the "[out] not by reference"
        // row both the second and the third argument are wrong; the expected 1 is the second, so
        // the parameters are checked in their declared order.
        UINT ArgErr; // ~0u: not set
    } cases[] = {
        {"no such DISPID", 99, DISPATCH_METHOD, {}, false, DISP_E_MEMBERNOTFOUND, ~0u},
        {"get of a method",
         1,
         DISPATCH_PROPERTYGET,
         {I4(1), I4(2)},
         false,
         DISP_E_MEMBERNOTFOUND,
         ~0u},
        {"put of a read-only property",
         7,
         DISPATCH_PROPERTYPUT,
         {I4(1)},
         true,
         DISP_E_MEMBERNOTFOUND,
         ~0u},
        {"too few", 1, DISPATCH_METHOD, {I4(1)}, false, DISP_E_BADPARAMCOUNT, ~0u},
        {"too many", 1, DISPATCH_METHOD, {I4(1), I4(2), I4(3)}, false, DISP_E_BADPARAMCOUNT, ~0u},
        {"text that is no number",
         1,
         DISPATCH_METHOD,
         {I4(1), Str("x")},
         false,
         DISP_E_TYPEMISMATCH,
         0},
        {"first argument wrong",
         1,
         DISPATCH_METHOD,
         {Str("x"), I4(1)},
         false,
         DISP_E_TYPEMISMATCH,
         1},
        {"overflow", 8, DISPATCH_METHOD, {I4(1), I4(70000), I4(0)}, false, DISP_E_OVERFLOW, 1},
        {"[out] not by reference",
         2,
         DISPATCH_METHOD,
         {Str("a"), I4(0), I4(0)},
         false,
         DISP_E_TYPEMISMATCH,
         1},
        {"put without its named argument",
         3,
         DISPATCH_PROPERTYPUT,
         {I4(1)},
         false,
         DISP_E_PARAMNOTFOUND,
         ~0u},
        {"a name that is no parameter of the method",
         1,
         DISPATCH_METHOD,
         {I4(1), I4(2)},
         true,
         DISP_E_PARAMNOTFOUND,
         0},
    };
    for (Case &c : cases) {
        // Set anew for each row, so that an index left by the row before cannot satisfy this one.
        // Rows that want ~0u check that the call did not report an argument.
        UINT arg_err = ~0u;
        VARIANT r;
        EXPECT_EQ(Call(Obj, c.Id, c.Flags, c.Args, &r, nullptr, &arg_err, c.NamedPut), c.Want)
            << c.What;
        EXPECT_EQ(arg_err, c.ArgErr) << c.What;
        // Copying a VARIANT copies the BSTR pointer, not the string, so the strings are freed
        // once, here, through the table's own elements. This is why the loop takes them by plain
        // reference.
        for (VARIANT &v : c.Args) VariantClear(&v);
    }
    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    // The riid of Invoke is reserved and has to be IID_NULL. It is checked ahead of the arguments:
    // member 1 without arguments would otherwise give DISP_E_BADPARAMCOUNT.
    IID other = {1, 0, 0, {0}};
    EXPECT_EQ(Obj->Invoke(1, other, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
              DISP_E_UNKNOWNINTERFACE);
    ITypeInfo *info = nullptr;
    // GetTypeInfoCount reports one description, so index 0 is the last valid one.
    EXPECT_EQ(Obj->GetTypeInfo(1, 0, &info), DISP_E_BADINDEX);
}

// Named arguments, as a host sends them with the ids of GetIDsOfNames:
// rgvarg holds the named ones first, then the positional ones last to first.
HRESULT CallNamed(IDispatch *d, DISPID id, std::vector<VARIANT> positional,
                  std::vector<std::pair<DISPID, VARIANT>> named, VARIANT *result,
                  UINT *arg_err = nullptr) {
    std::vector<VARIANT> args;
    std::vector<DISPID> ids;
    for (auto &n : named) {
        // rgdispidNamedArgs[i] names rgvarg[i], so both vectors have to grow in step, with nothing
        // in front of the named arguments.
        args.push_back(n.second);
        ids.push_back(n.first);
    }
    // Positional arguments go in reversed. With positional {factor} and named {{2, flag}, {1, 3}}
    // the result is args = {flag, 3, factor} and ids = {2, 1}.
    args.insert(args.end(), positional.rbegin(), positional.rend());
    // cArgs counts named and positional arguments together, cNamedArgs just the named ones. The
    // structure points into the two local vectors, so it is good for the duration of the Invoke
    // below. The variants are shallow copies and their strings stay with the caller.
    DISPPARAMS p = {args.data(), ids.empty() ? nullptr : ids.data(), (UINT)args.size(),
                    (UINT)ids.size()};
    return d->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &p, result, nullptr,
                     arg_err);
}

// Reaches the parameters through names: with ids looked up, with ids written out, and for [out]
// parameters. The table at the end holds names that must be refused.
TEST_F(ServerTest, NamedArgumentsFillTheParametersOfTheirNames) {
    // The member comes first; its parameters may follow in an order other than the declared one,
    // since each id is a position in the declaration: factor 0, s 1, flag 2.
    LPOLESTR names[] = {(LPOLESTR)u"Scale", (LPOLESTR)u"flag", (LPOLESTR)u"factor", (LPOLESTR)u"s"};
    DISPID ids[4];
    ASSERT_EQ(Obj->GetIDsOfNames(IID_NULL, names, 4, 0, ids), S_OK);
    VARIANT flag = I4(0), factor = I4(0), r;
    flag.vt = VT_BOOL;
    flag.boolVal = VARIANT_TRUE;
    factor.vt = VT_R8;
    factor.dblVal = 1.5;
    // factor * s * (flag ? -1 : 1), every argument named, in another order.
    ASSERT_EQ(CallNamed(Obj, ids[0], {}, {{ids[1], flag}, {ids[2], factor}, {ids[3], I4(4)}}, &r),
              S_OK);
    EXPECT_DOUBLE_EQ(r.dblVal, -6.0);
    // The first positional, the rest named.
    flag.boolVal = VARIANT_FALSE;
    // 2 is flag and 1 is s, written as positions. The flag is now false, so the sign stays: 1.5 *
    // 3 * 1 = 4.5.
    ASSERT_EQ(CallNamed(Obj, ids[0], {factor}, {{2, flag}, {1, I4(3)}}, &r), S_OK);
    EXPECT_DOUBLE_EQ(r.dblVal, 4.5);
    // [out] arguments by name.
    BSTR copy = nullptr;
    LONG length = 0;
    VARIANT text = Str("named");
    // The references are passed in the opposite order of the parameters, so a dispatcher that
    // ignored the names would meet the wrong types.
    ASSERT_EQ(CallNamed(Obj, 2, {text}, {{2, Ref(VT_I4, &length)}, {1, Ref(VT_BSTR, &copy)}}, &r),
              S_OK);
    EXPECT_EQ(U8(copy), "named");
    EXPECT_EQ(length, 5);
    SysFreeString(copy);
    VariantClear(&text);

    // The rows go to member 1, which has two parameters at positions 0 and 1. Each passes two
    // arguments in total, so the count is right and the name is the one thing to refuse.
    struct Case {
        const char *What;
        std::vector<VARIANT> Positional;
        std::vector<std::pair<DISPID, VARIANT>> Named;
        // The named arguments come first in rgvarg, so a single bad name is index 0. For the name
        // given twice the second occurrence is reported, which is index 1.
        UINT ArgErr; // in rgvarg; ~0u: not set
    } cases[] = {
        {"the retval's position", {I4(1)}, {{2, I4(2)}}, 0},
        {"a position already given", {I4(1)}, {{0, I4(2)}}, 0},
        {"the same name twice", {}, {{1, I4(1)}, {1, I4(2)}}, 1},
        {"a position past the parameters", {I4(1)}, {{7, I4(2)}}, 0},
    };
    for (Case &c : cases) {
        // Reset per row, so that an index from the row before cannot pass for this one.
        UINT arg_err = ~0u;
        EXPECT_EQ(CallNamed(Obj, 1, c.Positional, c.Named, &r, &arg_err), DISP_E_PARAMNOTFOUND)
            << c.What;
        EXPECT_EQ(arg_err, c.ArgErr) << c.What;
    }
}

// A member that fails with a description has to arrive as DISP_E_EXCEPTION with the EXCEPINFO
// filled in.
TEST_F(ServerTest, FailureBecomesExceptionWithErrorInformation) {
    VARIANT d = Str("device busy");
    EXCEPINFO e;
    ASSERT_EQ(Call(Obj, 5, DISPATCH_METHOD, {d}, nullptr, &e), DISP_E_EXCEPTION);
    EXPECT_EQ(e.scode, DISP_E_EXCEPTION);
    EXPECT_EQ(U8(e.bstrDescription), "device busy");
    EXPECT_EQ(U8(e.bstrSource), "VxTest.TestObj");
    // The strings of an EXCEPINFO belong to the caller. SysFreeString accepts null, so a help file
    // that was not set needs no check.
    SysFreeString(e.bstrDescription);
    SysFreeString(e.bstrSource);
    SysFreeString(e.bstrHelpFile);
    IErrorInfo *left = nullptr;
    // S_FALSE means that the thread has no error object. Were it left behind, a later unrelated
    // failure could be reported with this text.
    EXPECT_EQ(GetErrorInfo(0, &left), S_FALSE) << "taken into the EXCEPINFO";
    VariantClear(&d);
    // A C++ exception thrown by a member stops at the dispatcher.
    ASSERT_EQ(Call(Obj, 9, DISPATCH_METHOD, {}, nullptr, &e), DISP_E_EXCEPTION);
    // The returned code is the same as for the failing member above; the scode tells them apart,
    // E_UNEXPECTED here against DISP_E_EXCEPTION there.
    EXPECT_EQ(e.scode, E_UNEXPECTED);
}

// A sink of ITestEvents that records its calls.
struct Sink : StubDispatch {
    // One entry per event received, in the order of arrival.
    std::vector<LONG> Codes;
    // When false the sink denies the event interface, which Advise has to answer with
    // CONNECT_E_CANNOTCONNECT.
    bool OfferEvents = true;
    bool Offers(REFIID riid) override { return OfferEvents && IsEqualIID(riid, DIID_ITestEvents); }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS *p, VARIANT *,
                                     EXCEPINFO *, UINT *) override {
        // Relies on the event having at least one argument, with a long as the last one.
        Codes.push_back(p->rgvarg[0].lVal);
        return S_OK;
    }
};

// Follows one connection point through its life: found, filled up to its three slots, fired, a
// slot freed and used again, enumerated, and released with the object. The sinks live on the stack
// and their Refs counters show who holds them.
TEST_F(ServerTest, ConnectionPointCookiesAreSlotNumbers) {
    IConnectionPointContainer *cpc = nullptr;
    ASSERT_EQ(Obj->QueryInterface(IID_IConnectionPointContainer, (void **)&cpc), S_OK);
    IConnectionPoint *cp = nullptr;
    EXPECT_EQ(cpc->FindConnectionPoint(IID_IDispatch, &cp), CONNECT_E_NOCONNECTION);
    ASSERT_EQ(cpc->FindConnectionPoint(DIID_ITestEvents, &cp), S_OK);
    IEnumConnectionPoints *points = nullptr;
    ASSERT_EQ(cpc->EnumConnectionPoints(&points), S_OK);
    IConnectionPoint *first = nullptr;
    ULONG got = 0;
    EXPECT_EQ(points->Next(1, &first, &got), S_OK);
    EXPECT_EQ(first, cp);
    // A second S_OK would mean a second connection point; the object has one.
    EXPECT_EQ(points->Next(1, &first, &got), S_FALSE);
    // cp and first are the same pointer with a reference from each call. This gives back one of
    // them, and the other keeps cp usable until its Release further down.
    cp->Release();
    points->Release();

    Sink a, b, c, d, refusing;
    refusing.OfferEvents = false;
    DWORD ca, cb, cc, cd;
    // The refused sink must not use up a slot: the next Advise still gets cookie 1.
    EXPECT_EQ(cp->Advise(&refusing, &ca), CONNECT_E_CANNOTCONNECT);
    ASSERT_EQ(cp->Advise(&a, &ca), S_OK);
    ASSERT_EQ(cp->Advise(&b, &cb), S_OK);
    ASSERT_EQ(cp->Advise(&c, &cc), S_OK);
    // Cookies count from 1, which leaves 0 free to be invalid.
    EXPECT_EQ((std::vector<DWORD>{ca, cb, cc}), (std::vector<DWORD>{1, 2, 3}));
    EXPECT_EQ(cp->Advise(&d, &cd), CONNECT_E_ADVISELIMIT);
    EXPECT_EQ(d.Refs, 1u) << "the refused sink is not kept";
    // One reference is the sink's own from its creation, the other belongs to the connection.
    EXPECT_EQ(a.Refs, 2u);

    // Member 6 fires the event with its argument as the code. The first and the last slot are
    // checked, so a loop that stops early is noticed.
    ASSERT_EQ(Call(Obj, 6, DISPATCH_METHOD, {I4(5)}, nullptr), S_OK);
    EXPECT_EQ(a.Codes, std::vector<LONG>{5});
    EXPECT_EQ(c.Codes, std::vector<LONG>{5});

    // Cookie 1 is sink a. Removing it drops the connection's reference, and a second removal finds
    // the slot empty.
    EXPECT_EQ(cp->Unadvise(1), S_OK);
    EXPECT_EQ(a.Refs, 1u);
    EXPECT_EQ(cp->Unadvise(1), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(cp->Unadvise(0), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(cp->Unadvise((DWORD)(uintptr_t)&b), CONNECT_E_NOCONNECTION) << "no addresses";
    // The limit is on connections held at one time: d, refused above, now gets the slot that a
    // left, while b and c keep cookies 2 and 3.
    ASSERT_EQ(cp->Advise(&d, &cd), S_OK);
    EXPECT_EQ(cd, 1u) << "the freed first slot";

    IEnumConnections *conns = nullptr;
    ASSERT_EQ(cp->EnumConnections(&conns), S_OK);
    CONNECTDATA data[4];
    // Four are asked for and three exist, so Next gives S_FALSE although it filled three entries.
    // The count in got is what may be read.
    ASSERT_EQ(conns->Next(4, data, &got), S_FALSE);
    ASSERT_EQ(got, 3u);
    EXPECT_EQ(data[0].pUnk, (IUnknown *)&d);
    EXPECT_EQ(data[0].dwCookie, 1u);
    EXPECT_EQ(data[2].dwCookie, 3u);
    // Next hands out a reference with each sink. Without these releases the counts at the end
    // would not come back to 1.
    for (ULONG i = 0; i < got; ++i) data[i].pUnk->Release();
    conns->Release();
    cp->Release();
    cpc->Release();
    // The object releases the sinks it still holds.
    Obj->Release();
    // The pointer is dead after the release and is cleared so that it is not released a second
    // time.
    Obj = nullptr;
    EXPECT_EQ(b.Refs, 1u);
    EXPECT_EQ(d.Refs, 1u);
}

// Checks what registration left in the store, then that the library goes when its last object does
// and returns on demand.
TEST_F(ServerTest, RegistrationAndUnloading) {
    EXPECT_EQ(Key("VxTest.TestObj\\CLSID"), "{5A1F0C10-0000-4000-8000-000000000004}");
    const std::string lib = "TypeLib\\{5A1F0C10-0000-4000-8000-000000000001}\\1.0";
    EXPECT_EQ(Key(lib), "Port test library");
    EXPECT_EQ(Key(lib + "\\FLAGS"), "0");
    char path[4096];
    // The registered path is compared as text, so the expected one needs its links and relative
    // parts resolved first.
    ASSERT_NE(realpath(VXTEST_SERVER, path), nullptr);
    // Registered last with the server's folder as help folder.
    const std::string folder(path, strrchr(path, '/') + 1);
    // The folder keeps its final slash: for "/a/b/server.so" it is "/a/b/".
    EXPECT_EQ(Key(lib + "\\HELPDIR"), folder);
    EXPECT_EQ(Key(lib + "\\409\\win64"), path);
    EXPECT_EQ(Key("Interface\\{5A1F0C10-0000-4000-8000-000000000002}"), "ITestObj");
    EXPECT_EQ(Key("Interface\\{5A1F0C10-0000-4000-8000-000000000003}"), "ITestEvents");
    EXPECT_EQ(Key("Interface\\{5A1F0C10-0000-4000-8000-000000000002}\\TypeLib"),
              "{5A1F0C10-0000-4000-8000-000000000001}");

    LPOLESTR progid = nullptr;
    ASSERT_EQ(ProgIDFromCLSID(CLSID_TestObj, &progid), S_OK);
    EXPECT_EQ(U8(progid), "VxTest.TestObj");
    // The string was allocated by ProgIDFromCLSID and is the caller's to free with the COM
    // allocator.
    CoTaskMemFree(progid);

    // While an object lives the library stays; after, it is unloaded.
    CoFreeUnusedLibraries();
    // The call runs code of the library, so it would fail had the line before unloaded it under a
    // live object.
    EXPECT_EQ(Call(Obj, 1, DISPATCH_METHOD, {I4(1), I4(1)}, nullptr), S_OK);
    Obj->Release();
    Obj = nullptr;
    CoFreeUnusedLibraries();
    // With RTLD_NOLOAD dlopen gives a handle just for a library that is already loaded, so null
    // proves the unloading without loading it again.
    EXPECT_EQ(dlopen(path, RTLD_NOW | RTLD_NOLOAD), nullptr);
    // And comes back on the next activation.
    ASSERT_EQ(CoCreateInstance(CLSID_TestObj, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                               (void **)&Obj),
              S_OK);
}

// The kit's entry points run the load and unload steps in their order:
// the library's static objects before the entry point, its exit steps
// before the module ends, its static objects after.
TEST_F(ServerTest, LoadAndUnloadStepsInTheirOrder) {
    const std::string sink = Dir + "/debug";
    // Set before the release below, so that the unloading of the library already in use is
    // recorded as well. Its loading came earlier and is not in the file.
    setenv("VX_DEBUG_OUTPUT", sink.c_str(), 1);
    Obj->Release();
    Obj = nullptr;
    CoFreeUnusedLibraries();
    // Loads the library afresh; the release and the freeing after it give the second unloading.
    ASSERT_EQ(CoCreateInstance(CLSID_TestObj, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                               (void **)&Obj),
              S_OK);
    Obj->Release();
    Obj = nullptr;
    CoFreeUnusedLibraries();
    unsetenv("VX_DEBUG_OUTPUT");
    std::ifstream in(sink);
    std::string steps, line;
    // Other output may share the file, so lines without the prefix are skipped. The 9 cut off is
    // the length of "testsrv: ".
    while (std::getline(in, line))
        if (line.rfind("testsrv: ", 0) == 0) steps += line.substr(9) + "\n";
    // What a single unloading writes. Both lines report the module as initialised, so its state
    // has to outlast the static objects, and the class factory is still cached when the exit steps
    // run.
    const std::string unload = "exit steps, module initialised, class factory cached\n"
                               "static finalisation, module initialised\n";
    // Unload, load, unload: the order in which the test caused them.
    EXPECT_EQ(steps, unload + "static initialisation\n" + unload);
}

TEST_F(ServerTest, ActivationFailures) {
    // Starts as a non-null value, so that the null found afterwards shows that the failed
    // activation cleared it.
    IUnknown *p = (IUnknown *)1;
    CLSID none = {0x12345678, 0, 0, {0}};
    EXPECT_EQ(CoCreateInstance(none, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, (void **)&p),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(p, nullptr);
    CLSID clsid;
    EXPECT_EQ(CLSIDFromProgID(u"No.Such", &clsid), CO_E_CLASSSTRING);
    LPOLESTR progid;
    EXPECT_EQ(ProgIDFromCLSID(none, &progid), REGDB_E_CLASSNOTREG);
    // A registered class whose library is gone.
    HKEY k;
    // The key spells the same class id as none. The class is now found, so the second activation
    // gets as far as loading the library and fails there with another code.
    ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT,
                              "CLSID\\{12345678-0000-0000-0000-000000000000}\\InprocServer32", 0,
                              nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr),
              ERROR_SUCCESS);
    // The size includes the terminating zero: 19 characters and 1.
    RegSetValueExA(k, nullptr, 0, REG_SZ, (const BYTE *)"/nonexistent/lib.so", 20);
    RegCloseKey(k);
    EXPECT_EQ(CoCreateInstance(none, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, (void **)&p),
              CO_E_DLLNOTFOUND);
    // The server refuses aggregation and unknown classes itself.
    IClassFactory *f = nullptr;
    ASSERT_EQ(CoGetClassObject(CLSID_TestObj, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                               (void **)&f),
              S_OK);
    // A non-null outer object asks for aggregation. IID_IUnknown is the one interface COM permits
    // for that, so the refusal is due to the aggregation and not to the interface.
    EXPECT_EQ(f->CreateInstance(Obj, IID_IUnknown, (void **)&p), CLASS_E_NOAGGREGATION);
    f->Release();
}

// The server exports a check that compares its member table with its type information; this test
// runs it and shows its explanation if they differ.
TEST_F(ServerTest, MemberTableMatchesItsTypeInformation) {
    // Takes a reference to the library of its own, given back at the end. The function pointer
    // below is good until then.
    HMODULE m = LoadLibraryA(VXTEST_SERVER);
    auto check = (HRESULT(*)(char *, size_t))GetProcAddress(m, "vxtest_check_dispatch");
    ASSERT_NE(check, nullptr);
    char why[256];
    EXPECT_EQ(check(why, sizeof why), S_OK) << why;
    FreeLibrary(m);
}

} // namespace

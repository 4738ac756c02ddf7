// ITypeLib and ITypeInfo over a parsed library. The type infos live inside
// the library object and count their references there, so a type info
// keeps its library alive. Descriptions handed out point into the objects
// (their Release functions do nothing).
#include <new>

#include "com/com_unknown.h"

#include "com_state.h"
#include "tlb_model.h"

namespace vxtlb {

namespace {

// Constants get member ids made from this base plus their index in the type, so the id alone leads
// back to the constant. FindConst, GetIDsOfNames, Lookup and the VARDESC filled in by Describe
// have to agree on it. A function whose id fell into this range would hide the constant, since
// FindFunc is asked first.
constexpr DISPID ConstBase = 0x40000000;
constexpr WORD PointerSize = (WORD)sizeof(void *);

// Incomplete until its definition below, so the TypeInfoImpl methods that use the library's
// members are defined after it.
class TypeLibImpl;

// Holds just a back pointer and an index into the library's Types, and reaches its data through
// T() on each call. The objects are elements of the library's Infos vector, so nothing may delete
// one by itself.
class TypeInfoImpl final : public ITypeInfo {
public:
    TypeInfoImpl(TypeLibImpl *lib, UINT index) : Lib(lib), Index(index) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void **object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE GetTypeAttr(TYPEATTR **attr) override {
        if (attr == nullptr) return E_INVALIDARG;
        *attr = &T().Attr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeComp(ITypeComp **comp) override {
        if (comp != nullptr) *comp = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetFuncDesc(UINT index, FUNCDESC **desc) override {
        if (desc == nullptr) return E_INVALIDARG;
        if (index >= T().Funcs.size()) return TYPE_E_ELEMENTNOTFOUND;
        *desc = &T().Funcs[index].Desc;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetVarDesc(UINT index, VARDESC **desc) override {
        if (desc == nullptr) return E_INVALIDARG;
        if (index >= T().Consts.size()) return TYPE_E_ELEMENTNOTFOUND;
        *desc = &T().Consts[index].Desc;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetNames(MEMBERID id, BSTR *names, UINT max, UINT *count) override {
        if (names == nullptr || count == nullptr) return E_INVALIDARG;
        *count = 0;
        try {
            return Names(id, names, max, count);
        } catch (...) {
            return E_OUTOFMEMORY;
        }
    }
    // The first entry is the member's own name; for a function its named parameters follow,
    // without the one flagged as the return value. For f(a, b, retval r) the list is f, a, b; with
    // a max of 2 the caller gets f and a, and still S_OK.
    HRESULT Names(MEMBERID id, BSTR *names, UINT max, UINT *count) {
        std::vector<std::string> list;
        if (const Func *f = FindFunc(id)) {
            list.push_back(f->Name);
            for (const Param &p : f->Params)
                if ((p.Flags & PARAMFLAG_FRETVAL) == 0 && !p.Name.empty()) list.push_back(p.Name);
        } else if (const Const *c = FindConst(id)) {
            list.push_back(c->Name);
        } else {
            return TYPE_E_ELEMENTNOTFOUND;
        }
        for (const std::string &n : list) {
            if (*count >= max) break;
            names[*count] = vxcomrt::NewBstr(n);
            // The count goes up after each string that was made, so after a failure it tells how
            // many strings the caller holds and must free.
            if (names[*count] == nullptr) return E_OUTOFMEMORY;
            ++*count;
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetRefTypeOfImplType(UINT index, HREFTYPE *ref) override {
        if (ref == nullptr) return E_INVALIDARG;
        if (index >= T().Impls.size()) return TYPE_E_ELEMENTNOTFOUND;
        *ref = T().Impls[index].Ref;
        return S_OK;
    }
    // Flags are reported for the entries of a coclass; for another kind of type the answer is 0,
    // whatever the entry holds.
    HRESULT STDMETHODCALLTYPE GetImplTypeFlags(UINT index, INT *flags) override {
        if (flags == nullptr) return E_INVALIDARG;
        if (index >= T().Impls.size()) return TYPE_E_ELEMENTNOTFOUND;
        *flags = T().Kind == TKIND_COCLASS ? T().Impls[index].Flags : 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(LPOLESTR *names, UINT count, MEMBERID *ids) override {
        if (names == nullptr || ids == nullptr || count == 0) return E_INVALIDARG;
        try {
            // Every id starts as MEMBERID_NIL, so a name that is not found is marked as such in
            // the result, and the tests below can tell found from missing.
            for (UINT i = 0; i < count; ++i) ids[i] = MEMBERID_NIL;
            std::string first = vxcomrt::Utf8(names[0]);
            const Func *f = nullptr;
            for (const Func &x : T().Funcs)
                if (SameName(x.Name, first)) {
                    f = &x;
                    break;
                }
            // Constants are tried when no function has the name. They have no parameters, so a
            // request with further names fails even when the constant was found; its id is then
            // still in ids[0].
            if (f == nullptr) {
                for (size_t i = 0; i < T().Consts.size(); ++i)
                    if (SameName(T().Consts[i].Name, first)) ids[0] = ConstBase + (DISPID)i;
                return ids[0] == MEMBERID_NIL || count > 1 ? DISP_E_UNKNOWNNAME : S_OK;
            }
            ids[0] = f->Id;
            HRESULT hr = S_OK;
            // The further names are parameters of the function, and their ids are positions
            // counted from 0. For f(a, b) the names f, b give f's id and 1. An unknown name does
            // not stop the loop: the others are still resolved and the call returns
            // DISP_E_UNKNOWNNAME.
            for (UINT i = 1; i < count; ++i) {
                std::string n = vxcomrt::Utf8(names[i]);
                for (size_t k = 0; k < f->Params.size(); ++k)
                    if (!f->Params[k].Name.empty() && SameName(f->Params[k].Name, n))
                        ids[i] = (DISPID)k;
                if (ids[i] == MEMBERID_NIL) hr = DISP_E_UNKNOWNNAME;
            }
            return hr;
        } catch (...) {
            return E_OUTOFMEMORY;
        }
    }
    HRESULT STDMETHODCALLTYPE Invoke(PVOID, MEMBERID, WORD, DISPPARAMS *, VARIANT *, EXCEPINFO *,
                                     UINT *) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetDocumentation(MEMBERID id, BSTR *name, BSTR *doc,
                                               DWORD *help_context, BSTR *help_file) override {
        const std::string *n = nullptr, *h = nullptr;
        // MEMBERID_NIL asks for the type itself, not for one of its members.
        if (id == MEMBERID_NIL) {
            n = &T().Name, h = &T().Help;
        } else if (const Func *f = FindFunc(id)) {
            n = &f->Name, h = &f->Help;
        } else if (const Const *c = FindConst(id)) {
            n = &c->Name, h = &c->Help;
        } else {
            return TYPE_E_ELEMENTNOTFOUND;
        }
        return Document(*n, *h, name, doc, help_context, help_file);
    }
    HRESULT STDMETHODCALLTYPE GetDllEntry(MEMBERID, INVOKEKIND, BSTR *, BSTR *, WORD *) override {
        return TYPE_E_BADMODULEKIND;
    }
    HRESULT STDMETHODCALLTYPE GetRefTypeInfo(HREFTYPE ref, ITypeInfo **info) override;
    HRESULT STDMETHODCALLTYPE AddressOfMember(MEMBERID, INVOKEKIND, PVOID *address) override {
        if (address != nullptr) *address = nullptr;
        return TYPE_E_BADMODULEKIND;
    }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown *outer, REFIID riid, PVOID *object) override {
        if (object == nullptr) return E_INVALIDARG;
        *object = nullptr;
        if (T().Kind != TKIND_COCLASS) return TYPE_E_WRONGTYPEKIND;
        // The object comes from the class's registered in-process server, found by the coclass's
        // GUID; the type info itself creates nothing.
        return CoCreateInstance(T().Guid, outer, CLSCTX_INPROC_SERVER, riid, object);
    }
    HRESULT STDMETHODCALLTYPE GetMops(MEMBERID, BSTR *mops) override {
        if (mops == nullptr) return E_INVALIDARG;
        *mops = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetContainingTypeLib(ITypeLib **lib, UINT *index) override;
    void STDMETHODCALLTYPE ReleaseTypeAttr(TYPEATTR *) override {}
    void STDMETHODCALLTYPE ReleaseFuncDesc(FUNCDESC *) override {}
    void STDMETHODCALLTYPE ReleaseVarDesc(VARDESC *) override {}

    // Shared by types, members and the library. Each output may be null when the caller does not
    // want it; a wanted string that could not be allocated fails the call. There is no help
    // context or help file to report, so these come back as 0 and null.
    static HRESULT Document(const std::string &n, const std::string &h, BSTR *name, BSTR *doc,
                            DWORD *help_context, BSTR *help_file) {
        if (name != nullptr) *name = vxcomrt::NewBstr(n);
        if (doc != nullptr) *doc = vxcomrt::NewBstr(h);
        if (help_context != nullptr) *help_context = 0;
        if (help_file != nullptr) *help_file = nullptr;
        if ((name != nullptr && *name == nullptr) || (doc != nullptr && *doc == nullptr))
            return E_OUTOFMEMORY;
        return S_OK;
    }

private:
    Type &T();
    // Where several functions share an id, the first in the type's order answers.
    const Func *FindFunc(MEMBERID id) {
        for (const Func &f : T().Funcs)
            if (f.Id == id) return &f;
        return nullptr;
    }
    const Const *FindConst(MEMBERID id) {
        // Undoes ConstBase + index: 0x40000002 gives Consts[2]. The lower bound comes first so
        // that the difference is not negative when it is cast to size_t; MEMBERID_NIL, which is
        // -1, is turned away here too.
        if (id < ConstBase || (size_t)(id - ConstBase) >= T().Consts.size()) return nullptr;
        return &T().Consts[(size_t)(id - ConstBase)];
    }
    TypeLibImpl *Lib;
    UINT Index;
};

// Owns the parsed library and one TypeInfoImpl for each of its types, the two built-in ones
// included. Its reference count also stands for the references to the type infos, so whoever hands
// one out calls AddRef on this object.
class TypeLibImpl final : public vxcom::TSingleUnknown<TypeLibImpl, ITypeLib, &IID_ITypeLib> {
    friend class vxcom::TSingleUnknown<TypeLibImpl, ITypeLib, &IID_ITypeLib>;

public:
    // Expects a library that Describe has completed: the infos must cover the appended built-in
    // types as well, because GetRefTypeInfo can reach them. Infos is not changed afterwards, which
    // keeps the pointers handed out valid.
    explicit TypeLibImpl(std::unique_ptr<Library> lib) : L(std::move(lib)) {
        Infos.reserve(L->Types.size());
        for (UINT i = 0; i < L->Types.size(); ++i) Infos.emplace_back(this, i);
    }
    Library &Lib() { return *L; }
    // Neither checks the index nor adds a reference; both are left to the caller.
    TypeInfoImpl *Info(UINT i) { return &Infos[i]; }

    // Counts the library's own types. The appended IUnknown and IDispatch are left out and can be
    // reached through GetRefTypeInfo.
    UINT STDMETHODCALLTYPE GetTypeInfoCount() override { return (UINT)L->OwnCount; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, ITypeInfo **info) override {
        if (info == nullptr) return E_INVALIDARG;
        *info = nullptr;
        if (index >= L->OwnCount) return TYPE_E_ELEMENTNOTFOUND;
        *info = Info(index);
        AddRef();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfoType(UINT index, TYPEKIND *kind) override {
        if (kind == nullptr) return E_INVALIDARG;
        if (index >= L->OwnCount) return TYPE_E_ELEMENTNOTFOUND;
        *kind = L->Types[index].Kind;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfoOfGuid(REFGUID guid, ITypeInfo **info) override {
        if (info == nullptr) return E_INVALIDARG;
        *info = nullptr;
        // An enum without a GUID holds IID_NULL and is passed over, so a request for the null GUID
        // does not find it. The first type that matches is returned, with the reference
        // GetTypeInfo adds.
        for (UINT i = 0; i < L->OwnCount; ++i)
            if (L->Types[i].Kind != TKIND_ENUM || L->Types[i].Guid != IID_NULL)
                if (IsEqualGUID(L->Types[i].Guid, guid)) return GetTypeInfo(i, info);
        return TYPE_E_ELEMENTNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE GetLibAttr(TLIBATTR **attr) override {
        if (attr == nullptr) return E_INVALIDARG;
        *attr = &L->Attr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeComp(ITypeComp **comp) override {
        if (comp != nullptr) *comp = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetDocumentation(INT index, BSTR *name, BSTR *doc,
                                               DWORD *help_context, BSTR *help_file) override {
        // Index -1 stands for the library itself.
        if (index == -1)
            return TypeInfoImpl::Document(L->Name, L->Help, name, doc, help_context, help_file);
        if (index < 0 || (size_t)index >= L->OwnCount) return TYPE_E_ELEMENTNOTFOUND;
        const Type &t = L->Types[(size_t)index];
        return TypeInfoImpl::Document(t.Name, t.Help, name, doc, help_context, help_file);
    }
    HRESULT STDMETHODCALLTYPE IsName(LPOLESTR name, ULONG, BOOL *found) override {
        if (name == nullptr || found == nullptr) return E_INVALIDARG;
        *found = FALSE;
        try {
            std::string n = vxcomrt::Utf8(name);
            const std::string *hit = Lookup(n, nullptr, nullptr);
            if (hit != nullptr) {
                *found = TRUE;
                std::u16string w = vxcomrt::Utf16(*hit);
                // The caller's text is overwritten with the spelling stored in the library. The
                // loop ends at the shorter of the two, so it does not write past the caller's
                // terminator.
                for (size_t i = 0; i < w.size() && name[i] != 0; ++i) name[i] = w[i];
            }
            return S_OK;
        } catch (...) {
            return E_OUTOFMEMORY;
        }
    }
    // On entry found holds the room in the two arrays, on return the number of entries filled.
    // Each returned info carries a reference that the caller must release.
    HRESULT STDMETHODCALLTYPE FindName(LPOLESTR name, ULONG, ITypeInfo **infos, MEMBERID *ids,
                                       USHORT *found) override {
        if (name == nullptr || infos == nullptr || ids == nullptr || found == nullptr)
            return E_INVALIDARG;
        try {
            std::string n = vxcomrt::Utf8(name);
            USHORT max = *found, k = 0;
            for (UINT i = 0; i < L->OwnCount && k < max; ++i) {
                UINT idx;
                MEMBERID id;
                // Lookup returns the first hit at or after type i; it counts only when it lies in
                // type i itself, so a type is reported at most once. With the name in types 2 and
                // 5, the search from 0 hits 2 and is dropped, the one from 2 is taken, those from
                // 3 and 4 hit 5 and are dropped, and the one from 5 is taken.
                if (Lookup(n, &idx, &id, i) != nullptr && idx == i) {
                    infos[k] = Info(i);
                    AddRef();
                    ids[k] = id;
                    ++k;
                }
            }
            *found = k;
            return S_OK;
        } catch (...) {
            return E_OUTOFMEMORY;
        }
    }
    void STDMETHODCALLTYPE ReleaseTLibAttr(TLIBATTR *) override {}

private:
    // Private, so that outside code cannot delete the object; the befriended base class can.
    ~TypeLibImpl() = default;
    // A type or member of that name (from type start on), its type's index
    // and member id (MEMBERID_NIL: the type itself).
    const std::string *Lookup(const std::string &n, UINT *type, MEMBERID *id, UINT start = 0) {
        for (UINT i = start; i < L->OwnCount; ++i) {
            const Type &t = L->Types[i];
            // Written for each type visited, so after a miss it holds the last index tried and
            // means nothing; callers must test the returned pointer first.
            if (type != nullptr) *type = i;
            if (SameName(t.Name, n)) {
                if (id != nullptr) *id = MEMBERID_NIL;
                return &t.Name;
            }
            for (const Func &f : t.Funcs)
                if (SameName(f.Name, n)) {
                    if (id != nullptr) *id = f.Id;
                    return &f.Name;
                }
            for (size_t c = 0; c < t.Consts.size(); ++c)
                if (SameName(t.Consts[c].Name, n)) {
                    if (id != nullptr) *id = ConstBase + (DISPID)c;
                    return &t.Consts[c].Name;
                }
        }
        return nullptr;
    }
    std::unique_ptr<Library> L;
    std::vector<TypeInfoImpl> Infos;
};

// A type info has an identity of its own although it shares the library's count: asking it for
// ITypeLib fails, and GetContainingTypeLib is the way there.
HRESULT TypeInfoImpl::QueryInterface(REFIID riid, void **object) {
    if (object == nullptr) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_ITypeInfo)) {
        *object = static_cast<ITypeInfo *>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}
ULONG TypeInfoImpl::AddRef() {
    return Lib->AddRef();
}
// The last release destroys the library and this object with it, so nothing may touch a member
// after the call. The number returned is the count of the whole library.
ULONG TypeInfoImpl::Release() {
    return Lib->Release();
}
Type &TypeInfoImpl::T() {
    return Lib->Lib().Types[Index];
}
HRESULT TypeInfoImpl::GetRefTypeInfo(HREFTYPE ref, ITypeInfo **info) {
    if (info == nullptr) return E_INVALIDARG;
    *info = nullptr;
    // Checked against all types, not OwnCount: a reference is an index into Types, and the base of
    // an interface lies among the built-in ones at the end.
    if (ref >= Lib->Lib().Types.size()) return TYPE_E_ELEMENTNOTFOUND;
    *info = Lib->Info(ref);
    Lib->AddRef();
    return S_OK;
}
HRESULT TypeInfoImpl::GetContainingTypeLib(ITypeLib **lib, UINT *index) {
    if (lib == nullptr) return E_INVALIDARG;
    Lib->AddRef();
    *lib = Lib;
    if (index != nullptr) *index = Index;
    return S_OK;
}

// The description of a type: a chain of VT_PTR over the base.
TYPEDESC Describe(Type &t, const TypeRef &r) {
    TYPEDESC d = {};
    d.vt = r.Vt;
    if (r.Vt == VT_USERDEFINED) d.hreftype = r.Ref;
    // Each round stores the description so far and wraps it in a VT_PTR that points to it. With
    // two pointers over VT_I4, Descs receives the VT_I4 and then a pointer to it, and the result
    // is a pointer to that pointer.
    for (int i = 0; i < r.Pointers; ++i) {
        // The nodes point at each other, so adding to Descs must leave the earlier elements at
        // their addresses.
        t.Descs.push_back(d);
        TYPEDESC p = {};
        p.vt = VT_PTR;
        p.lptdesc = &t.Descs.back();
        d = p;
    }
    return d;
}

// A negative base means the interface has none, as for IUnknown; otherwise it is the index of the
// base in Types.
Type BuiltIn(const char *name, const IID &iid, int base) {
    Type t;
    t.Kind = TKIND_INTERFACE;
    t.Name = name;
    t.Guid = iid;
    if (base >= 0) t.Impls.push_back(Impl{"", (HREFTYPE)base, 0});
    return t;
}

// Fills in the COM descriptions from the parsed data. It may run just once per library: a second
// run would count the built-in types as own and append bases again. The descriptions hold pointers
// into the vectors, so these must not grow afterwards.
void Describe(Library &lib) {
    size_t own = lib.Types.size();
    lib.OwnCount = own;
    // Both are appended before the loop, which keeps references into Types valid while it runs.
    // With 5 own types IUnknown gets index 5 and IDispatch 6, and the bases set below rely on that
    // order.
    lib.Types.push_back(BuiltIn("IUnknown", IID_IUnknown, -1));
    lib.Types.push_back(BuiltIn("IDispatch", IID_IDispatch, (int)own));
    for (size_t ti = 0; ti < lib.Types.size(); ++ti) {
        Type &t = lib.Types[ti];
        bool dual = (t.Flags & TYPEFLAG_FDUAL) != 0;
        // Own interfaces get their implicit base here; the built-in ones already have theirs from
        // BuiltIn.
        if (ti < own && (t.Kind == TKIND_DISPATCH || t.Kind == TKIND_INTERFACE))
            t.Impls.push_back(t.Kind == TKIND_DISPATCH ? Impl{"IDispatch", (HREFTYPE)(own + 1), 0}
                                                       : Impl{"IUnknown", (HREFTYPE)own, 0});
        for (size_t fi = 0; fi < t.Funcs.size(); ++fi) {
            Func &f = t.Funcs[fi];
            // Sized once before it is filled, because the FUNCDESC below keeps a pointer to its
            // first element.
            f.Elems.resize(f.Params.size());
            SHORT optional = 0;
            for (size_t pi = 0; pi < f.Params.size(); ++pi) {
                ELEMDESC &e = f.Elems[pi];
                e = ELEMDESC{};
                e.tdesc = Describe(t, f.Params[pi].Type);
                e.paramdesc.wParamFlags = f.Params[pi].Flags;
                if ((f.Params[pi].Flags & PARAMFLAG_FOPT) != 0) ++optional;
            }
            FUNCDESC &d = f.Desc;
            d = FUNCDESC{};
            d.memid = f.Id;
            d.lprgelemdescParam = f.Elems.empty() ? nullptr : f.Elems.data();
            // Functions of a dispinterface that is not dual are reached through Invoke alone and
            // have no vtable slot; the others are virtual functions.
            d.funckind = t.Kind == TKIND_DISPATCH && !dual ? FUNC_DISPATCH : FUNC_PUREVIRTUAL;
            d.invkind = f.Kind;
            d.callconv = CC_STDCALL;
            d.cParams = (SHORT)f.Params.size();
            d.cParamsOpt = optional;
            d.oVft = d.funckind == FUNC_DISPATCH ? 0 : (SHORT)((7 + fi) * PointerSize);
            d.elemdescFunc.tdesc = Describe(t, f.Result);
        }
        for (size_t ci = 0; ci < t.Consts.size(); ++ci) {
            Const &c = t.Consts[ci];
            VariantInit(&c.Val);
            c.Val.vt = VT_I4;
            c.Val.lVal = c.Value;
            c.Desc = VARDESC{};
            c.Desc.memid = ConstBase + (DISPID)ci;
            c.Desc.lpvarValue = &c.Val;
            c.Desc.elemdescVar.tdesc.vt = VT_I4;
            c.Desc.varkind = VAR_CONST;
        }
        // Filled last, since cImplTypes has to include the base appended above.
        TYPEATTR &a = t.Attr;
        a = TYPEATTR{};
        a.guid = t.Guid;
        a.lcid = lib.Lcid;
        a.memidConstructor = MEMBERID_NIL;
        a.memidDestructor = MEMBERID_NIL;
        a.cbSizeInstance = t.Kind == TKIND_ENUM ? 4 : PointerSize;
        a.typekind = t.Kind;
        a.cFuncs = (WORD)t.Funcs.size();
        a.cVars = (WORD)t.Consts.size();
        a.cImplTypes = (WORD)t.Impls.size();
        // A dispinterface counts the 7 slots of IUnknown and IDispatch, and a dual one its own
        // functions too: 4 functions with 8-byte pointers give (7 + 4) * 8 = 88. A plain interface
        // counts 3 slots plus its functions. The built-in types have empty Funcs, so their 3 and 7
        // slots are given outright.
        if (t.Kind == TKIND_DISPATCH)
            a.cbSizeVft = (WORD)((dual ? 7 + t.Funcs.size() : 7) * PointerSize);
        else if (t.Kind == TKIND_INTERFACE)
            a.cbSizeVft =
                (WORD)((ti >= own ? (ti == own ? 3 : 7) : 3 + t.Funcs.size()) * PointerSize);
        a.cbAlignment = t.Kind == TKIND_ENUM ? 4 : PointerSize;
        a.wTypeFlags = t.Flags;
        a.wMajorVerNum = lib.Major;
        a.wMinorVerNum = lib.Minor;
        a.tdescAlias.vt = VT_EMPTY;
    }
    lib.Attr = TLIBATTR{lib.Guid, lib.Lcid, SYS_WIN64, lib.Major, lib.Minor, 0};
}

} // namespace

// Takes over the library in every case: on failure it is freed and out stays null. out itself must
// not be null.
HRESULT CreateTypeLib(std::unique_ptr<Library> lib, ITypeLib **out) {
    *out = nullptr;
    try {
        // Must come before the constructor, which makes one info for each type present at that
        // moment.
        Describe(*lib);
        *out = new TypeLibImpl(std::move(lib));
        return S_OK;
    } catch (...) {
        // Whatever was thrown is reported as lack of memory, so no exception crosses into the
        // caller.
        return E_OUTOFMEMORY;
    }
}

} // namespace vxtlb

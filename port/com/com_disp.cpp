// The type-driven IDispatch: a class's member table checked against its
// type information once, then Invoke by DISPID with argument counting,
// coercion, [out] arguments by reference and the retval.
#include <stdio.h>
#include <string.h>

#include <memory>
#include <string>
#include <vector>

#include "com/com_dispatch.h"
#include "win/win_shell.h"

#include "com_state.h"

namespace vxcom {

namespace {

// Sizes the fixed arrays in DispatchInvoke, so BuildDispatchTable has to refuse members with more
// parameters.
constexpr UINT MaxParams = 32;
// Ids from 0 to 255 are found by index; negative and larger ones by a scan of the slots.
constexpr DISPID DirectIds = 256;

struct ParamInfo {
    VARTYPE Vt;      // what an [in] argument is coerced to; the type of an [out] one
    VARTYPE Storage; // how the C++ member takes it
    bool Out;        // passed by reference
    // Filled from a local and moved into Invoke's result; no caller argument stands for it.
    bool Retval;
};

struct Slot {
    // Points into the array given to BuildDispatchTable, which must therefore outlive the table.
    const DispatchMember *Member;
    DISPID Id;
    INVOKEKIND Kind;
    std::vector<ParamInfo> Params;
    UINT InCount; // arguments a caller passes (without the retval)
};

// The column in DispatchTable::Direct and the index into KindName's list, so the three must keep
// the same order. The default case takes INVOKE_PROPERTYPUTREF.
int KindIndex(INVOKEKIND k) {
    switch (k) {
    case INVOKE_FUNC:
        return 0;
    case INVOKE_PROPERTYGET:
        return 1;
    case INVOKE_PROPERTYPUT:
        return 2;
    default:
        return 3;
    }
}

const char *KindName(INVOKEKIND k) {
    static const char *const names[] = {"method", "propget", "propput", "propputref"};
    return names[KindIndex(k)];
}

// Folds types that C++ takes in the same form, so that VT_BOOL matches a short parameter. Coercion
// still uses the unfolded type. VT_EMPTY means the type cannot be passed, and Resolve fails on it.
VARTYPE StorageOf(VARTYPE vt) {
    switch (vt) {
    case VT_I2:
    case VT_BOOL:
        return VT_I2;
    case VT_I4:
    case VT_INT:
    case VT_ERROR:
    case VT_HRESULT:
        return VT_I4;
    case VT_UI4:
    case VT_UINT:
        return VT_UI4;
    case VT_UI1:
    case VT_R4:
    case VT_R8:
    case VT_BSTR:
    case VT_DISPATCH:
    case VT_UNKNOWN:
    case VT_VARIANT:
        return vt;
    default:
        return VT_EMPTY;
    }
}

const char *VtName(VARTYPE vt) {
    switch (vt) {
    case VT_I2:
        return "short";
    case VT_I4:
        return "long";
    case VT_UI4:
        return "unsigned long";
    case VT_UI1:
        return "byte";
    case VT_R4:
        return "float";
    case VT_R8:
        return "double";
    case VT_BSTR:
        return "BSTR";
    case VT_DISPATCH:
        return "IDispatch*";
    case VT_UNKNOWN:
        return "IUnknown*";
    case VT_VARIANT:
        return "VARIANT";
    default:
        return "unsupported type";
    }
}

} // namespace

// Built once by BuildDispatchTable and then only read by lookups. It holds its own reference to
// the type information, released on destruction.
class DispatchTable {
public:
    ITypeInfo *Info = nullptr;
    std::vector<Slot> Slots;
    // Positions in Slots by id and KindIndex, or -1 where there is no such member.
    int Direct[DirectIds][4];

    const Slot *Find(DISPID id, INVOKEKIND kind) const {
        if (id >= 0 && id < DirectIds) {
            int i = Direct[id][KindIndex(kind)];
            return i >= 0 ? &Slots[(size_t)i] : nullptr;
        }
        for (const Slot &s : Slots)
            if (s.Id == id && s.Kind == kind) return &s;
        return nullptr;
    }
    ~DispatchTable() {
        if (Info != nullptr) Info->Release();
    }
};

namespace {

// Cuts the text to fit and always terminates it; a null or zero-sized buffer is left alone.
void SetWhy(char *why, size_t size, const std::string &text) {
    if (why == nullptr || size == 0) return;
    size_t n = text.size() < size - 1 ? text.size() : size - 1;
    memcpy(why, text.data(), n);
    why[n] = '\0';
}

std::string MemberText(const std::string &iface, const std::string &name, DISPID id,
                       INVOKEKIND kind) {
    char buf[64];
    snprintf(buf, sizeof buf, " (DISPID %d, %s)", (int)id, KindName(kind));
    return iface + "." + name + buf;
}

// The parameter's type with pointers and enumerations resolved.
bool Resolve(ITypeInfo *info, const TYPEDESC &td, ParamInfo *p) {
    const TYPEDESC *t = &td;
    p->Out = false;
    // One pointer level is removed and makes the parameter by-reference. A second level leaves
    // VT_PTR as the type, which StorageOf rejects.
    if (t->vt == VT_PTR) {
        p->Out = true;
        t = t->lptdesc;
        if (t == nullptr) return false;
    }
    p->Vt = t->vt;
    if (t->vt == VT_USERDEFINED) {
        ITypeInfo *ref = nullptr;
        if (FAILED(info->GetRefTypeInfo(t->hreftype, &ref))) return false;
        TYPEATTR *a = nullptr;
        bool isEnum = SUCCEEDED(ref->GetTypeAttr(&a)) && a->typekind == TKIND_ENUM;
        if (a != nullptr) ref->ReleaseTypeAttr(a);
        ref->Release();
        // Other user-defined types, such as records, aliases and interfaces, are refused; an
        // enumeration travels as VT_I4.
        if (!isEnum) return false;
        p->Vt = VT_I4;
    }
    p->Storage = StorageOf(p->Vt);
    return p->Storage != VT_EMPTY;
}

// VariantInit without a call: Invoke runs it for every parameter.
inline void Empty(VARIANT &v) {
    // All zero bits mean VT_EMPTY with a null value. DispatchInvoke relies on the null: it sets
    // only vt on a local, and clearing that local must work even if the member wrote nothing.
    memset(&v, 0, sizeof v);
}

// Moves an [out] value held in a local variant into the caller's variant.
void StoreOut(VARIANT *target, VARIANT *local) {
    // The old value is freed first. The local is emptied after the copy, because both variants
    // would otherwise own one string or interface and the later cleanup would free it twice.
    VariantClear(target);
    *target = *local;
    VariantInit(local);
}

} // namespace

// Matches functions and class members in both directions: each function needs a member with the
// same id, kind, name and parameters, and each member needs a function. The first mismatch is
// described in why and in the debug output and fails the build with E_UNEXPECTED, leaving *table
// null.
HRESULT BuildDispatchTable(ITypeInfo *info, const DispatchMember *members, size_t count,
                           DispatchTable **table, char *why, size_t why_size) {
    if (table == nullptr) return E_POINTER;
    *table = nullptr;
    SetWhy(why, why_size, "");
    if (info == nullptr || (members == nullptr && count > 0)) return E_INVALIDARG;
    try {
        auto t = std::make_unique<DispatchTable>();
        // Setting every byte to FF makes each int -1, the mark for no member.
        memset(t->Direct, -1, sizeof t->Direct);
        BSTR iname = nullptr;
        info->GetDocumentation(MEMBERID_NIL, &iname, nullptr, nullptr, nullptr);
        std::string iface = vxcomrt::Utf8(iname);
        SysFreeString(iname);
        TYPEATTR *attr = nullptr;
        HRESULT hr = info->GetTypeAttr(&attr);
        if (FAILED(hr)) return hr;
        WORD funcs = attr->cFuncs;
        info->ReleaseTypeAttr(attr);
        std::vector<bool> used(count, false);
        // The search below stops at the first member with a given id and kind, so a second one
        // would never be reached.
        for (size_t a = 0; a < count; ++a)
            for (size_t b = a + 1; b < count; ++b)
                if (members[a].Id == members[b].Id && members[a].Kind == members[b].Kind) {
                    std::string problem =
                        MemberText(iface, members[b].Name != nullptr ? members[b].Name : "?",
                                   members[b].Id, members[b].Kind) +
                        ": listed twice in the class";
                    SetWhy(why, why_size, problem);
                    OutputDebugStringA(("dispatch: " + problem + "\n").c_str());
                    return E_UNEXPECTED;
                }
        for (UINT f = 0; f < funcs; ++f) {
            FUNCDESC *fd = nullptr;
            if (FAILED(info->GetFuncDesc(f, &fd))) return E_UNEXPECTED;
            BSTR bname = nullptr;
            UINT got = 0;
            info->GetNames(fd->memid, &bname, 1, &got);
            std::string name = vxcomrt::Utf8(bname);
            SysFreeString(bname);
            std::string where = MemberText(iface, name, fd->memid, fd->invkind);
            size_t m = 0;
            // The id alone is not enough: the get and put of one property share a DISPID and
            // differ in kind.
            while (m < count && !(members[m].Id == fd->memid && members[m].Kind == fd->invkind))
                ++m;
            std::string problem;
            Slot s{};
            if (m == count) {
                problem = where + ": the class has no member for it";
            } else if (members[m].Name == nullptr || name != members[m].Name) {
                problem = where + ": the class lists it as " +
                          (members[m].Name != nullptr ? members[m].Name : "(no name)");
            } else if (fd->cParams < 0 || (UINT)fd->cParams != members[m].Count ||
                       members[m].Count > MaxParams) {
                // Both counts include the retval, unlike InCount.
                problem = where + ": " + std::to_string(fd->cParams) + " parameters, the class's " +
                          std::to_string(members[m].Count);
            } else {
                used[m] = true;
                s.Member = &members[m];
                s.Id = fd->memid;
                s.Kind = fd->invkind;
                s.InCount = 0;
                for (SHORT p = 0; p < fd->cParams && problem.empty(); ++p) {
                    ParamInfo pi{};
                    const ELEMDESC &e = fd->lprgelemdescParam[p];
                    pi.Retval = (e.paramdesc.wParamFlags & PARAMFLAG_FRETVAL) != 0;
                    // Member->Call receives bare pointers without types, so a difference in
                    // storage or by-reference passing has to be caught here, before any call.
                    const ArgType &a = members[m].Args[p];
                    if (!Resolve(info, e.tdesc, &pi)) {
                        problem = where + ": parameter " + std::to_string(p + 1) +
                                  " has a type the dispatcher does not pass";
                    } else if (pi.Storage != a.Vt || pi.Out != a.ByRef) {
                        problem = where + ": parameter " + std::to_string(p + 1) + " is " +
                                  VtName(pi.Storage) + (pi.Out ? "*" : "") + ", the class's " +
                                  VtName(a.Vt) + (a.ByRef ? "*" : "");
                    } else if (!pi.Retval) {
                        // An [out] parameter counts as well, since the caller passes a variant for
                        // it; only the retval is left out.
                        s.InCount++;
                    }
                    s.Params.push_back(pi);
                }
            }
            // Released before the problem test so that the failing return gives it back too. The
            // slot and the message hold copies of what they need.
            info->ReleaseFuncDesc(fd);
            if (!problem.empty()) {
                SetWhy(why, why_size, problem);
                OutputDebugStringA(("dispatch: " + problem + "\n").c_str());
                return E_UNEXPECTED;
            }
            t->Slots.push_back(std::move(s));
        }
        for (size_t m = 0; m < count; ++m)
            if (!used[m]) {
                std::string problem =
                    MemberText(iface, members[m].Name != nullptr ? members[m].Name : "?",
                               members[m].Id, members[m].Kind) +
                    ": not in the type information";
                SetWhy(why, why_size, problem);
                OutputDebugStringA(("dispatch: " + problem + "\n").c_str());
                return E_UNEXPECTED;
            }
        // Done once Slots is complete. Ids outside the direct range get no entry and are left to
        // the scan in Find.
        for (size_t i = 0; i < t->Slots.size(); ++i) {
            const Slot &s = t->Slots[i];
            if (s.Id >= 0 && s.Id < DirectIds) t->Direct[s.Id][KindIndex(s.Kind)] = (int)i;
        }
        // The table's own reference, besides the caller's. It is taken after the last step that
        // can fail, so a half-built table has a null Info and its destructor releases nothing.
        info->AddRef();
        t->Info = info;
        *table = t.release();
        return S_OK;
    } catch (...) {
        // Stops exceptions, such as a failed allocation, from leaving the function; the unique_ptr
        // frees the partial table.
        return E_OUTOFMEMORY;
    }
}

void FreeDispatchTable(DispatchTable *table) {
    delete table;
}

HRESULT DispatchGetIDsOfNames(DispatchTable *table, LPOLESTR *names, UINT count, DISPID *ids) {
    if (table == nullptr) return E_UNEXPECTED;
    // Names come from the type information. Beyond the member's own id, the ids returned are
    // parameter positions, which DispatchInvoke expects for named arguments.
    return table->Info->GetIDsOfNames(names, count, ids);
}

// On success the caller owns both a reference in *info and the table, to be given back with
// Release and FreeDispatchTable. On failure of the table build both end up null. Neither info nor
// table may be null.
HRESULT LoadDispatchClass(const DispatchClass &cls, ITypeInfo **info, DispatchTable **table,
                          char *why, size_t why_size) {
    *info = nullptr;
    *table = nullptr;
    ITypeLib *lib = nullptr;
    HRESULT hr = LoadRegTypeLib(*cls.LibId, cls.Major, cls.Minor, 0, &lib);
    if (FAILED(hr)) {
        char buf[96];
        snprintf(buf, sizeof buf, "type library %s not loaded: 0x%08X",
                 vxcomrt::GuidText(*cls.LibId).c_str(), (unsigned)hr);
        SetWhy(why, why_size, buf);
        return hr;
    }
    hr = lib->GetTypeInfoOfGuid(*cls.Iid, info);
    lib->Release();
    if (FAILED(hr)) {
        SetWhy(why, why_size,
               "interface " + vxcomrt::GuidText(*cls.Iid) + " not in the type library");
        return hr;
    }
    hr = BuildDispatchTable(*info, cls.Members, cls.Count, table, why, why_size);
    if (FAILED(hr)) {
        (*info)->Release();
        *info = nullptr;
    }
    return hr;
}

// Picks the slot, checks the argument count, maps each parameter to an rgvarg entry, prepares one
// pointer per parameter, calls the member, then hands out the results. Temporary values live in
// locals, and each return after the first conversion has to go through cleanup.
HRESULT DispatchInvoke(DispatchTable *table, void *object, DISPID id, REFIID riid, WORD flags,
                       DISPPARAMS *params, VARIANT *result, EXCEPINFO *excep, UINT *arg_err) {
    if (table == nullptr) return E_UNEXPECTED;
    if (!IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    if (params == nullptr) return E_INVALIDARG;
    const Slot *s = nullptr;
    bool put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
    if (put) {
        // With both put flags set, a propput is preferred and a propputref is the fallback.
        if (flags & DISPATCH_PROPERTYPUT) s = table->Find(id, INVOKE_PROPERTYPUT);
        if (s == nullptr && (flags & DISPATCH_PROPERTYPUTREF))
            s = table->Find(id, INVOKE_PROPERTYPUTREF);
    } else {
        // Callers may set the method and propget flags together; a method wins, and the property
        // is tried if there is none.
        if (flags & DISPATCH_METHOD) s = table->Find(id, INVOKE_FUNC);
        if (s == nullptr && (flags & DISPATCH_PROPERTYGET)) s = table->Find(id, INVOKE_PROPERTYGET);
    }
    if (s == nullptr) return DISP_E_MEMBERNOTFOUND;
    const UINT named = params->cNamedArgs;
    if (named > params->cArgs || (named > 0 && params->rgdispidNamedArgs == nullptr))
        return E_INVALIDARG;
    if (put) {
        // A put must name exactly one argument, the new value. Indexes of an indexed property come
        // as positional arguments.
        if (named == 0) return DISP_E_PARAMNOTFOUND;
        if (named != 1 || params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT)
            return DISP_E_NONAMEDARGS;
    }
    // The count must match exactly: nothing is filled in for an optional parameter, so the caller
    // has to pass something for it.
    if (params->cArgs != s->InCount) return DISP_E_BADPARAMCOUNT;
    if (params->cArgs > 0 && params->rgvarg == nullptr) return E_INVALIDARG;

    const size_t n = s->Params.size();
    VARIANT locals[MaxParams];
    void *args[MaxParams];
    // The caller's variants whose [out] value is held in locals.
    VARIANT *outTo[MaxParams];
    for (size_t i = 0; i < n; ++i) {
        Empty(locals[i]);
        outTo[i] = nullptr;
    }
    auto cleanup = [&] {
        for (size_t i = 0; i < n; ++i)
            if (locals[i].vt != VT_EMPTY) VariantClear(&locals[i]);
    };
    // Overwrites without clearing, so the caller must not leave an owned value in result. The
    // returns above leave it untouched.
    if (result != nullptr) Empty(*result);
    // Where each parameter's argument is: rgvarg holds the named arguments
    // first and the positional ones after them, last to first. A named
    // argument's id is its parameter's position (as GetIDsOfNames gives it);
    // a put's value is named DISPID_PROPERTYPUT and fills its last parameter.
    UINT argc = params->cArgs;
    UINT positional = argc - named;
    if (!put)
        for (UINT k = 0; k < named; ++k) {
            DISPID id = params->rgdispidNamedArgs[k];
            // Ids below positional are already filled by position. With three arguments, one of
            // them named, positional is 2, so the name must be parameter 2 or higher, and never
            // the retval.
            bool fits = id >= (DISPID)positional && (size_t)id < n && !s->Params[id].Retval;
            // Two names for one parameter would leave another parameter without a value.
            for (UINT j = 0; j < k && fits; ++j)
                if (params->rgdispidNamedArgs[j] == id) fits = false;
            if (!fits) {
                // Named arguments come first in rgvarg, so k is the argument's index there too.
                if (arg_err != nullptr) *arg_err = k;
                return DISP_E_PARAMNOTFOUND;
            }
        }
    UINT argPos[MaxParams];
    for (size_t i = 0; i < n; ++i) {
        if (s->Params[i].Retval) continue;
        if ((UINT)i < positional) {
            // With three arguments, one of them named, parameter 0 is at rgvarg[2], parameter 1 at
            // rgvarg[1], and the named one at rgvarg[0].
            argPos[i] = argc - 1u - (UINT)i;
            continue;
        }
        DISPID want = put ? (DISPID)DISPID_PROPERTYPUT : (DISPID)i;
        UINT found = ~0u;
        for (UINT k = 0; k < named && found == ~0u; ++k)
            if (params->rgdispidNamedArgs[k] == want) found = k;
        if (found == ~0u) return DISP_E_PARAMNOTFOUND;
        argPos[i] = found;
    }
    for (size_t i = 0; i < n; ++i) {
        const ParamInfo &p = s->Params[i];
        VARIANT &local = locals[i];
        if (p.Retval) {
            // The type is set before the call because the member writes only the value. A VARIANT
            // retval stays VT_EMPTY, since the member fills in the whole variant, type included.
            local.vt = p.Vt == VT_VARIANT ? (VARTYPE)VT_EMPTY : p.Vt;
            args[i] = p.Vt == VT_VARIANT ? (void *)&local : (void *)&local.lVal;
            continue;
        }
        UINT pos = argPos[i];
        VARIANT *arg = &params->rgvarg[pos];
        if (p.Out) {
            // The reference has exactly the declared type, so the member writes straight into the
            // caller's storage.
            if (arg->vt == (VT_BYREF | p.Vt) && arg->byref != nullptr) {
                args[i] = arg->byref;
            } else if (arg->vt == (VT_BYREF | VT_VARIANT) && arg->pvarVal != nullptr) {
                // A reference to a VARIANT, as script callers pass, cannot take a bare value. The
                // member writes into the local, and StoreOut moves it over after success. The old
                // content of the caller's variant is not passed in.
                local.vt = p.Vt;
                args[i] = (void *)&local.lVal;
                outTo[i] = arg->pvarVal;
            } else {
                if (arg_err != nullptr) *arg_err = pos;
                cleanup();
                return DISP_E_TYPEMISMATCH;
            }
            continue;
        }
        if (p.Vt == VT_VARIANT) {
            // One level of reference is removed, so the member sees the variant referred to.
            // Nothing is copied in either case.
            args[i] = (arg->vt == (VT_BYREF | VT_VARIANT) && arg->pvarVal != nullptr)
                          ? (void *)arg->pvarVal
                          : (void *)arg;
            continue;
        }
        // Same type, so the member reads the caller's value in place and the caller keeps
        // ownership. Taking the address of lVal serves for every type because the value members of
        // a VARIANT share one address.
        if (arg->vt == p.Vt) {
            args[i] = (void *)&arg->lVal;
            continue;
        }
        // The converted copy belongs to the local and is freed by cleanup after the call.
        HRESULT hr = VariantChangeType(&local, arg, 0, p.Vt);
        if (FAILED(hr)) {
            if (arg_err != nullptr) *arg_err = pos;
            cleanup();
            // Overflow keeps its own code; any other conversion failure is reported as a type
            // mismatch.
            return hr == DISP_E_OVERFLOW ? DISP_E_OVERFLOW : DISP_E_TYPEMISMATCH;
        }
        args[i] = (void *)&local.lVal;
    }
    HRESULT hr;
    try {
        hr = s->Member->Call(object, args);
    } catch (...) {
        // An exception must not cross into the COM caller; it is reported like a failed HRESULT.
        hr = E_UNEXPECTED;
    }
    if (FAILED(hr)) {
        // Values meant for the caller's VARIANT references are dropped here, so those variants
        // keep their old content.
        cleanup();
        if (excep != nullptr) {
            memset(excep, 0, sizeof *excep);
            excep->scode = hr;
            IErrorInfo *info = nullptr;
            // Takes the record off the thread, so it is reported once. If excep is null, the
            // record stays for the caller to fetch.
            if (GetErrorInfo(0, &info) == S_OK && info != nullptr) {
                // The strings placed in excep belong to the caller, who has to free them.
                info->GetSource(&excep->bstrSource);
                info->GetDescription(&excep->bstrDescription);
                info->GetHelpFile(&excep->bstrHelpFile);
                info->GetHelpContext(&excep->dwHelpContext);
                info->Release();
            }
        }
        // The member's own code travels in excep->scode; the return value says only that the
        // member failed.
        return DISP_E_EXCEPTION;
    }
    for (size_t i = 0; i < n; ++i) {
        const ParamInfo &p = s->Params[i];
        if (outTo[i] != nullptr) StoreOut(outTo[i], &locals[i]);
        if (p.Retval && result != nullptr) {
            *result = locals[i];
            // Ownership has moved to result, so cleanup must find this local empty. Without a
            // result the retval stays in the local and is freed there.
            Empty(locals[i]);
        }
    }
    cleanup();
    // Other success codes from the member, such as S_FALSE, are turned into S_OK.
    return S_OK;
}

} // namespace vxcom

// The type-library text reader, and a walk over every object of a library
// it accepts, as a dispatch implementation and a scripting host walk it:
// attributes, functions with their parameter types (references followed),
// constants, implemented interfaces, names, documentation and lookups by
// name and GUID. Every reference handed out must lead somewhere.
#include <stddef.h>
#include <stdint.h>

#include <string>

#include "fuzz_check.h"
#include "vxcom.h"

namespace {

// A type description: its pointer chain, a user-defined type resolved.
void WalkTypeDesc(ITypeInfo *info, const TYPEDESC *t) {
    // Follows lptdesc to the first type that is not a pointer: a pointer to a pointer to VT_I4
    // takes two steps. The depth bound turns a chain that loops back on itself into a failed check
    // instead of a hang.
    for (int depth = 0; t != nullptr && t->vt == VT_PTR; ++depth) {
        FUZZ_CHECK(depth < 1000, "a pointer chain ends");
        t = t->lptdesc;
    }
    FUZZ_CHECK(t != nullptr, "a pointer leads to a type");
    // hreftype shares a union with lptdesc and holds a reference only for VT_USERDEFINED, so other
    // types end here.
    if (t->vt != VT_USERDEFINED) return;
    ITypeInfo *ref = nullptr;
    FUZZ_CHECK(SUCCEEDED(info->GetRefTypeInfo(t->hreftype, &ref)) && ref != nullptr,
               "a referenced type exists");
    TYPEATTR *a = nullptr;
    FUZZ_CHECK(SUCCEEDED(ref->GetTypeAttr(&a)), "a referenced type has attributes");
    ref->ReleaseTypeAttr(a);
    ref->Release();
}

void FreeNames(BSTR *names, UINT count) {
    for (UINT i = 0; i < count; ++i) SysFreeString(names[i]);
}

void WalkMember(ITypeInfo *info, MEMBERID id, bool function) {
    BSTR names[32] = {};
    UINT count = 0;
    // names[0] is the member's own name, and a function's parameter names follow it. count says
    // how many strings were filled in and must be freed.
    FUZZ_CHECK(SUCCEEDED(info->GetNames(id, names, 32, &count)) && count > 0,
               "a member has a name");
    if (function) {
        // The name leads back to the member.
        MEMBERID found = MEMBERID_NIL;
        // Borrows names[0] without copying it, so FreeNames has to wait until the lookup is done.
        LPOLESTR name = names[0];
        FUZZ_CHECK(SUCCEEDED(info->GetIDsOfNames(&name, 1, &found)) && found == id,
                   "a function's name gives its DISPID");
    }
    FreeNames(names, count);
    BSTR name = nullptr, doc = nullptr;
    FUZZ_CHECK(SUCCEEDED(info->GetDocumentation(id, &name, &doc, nullptr, nullptr)),
               "a member's documentation");
    SysFreeString(name);
    SysFreeString(doc);
}

// attr is held through all three loops, because their bounds and the later GUID lookup read from
// it.
void WalkType(ITypeLib *lib, ITypeInfo *info, UINT index) {
    TYPEATTR *attr = nullptr;
    FUZZ_CHECK(SUCCEEDED(info->GetTypeAttr(&attr)) && attr != nullptr, "a type's attributes");
    TYPEKIND kind;
    FUZZ_CHECK(SUCCEEDED(lib->GetTypeInfoType(index, &kind)) && kind == attr->typekind,
               "the library and the type agree on its kind");
    for (UINT f = 0; f < attr->cFuncs; ++f) {
        FUNCDESC *fd = nullptr;
        FUZZ_CHECK(SUCCEEDED(info->GetFuncDesc(f, &fd)) && fd != nullptr, "a function");
        for (SHORT p = 0; p < fd->cParams; ++p) WalkTypeDesc(info, &fd->lprgelemdescParam[p].tdesc);
        // elemdescFunc describes the return type, which may refer to other types just as a
        // parameter may.
        WalkTypeDesc(info, &fd->elemdescFunc.tdesc);
        // The id is copied out first, since fd may not be read once it has been released.
        MEMBERID id = fd->memid;
        info->ReleaseFuncDesc(fd);
        WalkMember(info, id, true);
    }
    for (UINT v = 0; v < attr->cVars; ++v) {
        VARDESC *vd = nullptr;
        FUZZ_CHECK(SUCCEEDED(info->GetVarDesc(v, &vd)) && vd != nullptr, "a constant");
        VARIANT copy;
        // Initialised even when nothing is copied, so that VariantClear below is valid on both
        // paths.
        VariantInit(&copy);
        // lpvarValue is a union member that has a meaning only for VAR_CONST, so varkind is tested
        // first.
        if (vd->varkind == VAR_CONST && vd->lpvarValue != nullptr)
            FUZZ_CHECK(SUCCEEDED(VariantCopy(&copy, vd->lpvarValue)), "a constant's value");
        VariantClear(&copy);
        MEMBERID id = vd->memid;
        info->ReleaseVarDesc(vd);
        WalkMember(info, id, false);
    }
    for (UINT k = 0; k < attr->cImplTypes; ++k) {
        HREFTYPE ref = 0;
        INT flags = 0;
        ITypeInfo *impl = nullptr;
        // An implemented interface is reached in two steps: its index gives a reference, and the
        // reference gives the type.
        FUZZ_CHECK(SUCCEEDED(info->GetRefTypeOfImplType(k, &ref)), "an implemented type");
        FUZZ_CHECK(SUCCEEDED(info->GetImplTypeFlags(k, &flags)), "its flags");
        FUZZ_CHECK(SUCCEEDED(info->GetRefTypeInfo(ref, &impl)) && impl != nullptr,
                   "an implemented type exists");
        TYPEATTR *a = nullptr;
        FUZZ_CHECK(SUCCEEDED(impl->GetTypeAttr(&a)), "an implemented type's attributes");
        impl->ReleaseTypeAttr(a);
        impl->Release();
    }
    ITypeLib *owner = nullptr;
    UINT at = 0;
    FUZZ_CHECK(SUCCEEDED(info->GetContainingTypeLib(&owner, &at)) && at == index,
               "a type knows its place");
    // GetContainingTypeLib handed out a counted reference to the library; keeping it would make
    // the final Release check in the entry point fail.
    owner->Release();
    ITypeInfo *byGuid = nullptr;
    // A miss is accepted here, unlike in the lookups by name; a hit returns a reference that must
    // be given back. This has to come before attr is released, as the GUID is read from it.
    if (SUCCEEDED(lib->GetTypeInfoOfGuid(attr->guid, &byGuid))) byGuid->Release();
    info->ReleaseTypeAttr(attr);

    BSTR name = nullptr;
    FUZZ_CHECK(SUCCEEDED(lib->GetDocumentation((INT)index, &name, nullptr, nullptr, nullptr)),
               "a type's name");
    BOOL found = FALSE;
    FUZZ_CHECK(SUCCEEDED(lib->IsName(name, 0, &found)) && found, "a type is found by its name");
    ITypeInfo *hits[4] = {};
    MEMBERID ids[4];
    // In and out: the room in hits on entry, the number of matches on return. Each match is a
    // counted reference, hence the loop of releases.
    USHORT count = 4;
    FUZZ_CHECK(SUCCEEDED(lib->FindName(name, 0, hits, ids, &count)), "a lookup by name");
    for (USHORT i = 0; i < count; ++i) hits[i]->Release();
    SysFreeString(name);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    ITypeLib *lib = nullptr;
    HRESULT hr = VxLoadTypeLibFromText(reinterpret_cast<const char *>(data), size, &lib);
    if (FAILED(hr)) {
        FUZZ_CHECK(lib == nullptr, "a refusal gives no library");
        char why[256];
        // Running out of memory is the one refusal allowed to come without a text; any other must
        // leave a message for VxTypeLibError.
        FUZZ_CHECK(hr == E_OUTOFMEMORY || VxTypeLibError(why, sizeof why) > 0,
                   "a refusal says why");
        return 0;
    }
    TLIBATTR *attr = nullptr;
    FUZZ_CHECK(SUCCEEDED(lib->GetLibAttr(&attr)), "the library's attributes");
    lib->ReleaseTLibAttr(attr);
    BSTR name = nullptr, doc = nullptr;
    // Index -1 asks for the library itself; types are numbered from 0.
    FUZZ_CHECK(SUCCEEDED(lib->GetDocumentation(-1, &name, &doc, nullptr, nullptr)),
               "the library's name");
    SysFreeString(name);
    SysFreeString(doc);
    UINT count = lib->GetTypeInfoCount();
    for (UINT i = 0; i < count; ++i) {
        ITypeInfo *info = nullptr;
        FUZZ_CHECK(SUCCEEDED(lib->GetTypeInfo(i, &info)) && info != nullptr, "a type");
        WalkType(lib, info, i);
        info->Release();
    }
    // Release returns the count that remains, so this holds only if the walk gave back every
    // reference it took to the library.
    FUZZ_CHECK(lib->Release() == 0, "the last reference frees the library");
    return 0;
}

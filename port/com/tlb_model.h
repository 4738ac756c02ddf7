// The parsed form of a type library and its ITypeLib / ITypeInfo objects
// (internal).
#ifndef VX_TLB_MODEL_H
#define VX_TLB_MODEL_H

#include <atomic>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "com/com_tlb.h"

namespace vxtlb {

// A parameter or return type: a base type (or a named type, resolved to a
// reference after parsing) under a number of pointers.
struct TypeRef {
    VARTYPE Vt = VT_EMPTY; // VT_USERDEFINED: Ref names the type
    std::string Named;
    HREFTYPE Ref = 0;
    int Pointers = 0;
};

struct Param {
    std::string Name; // may be empty
    TypeRef Type;
    USHORT Flags = PARAMFLAG_NONE;
};

struct Func {
    DISPID Id = 0;
    INVOKEKIND Kind = INVOKE_FUNC;
    std::string Name, Help;
    std::vector<Param> Params;
    TypeRef Result;
    FUNCDESC Desc;
    std::vector<ELEMDESC> Elems;
};

struct Const {
    std::string Name, Help;
    LONG Value = 0;
    VARIANT Val;
    VARDESC Desc;
};

struct Impl {
    std::string Name;
    HREFTYPE Ref = 0;
    INT Flags = 0;
};

struct Type {
    TYPEKIND Kind = TKIND_INTERFACE;
    std::string Name, Help;
    GUID Guid = {};
    WORD Flags = 0;
    std::vector<Func> Funcs;
    std::vector<Const> Consts;
    std::vector<Impl> Impls;
    TYPEATTR Attr;
    std::deque<TYPEDESC> Descs; // pointer chains of the descriptions
};

struct Library {
    std::string Name, Help;
    GUID Guid = {};
    WORD Major = 1, Minor = 0;
    LCID Lcid = 0;
    std::vector<Type> Types; // the library's own types
    size_t OwnCount = 0;     // Types beyond: IUnknown, IDispatch for references
    TLIBATTR Attr;
};

// Parses the text; false with the reason ("line N: ...") in why.
bool ParseLibrary(const char *text, size_t length, Library *lib, std::string *why);

// The COM objects over a parsed library.
HRESULT CreateTypeLib(std::unique_ptr<Library> lib, ITypeLib **out);

// Case-insensitive comparison of names.
bool SameName(const std::string &a, const std::string &b);

} // namespace vxtlb

#endif

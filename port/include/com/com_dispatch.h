// One IDispatch implementation for every class, driven by the type
// information of the class's dual interface and a typed table of its
// members.
//
// A class lists each member that the type information describes, with its
// DISPID and kind; the table's entries carry the C++ parameter types, so
// the first use (or CheckDispatch at start-up) finds any difference
// between the table and the type information: a missing or extra member,
// a different name, parameter count, parameter type or direction.
//
//   class TFooImpl : public vxcom::TDispatchImpl<TFooImpl, IFoo> { ...
//       HRESULT Show(LONG *RetVal) override;
//       HRESULT get_Name(BSTR *Value) override;
//       HRESULT put_Name(BSTR Value) override;
//       static const vxcom::DispatchClass &DispatchInfo();
//   };
//   const vxcom::DispatchClass &TFooImpl::DispatchInfo() {
//       static const vxcom::DispatchMember members[] = {
//           VX_DISP_METHOD(TFooImpl, 1, Show),
//           VX_DISP_GET(TFooImpl, 2, Name),
//           VX_DISP_PUT(TFooImpl, 2, Name),
//       };
//       static const vxcom::DispatchClass info = VX_DISP_CLASS(LIBID_Foo, 1, 0, IID_IFoo, members);
//       return info;
//   }
#ifndef VX_COM_DISPATCH_H
#define VX_COM_DISPATCH_H

#include <atomic>
#include <mutex>
#include <type_traits>
#include <utility>

#include "com/com_api.h"
#include "com/com_tlb.h"

namespace vxcom {

// How a C++ parameter is passed: the VARTYPE of its storage (VT_I2, VT_I4,
// VT_UI4, VT_UI1, VT_R4, VT_R8, VT_BSTR, VT_DISPATCH, VT_UNKNOWN,
// VT_VARIANT) and whether it is a pointer to it ([out] and [out, retval]).
struct ArgType {
    VARTYPE Vt;
    bool ByRef;
};

template <class P, class = void> struct ArgTypeOf;
template <class X, VARTYPE V> struct ArgValue {
    static constexpr ArgType Value = {V, false};
};
template <> struct ArgTypeOf<int16_t> : ArgValue<int16_t, VT_I2> {};
template <> struct ArgTypeOf<int32_t> : ArgValue<int32_t, VT_I4> {};
template <> struct ArgTypeOf<uint32_t> : ArgValue<uint32_t, VT_UI4> {};
template <> struct ArgTypeOf<uint8_t> : ArgValue<uint8_t, VT_UI1> {};
template <> struct ArgTypeOf<float> : ArgValue<float, VT_R4> {};
template <> struct ArgTypeOf<double> : ArgValue<double, VT_R8> {};
template <> struct ArgTypeOf<BSTR> : ArgValue<BSTR, VT_BSTR> {};
template <> struct ArgTypeOf<IDispatch *> : ArgValue<IDispatch *, VT_DISPATCH> {};
template <> struct ArgTypeOf<IUnknown *> : ArgValue<IUnknown *, VT_UNKNOWN> {};
template <> struct ArgTypeOf<VARIANT> : ArgValue<VARIANT, VT_VARIANT> {};
// Enumerations of the type library travel as 32-bit integers.
template <class E>
struct ArgTypeOf<E, std::enable_if_t<std::is_enum<E>::value && sizeof(E) == 4>>
    : ArgValue<E, VT_I4> {};
template <class X> struct ArgTypeOf<X *, std::void_t<decltype(ArgTypeOf<X>::Value)>> {
    static constexpr ArgType Value = {ArgTypeOf<X>::Value.Vt, true};
};

// Calls the member with the argument storage the dispatcher prepared: for
// a by-value parameter a pointer to its value, for a pointer parameter the
// pointer itself.
using MemberThunk = HRESULT (*)(void *object, void **args);

struct DispatchMember {
    DISPID Id;
    INVOKEKIND Kind;
    const char *Name; // as in the type information
    MemberThunk Call;
    const ArgType *Args;
    UINT Count;
};

template <class P> inline P ArgAt(void *p) {
    if constexpr (ArgTypeOf<P>::Value.ByRef)
        return static_cast<P>(p);
    else
        return *static_cast<P *>(p);
}

template <class F, F M> struct Member;
template <class T, class... P, HRESULT (T::*M)(P...)> struct Member<HRESULT (T::*)(P...), M> {
    static constexpr ArgType Types[sizeof...(P) + 1] = {ArgTypeOf<P>::Value..., {VT_EMPTY, false}};
    template <size_t... I>
    static HRESULT Apply(void *object, void **args, std::index_sequence<I...>) {
        (void)args;
        return (static_cast<T *>(object)->*M)(ArgAt<P>(args[I])...);
    }
    static HRESULT Call(void *object, void **args) {
        return Apply(object, args, std::index_sequence_for<P...>{});
    }
    static constexpr DispatchMember Entry(DISPID id, INVOKEKIND kind, const char *name) {
        return DispatchMember{id, kind, name, &Call, Types, (UINT)sizeof...(P)};
    }
};

#define VX_DISP_MEMBER(Class, Id, Kind, TypeName, Fn)                                              \
    ::vxcom::Member<decltype(&Class::Fn), &Class::Fn>::Entry(Id, Kind, TypeName)
#define VX_DISP_METHOD(Class, Id, Name) VX_DISP_MEMBER(Class, Id, INVOKE_FUNC, #Name, Name)
#define VX_DISP_GET(Class, Id, Name)                                                               \
    VX_DISP_MEMBER(Class, Id, INVOKE_PROPERTYGET, #Name, get_##Name)
#define VX_DISP_PUT(Class, Id, Name)                                                               \
    VX_DISP_MEMBER(Class, Id, INVOKE_PROPERTYPUT, #Name, put_##Name)

// Where a class's type information comes from: the registered type
// library of that id and version, and the interface's IID in it.
struct DispatchClass {
    const GUID *LibId;
    WORD Major;
    WORD Minor;
    const IID *Iid;
    const DispatchMember *Members;
    size_t Count;
};
#define VX_DISP_CLASS(LibId, Major, Minor, Iid, Members)                                           \
    ::vxcom::DispatchClass {                                                                       \
        &(LibId), (WORD)(Major), (WORD)(Minor), &(Iid), (Members),                                 \
            sizeof(Members) / sizeof((Members)[0])                                                 \
    }

class DispatchTable;

// The table of one interface: checks the members against the type
// information (S_OK, or E_UNEXPECTED with the reason in why).
VX_PORT_API HRESULT BuildDispatchTable(ITypeInfo *info, const DispatchMember *members, size_t count,
                                       DispatchTable **table, char *why, size_t why_size);
VX_PORT_API void FreeDispatchTable(DispatchTable *table);
// Names are compared without regard to case; further names are those of
// parameters, whose ids are their positions.
VX_PORT_API HRESULT DispatchGetIDsOfNames(DispatchTable *table, LPOLESTR *names, UINT count,
                                          DISPID *ids);
// IDispatch::Invoke on the object: arguments counted and coerced to the
// parameter types, named ones by their parameter's position (the ids that
// GetIDsOfNames gives), [out] arguments by reference, the retval into result,
// a failure of the member as DISP_E_EXCEPTION with excep filled from the
// thread's error information.
VX_PORT_API HRESULT DispatchInvoke(DispatchTable *table, void *object, DISPID id, REFIID riid,
                                   WORD flags, DISPPARAMS *params, VARIANT *result,
                                   EXCEPINFO *excep, UINT *arg_err);
// Loads the class's type information and builds its table.
VX_PORT_API HRESULT LoadDispatchClass(const DispatchClass &cls, ITypeInfo **info,
                                      DispatchTable **table, char *why, size_t why_size);

// The IDispatch part of a dual interface I for the class T (which derives
// from it). The type information is loaded and checked once per process,
// at the first call or at CheckDispatch.
template <class T, class I> class TDispatchImpl : public I {
public:
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT *count) override {
        if (count == nullptr) return E_POINTER;
        *count = 1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID, ITypeInfo **info) override {
        if (info == nullptr) return E_POINTER;
        *info = nullptr;
        if (index != 0) return DISP_E_BADINDEX;
        View v = Get();
        if (FAILED(v.Result)) return v.Result;
        v.Info->AddRef();
        *info = v.Info;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR *names, UINT count, LCID,
                                            DISPID *ids) override {
        if (!IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
        View v = Get();
        if (FAILED(v.Result)) return v.Result;
        return DispatchGetIDsOfNames(v.Table, names, count, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS *params,
                                     VARIANT *result, EXCEPINFO *excep, UINT *arg_err) override {
        // Once loaded, straight to the table.
        if (DispatchTable *t = Ready.load(std::memory_order_acquire))
            return DispatchInvoke(t, static_cast<T *>(this), id, riid, flags, params, result, excep,
                                  arg_err);
        View v = Get();
        if (FAILED(v.Result)) return v.Result;
        return DispatchInvoke(v.Table, static_cast<T *>(this), id, riid, flags, params, result,
                              excep, arg_err);
    }

    // Loads and checks the type information now (start-up, tests); the
    // reason of a failure goes to why.
    static HRESULT CheckDispatch(char *why = nullptr, size_t why_size = 0) {
        return Get(why, why_size).Result;
    }

private:
    struct View {
        HRESULT Result;
        ITypeInfo *Info;
        DispatchTable *Table;
    };
    // Loaded once; a type library that cannot be loaded yet (not
    // registered) is tried again at the next call, a mismatch is final.
    // Once Done is set the fields no longer change and are read freely.
    struct Shared {
        std::atomic<bool> Done{false};
        std::mutex Lock;
        HRESULT Result = E_UNEXPECTED;
        ITypeInfo *Info = nullptr;
        DispatchTable *Table = nullptr;
        char Why[256] = "";
        ~Shared() {
            Ready.store(nullptr, std::memory_order_release);
            FreeDispatchTable(Table);
            if (Info != nullptr) Info->Release();
        }
        View Copy(char *why, size_t why_size) const {
            if (why != nullptr && why_size > 0) {
                size_t n = strnlen(Why, sizeof Why);
                if (n >= why_size) n = why_size - 1;
                memcpy(why, Why, n);
                why[n] = '\0';
            }
            return View{Result, Info, Table};
        }
    };
    static bool Retry(HRESULT hr) {
        return hr == TYPE_E_LIBNOTREGISTERED || hr == TYPE_E_CANTLOADLIBRARY ||
               hr == TYPE_E_REGISTRYACCESS || hr == REGDB_E_READREGDB;
    }
    static inline std::atomic<DispatchTable *> Ready{nullptr};
    static View Get(char *why = nullptr, size_t why_size = 0) {
        static Shared shared;
        if (shared.Done.load(std::memory_order_acquire)) return shared.Copy(why, why_size);
        std::lock_guard<std::mutex> hold(shared.Lock);
        if (!shared.Done.load(std::memory_order_relaxed)) {
            shared.Result = LoadDispatchClass(T::DispatchInfo(), &shared.Info, &shared.Table,
                                              shared.Why, sizeof shared.Why);
            if (!Retry(shared.Result)) shared.Done.store(true, std::memory_order_release);
            if (SUCCEEDED(shared.Result)) Ready.store(shared.Table, std::memory_order_release);
        }
        return shared.Copy(why, why_size);
    }
};

} // namespace vxcom

#endif

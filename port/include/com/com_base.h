/* COM basics: HRESULT and its values, GUIDs and the identifiers of the
   system interfaces, characters and task memory. C++ only: interfaces are
   classes whose pure virtual members are in COM order, so an interface
   pointer points to an object whose first word points to the function
   table, and each member takes the interface pointer first. */
#ifndef VX_COM_BASE_H
#define VX_COM_BASE_H

#include <stddef.h>
#include <string.h>

#include "win/win_types.h"

#define STDMETHODCALLTYPE
#define STDAPICALLTYPE
#define STDAPI extern "C" VX_PORT_API HRESULT

typedef int32_t HRESULT;
typedef int32_t SCODE;
typedef char16_t OLECHAR;
typedef char16_t WCHAR;
typedef OLECHAR *LPOLESTR;
typedef const OLECHAR *LPCOLESTR;
typedef WCHAR *LPWSTR;
typedef const WCHAR *LPCWSTR;
typedef DWORD LCID;

typedef struct _GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
} GUID;
typedef GUID IID;
typedef GUID CLSID;
typedef const GUID &REFGUID;
typedef const IID &REFIID;
typedef const CLSID &REFCLSID;

static_assert(sizeof(GUID) == 16, "GUID is 16 bytes");

inline bool IsEqualGUID(REFGUID a, REFGUID b) {
    return memcmp(&a, &b, sizeof(GUID)) == 0;
}
#define IsEqualIID(a, b) IsEqualGUID(a, b)
#define IsEqualCLSID(a, b) IsEqualGUID(a, b)
inline bool operator==(REFGUID a, REFGUID b) {
    return IsEqualGUID(a, b);
}
inline bool operator!=(REFGUID a, REFGUID b) {
    return !IsEqualGUID(a, b);
}

#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr) (((HRESULT)(hr)) < 0)
#define MAKE_HRESULT(sev, fac, code)                                                               \
    ((HRESULT)(((uint32_t)(sev) << 31) | ((uint32_t)(fac) << 16) | ((uint32_t)(code))))
#define HRESULT_FROM_WIN32(x)                                                                      \
    ((HRESULT)(x) <= 0 ? (HRESULT)(x) : (HRESULT)(((uint32_t)(x)&0x0000FFFFu) | 0x80070000u))
#define HRESULT_CODE(hr) ((hr)&0xFFFF)
#define SCODE_CODE(sc) ((sc)&0xFFFF)

#define VX_HR(v) ((HRESULT)(uint32_t)(v))

#define S_OK ((HRESULT)0)
#define S_FALSE ((HRESULT)1)
#define NOERROR S_OK
#define E_NOTIMPL VX_HR(0x80004001u)
#define E_NOINTERFACE VX_HR(0x80004002u)
#define E_POINTER VX_HR(0x80004003u)
#define E_ABORT VX_HR(0x80004004u)
#define E_FAIL VX_HR(0x80004005u)
#define E_UNEXPECTED VX_HR(0x8000FFFFu)
#define E_ACCESSDENIED VX_HR(0x80070005u)
#define E_HANDLE VX_HR(0x80070006u)
#define E_OUTOFMEMORY VX_HR(0x8007000Eu)
#define E_INVALIDARG VX_HR(0x80070057u)

#define CLASS_E_NOAGGREGATION VX_HR(0x80040110u)
#define CLASS_E_CLASSNOTAVAILABLE VX_HR(0x80040111u)
#define REGDB_E_READREGDB VX_HR(0x80040150u)
#define REGDB_E_WRITEREGDB VX_HR(0x80040151u)
#define REGDB_E_KEYMISSING VX_HR(0x80040152u)
#define REGDB_E_CLASSNOTREG VX_HR(0x80040154u)
#define REGDB_E_IIDNOTREG VX_HR(0x80040155u)
#define CO_E_NOTINITIALIZED VX_HR(0x800401F0u)
#define CO_E_CLASSSTRING VX_HR(0x800401F3u)
#define CO_E_DLLNOTFOUND VX_HR(0x800401F8u)
#define CO_E_ERRORINDLL VX_HR(0x800401F9u)
#define RPC_E_CHANGED_MODE VX_HR(0x80010106u)

#define CONNECT_E_NOCONNECTION VX_HR(0x80040200u)
#define CONNECT_E_ADVISELIMIT VX_HR(0x80040201u)
#define CONNECT_E_CANNOTCONNECT VX_HR(0x80040202u)
#define CONNECT_E_OVERRIDDEN VX_HR(0x80040203u)

#define DISP_E_UNKNOWNINTERFACE VX_HR(0x80020001u)
#define DISP_E_MEMBERNOTFOUND VX_HR(0x80020003u)
#define DISP_E_PARAMNOTFOUND VX_HR(0x80020004u)
#define DISP_E_TYPEMISMATCH VX_HR(0x80020005u)
#define DISP_E_UNKNOWNNAME VX_HR(0x80020006u)
#define DISP_E_NONAMEDARGS VX_HR(0x80020007u)
#define DISP_E_BADVARTYPE VX_HR(0x80020008u)
#define DISP_E_EXCEPTION VX_HR(0x80020009u)
#define DISP_E_OVERFLOW VX_HR(0x8002000Au)
#define DISP_E_BADINDEX VX_HR(0x8002000Bu)
#define DISP_E_UNKNOWNLCID VX_HR(0x8002000Cu)
#define DISP_E_ARRAYISLOCKED VX_HR(0x8002000Du)
#define DISP_E_BADPARAMCOUNT VX_HR(0x8002000Eu)
#define DISP_E_PARAMNOTOPTIONAL VX_HR(0x8002000Fu)
#define DISP_E_NOTACOLLECTION VX_HR(0x80020011u)

#define TYPE_E_BUFFERTOOSMALL VX_HR(0x80028016u)
#define TYPE_E_INVDATAREAD VX_HR(0x80028018u)
#define TYPE_E_UNSUPFORMAT VX_HR(0x80028019u)
#define TYPE_E_REGISTRYACCESS VX_HR(0x8002801Cu)
#define TYPE_E_LIBNOTREGISTERED VX_HR(0x8002801Du)
#define TYPE_E_UNDEFINEDTYPE VX_HR(0x80028027u)
#define TYPE_E_INVALIDSTATE VX_HR(0x80028029u)
#define TYPE_E_WRONGTYPEKIND VX_HR(0x8002802Au)
#define TYPE_E_ELEMENTNOTFOUND VX_HR(0x8002802Bu)
#define TYPE_E_AMBIGUOUSNAME VX_HR(0x8002802Cu)
#define TYPE_E_NAMECONFLICT VX_HR(0x8002802Du)
#define TYPE_E_BADMODULEKIND VX_HR(0x800288BDu)
#define TYPE_E_DUPLICATEID VX_HR(0x800288C6u)
#define TYPE_E_INVALIDID VX_HR(0x800288CFu)
#define TYPE_E_TYPEMISMATCH VX_HR(0x80028CA0u)
#define TYPE_E_OUTOFBOUNDS VX_HR(0x80028CA1u)
#define TYPE_E_IOERROR VX_HR(0x80028CA2u)
#define TYPE_E_CANTLOADLIBRARY VX_HR(0x80029C4Au)

/* The identifiers of the system interfaces (the platform's values). */
extern "C" {
VX_PORT_API extern const IID IID_NULL;
VX_PORT_API extern const IID IID_IUnknown;
VX_PORT_API extern const IID IID_IClassFactory;
VX_PORT_API extern const IID IID_IDispatch;
VX_PORT_API extern const IID IID_ITypeInfo;
VX_PORT_API extern const IID IID_ITypeLib;
VX_PORT_API extern const IID IID_ITypeComp;
VX_PORT_API extern const IID IID_IErrorInfo;
VX_PORT_API extern const IID IID_ICreateErrorInfo;
VX_PORT_API extern const IID IID_ISupportErrorInfo;
VX_PORT_API extern const IID IID_IConnectionPointContainer;
VX_PORT_API extern const IID IID_IEnumConnectionPoints;
VX_PORT_API extern const IID IID_IConnectionPoint;
VX_PORT_API extern const IID IID_IEnumConnections;
}
#define GUID_NULL IID_NULL
#define CLSID_NULL IID_NULL

/* Task memory: what a callee allocates and its caller frees. */
extern "C" {
VX_PORT_API LPVOID CoTaskMemAlloc(size_t size);
VX_PORT_API LPVOID CoTaskMemRealloc(LPVOID block, size_t size);
VX_PORT_API void CoTaskMemFree(LPVOID block);
}

#endif

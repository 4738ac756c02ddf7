/* Automation data: BSTR, VARIANT, the call records of IDispatch, and the
   ANSI conversions (the layer's ANSI code page is UTF-8). */
#ifndef VX_COM_AUTO_H
#define VX_COM_AUTO_H

#include "com/com_base.h"

struct IUnknown;
struct IDispatch;

/* UTF-16 code units; the u32 just before the first one holds their byte
   length, a zero unit follows the last one. A null BSTR is the empty
   string wherever a string is read. */
typedef OLECHAR *BSTR;
typedef BSTR *LPBSTR;
typedef uint16_t VARTYPE;
typedef int16_t VARIANT_BOOL;
typedef double DATE;
typedef LONG DISPID;
typedef DISPID MEMBERID;

#define VARIANT_TRUE ((VARIANT_BOOL)-1)
#define VARIANT_FALSE ((VARIANT_BOOL)0)

enum VARENUM {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_CY = 6,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    VT_DECIMAL = 14,
    VT_I1 = 16,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_I8 = 20,
    VT_UI8 = 21,
    VT_INT = 22,
    VT_UINT = 23,
    VT_VOID = 24,
    VT_HRESULT = 25,
    VT_PTR = 26,
    VT_SAFEARRAY = 27,
    VT_CARRAY = 28,
    VT_USERDEFINED = 29,
    VT_LPSTR = 30,
    VT_LPWSTR = 31,
    VT_ARRAY = 0x2000,
    VT_BYREF = 0x4000,
    VT_RESERVED = 0x8000,
    VT_TYPEMASK = 0x0FFF
};

/* 24 bytes: the type at offset 0, the value at offset 8. */
typedef struct tagVARIANT {
    VARTYPE vt;
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    union {
        LONGLONG llVal;
        LONG lVal;
        BYTE bVal;
        SHORT iVal;
        float fltVal;
        double dblVal;
        VARIANT_BOOL boolVal;
        SCODE scode;
        DATE date;
        BSTR bstrVal;
        IUnknown *punkVal;
        IDispatch *pdispVal;
        BYTE *pbVal;
        SHORT *piVal;
        LONG *plVal;
        LONGLONG *pllVal;
        float *pfltVal;
        double *pdblVal;
        VARIANT_BOOL *pboolVal;
        SCODE *pscode;
        DATE *pdate;
        BSTR *pbstrVal;
        IUnknown **ppunkVal;
        IDispatch **ppdispVal;
        struct tagVARIANT *pvarVal;
        PVOID byref;
        CHAR cVal;
        USHORT uiVal;
        ULONG ulVal;
        ULONGLONG ullVal;
        INT intVal;
        UINT uintVal;
        CHAR *pcVal;
        USHORT *puiVal;
        ULONG *pulVal;
        INT *pintVal;
        UINT *puintVal;
        struct {
            PVOID pvRecord;
            PVOID pRecInfo;
        } brecVal;
    };
} VARIANT, VARIANTARG, *LPVARIANT, *LPVARIANTARG;

static_assert(sizeof(VARIANT) == 24, "VARIANT is 24 bytes");
static_assert(offsetof(VARIANT, lVal) == 8, "the value of a VARIANT is at offset 8");

#define V_VT(v) ((v)->vt)
#define V_I2(v) ((v)->iVal)
#define V_I4(v) ((v)->lVal)
#define V_UI1(v) ((v)->bVal)
#define V_R8(v) ((v)->dblVal)
#define V_BOOL(v) ((v)->boolVal)
#define V_BSTR(v) ((v)->bstrVal)
#define V_DISPATCH(v) ((v)->pdispVal)
#define V_UNKNOWN(v) ((v)->punkVal)
#define V_ERROR(v) ((v)->scode)
#define V_BYREF(v) ((v)->byref)
#define V_VARIANTREF(v) ((v)->pvarVal)

/* Arguments of IDispatch::Invoke: rgvarg holds them in reverse order
   (the last argument first), the named ones first. */
typedef struct tagDISPPARAMS {
    VARIANTARG *rgvarg;
    DISPID *rgdispidNamedArgs;
    UINT cArgs;
    UINT cNamedArgs;
} DISPPARAMS;

typedef struct tagEXCEPINFO {
    WORD wCode;
    WORD wReserved;
    BSTR bstrSource;
    BSTR bstrDescription;
    BSTR bstrHelpFile;
    DWORD dwHelpContext;
    PVOID pvReserved;
    HRESULT(STDAPICALLTYPE *pfnDeferredFillIn)(struct tagEXCEPINFO *);
    SCODE scode;
} EXCEPINFO, *LPEXCEPINFO;

#define DISPATCH_METHOD 0x1
#define DISPATCH_PROPERTYGET 0x2
#define DISPATCH_PROPERTYPUT 0x4
#define DISPATCH_PROPERTYPUTREF 0x8

#define DISPID_UNKNOWN (-1)
#define DISPID_VALUE 0
#define DISPID_PROPERTYPUT (-3)
#define DISPID_NEWENUM (-4)
#define DISPID_EVALUATE (-5)
#define DISPID_CONSTRUCTOR (-6)
#define DISPID_DESTRUCTOR (-7)
#define MEMBERID_NIL DISPID_UNKNOWN

#define LOCALE_SYSTEM_DEFAULT 0x0800
#define LOCALE_USER_DEFAULT 0x0400
#define LOCALE_NEUTRAL 0x0000

/* Flags of VariantChangeType. */
#define VARIANT_NOVALUEPROP 0x01
#define VARIANT_ALPHABOOL 0x02
#define VARIANT_NOUSEROVERRIDE 0x04
#define VARIANT_LOCALBOOL 0x10

#define CP_ACP 0
#define CP_UTF8 65001

extern "C" {

/* Strings. SysAllocString(null) and SysAllocStringLen(null, n) give a
   string of n zero units (null for SysAllocString); null when out of
   memory. */
VX_PORT_API BSTR SysAllocString(const OLECHAR *text);
VX_PORT_API BSTR SysAllocStringLen(const OLECHAR *text, UINT length);
VX_PORT_API BSTR SysAllocStringByteLen(LPCSTR bytes, UINT length);
VX_PORT_API void SysFreeString(BSTR text);
VX_PORT_API UINT SysStringLen(BSTR text);
VX_PORT_API UINT SysStringByteLen(BSTR text);

/* Variants. VariantClear releases what the variant holds (a BYREF
   variant holds nothing) and leaves it VT_EMPTY. VariantCopy copies deep
   (new string, AddRef on interfaces). VariantChangeType converts between
   EMPTY, NULL, I2, I4, UI1, BOOL, R8, BSTR, DISPATCH, UNKNOWN and ERROR, a
   BYREF source read through its reference; dest may be src.
   Results: DISP_E_TYPEMISMATCH (no such conversion, a text that is no
   number), DISP_E_OVERFLOW (out of the target's range), DISP_E_BADVARTYPE. */
VX_PORT_API void VariantInit(VARIANTARG *v);
VX_PORT_API HRESULT VariantClear(VARIANTARG *v);
VX_PORT_API HRESULT VariantCopy(VARIANTARG *dest, const VARIANTARG *src);
VX_PORT_API HRESULT VariantCopyInd(VARIANT *dest, const VARIANTARG *src);
VX_PORT_API HRESULT VariantChangeType(VARIANTARG *dest, const VARIANTARG *src, USHORT flags,
                                      VARTYPE vt);
VX_PORT_API HRESULT VariantChangeTypeEx(VARIANTARG *dest, const VARIANTARG *src, LCID lcid,
                                        USHORT flags, VARTYPE vt);

/* ANSI (UTF-8, the same for CP_ACP and CP_UTF8) to UTF-16 and back; a
   length of -1 takes the text up to and with its terminator. Invalid input
   becomes U+FFFD. With an output size of 0 the size needed is returned;
   0 when the output is too small or the code page is unknown. */
VX_PORT_API int MultiByteToWideChar(UINT code_page, DWORD flags, LPCSTR text, int length,
                                    LPWSTR out, int out_size);
VX_PORT_API int WideCharToMultiByte(UINT code_page, DWORD flags, LPCWSTR text, int length,
                                    LPSTR out, int out_size, LPCSTR default_char,
                                    BOOL *used_default);

} /* extern "C" */

#endif

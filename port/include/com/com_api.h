/* COM run time: apartments, activation through the registry, identifiers
   in text form, error information. */
#ifndef VX_COM_API_H
#define VX_COM_API_H

#include "com/com_iface.h"

typedef enum tagCOINIT {
    COINIT_MULTITHREADED = 0x0,
    COINIT_APARTMENTTHREADED = 0x2,
    COINIT_DISABLE_OLE1DDE = 0x4,
    COINIT_SPEED_OVER_MEMORY = 0x8
} COINIT;

typedef enum tagCLSCTX {
    CLSCTX_INPROC_SERVER = 0x1,
    CLSCTX_INPROC_HANDLER = 0x2,
    CLSCTX_LOCAL_SERVER = 0x4,
    CLSCTX_REMOTE_SERVER = 0x10
} CLSCTX;
#define CLSCTX_INPROC (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER)
#define CLSCTX_SERVER (CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER)
#define CLSCTX_ALL                                                                                 \
    (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER)

typedef struct _COSERVERINFO COSERVERINFO; /* always null here */

/* The four entry points of an in-process server library. */
typedef HRESULT(STDAPICALLTYPE *LPFNGETCLASSOBJECT)(REFCLSID, REFIID, LPVOID *);
typedef HRESULT(STDAPICALLTYPE *LPFNCANUNLOADNOW)(void);
typedef HRESULT(STDAPICALLTYPE *LPFNREGISTERSERVER)(void);

extern "C" {

/* Apartments, one per thread and counted: the first call gives S_OK, each
   further one of the same kind S_FALSE (and must be matched by a
   CoUninitialize too); a call of the other kind RPC_E_CHANGED_MODE
   (not counted). reserved must be null. */
VX_PORT_API HRESULT CoInitialize(LPVOID reserved);
VX_PORT_API HRESULT CoInitializeEx(LPVOID reserved, DWORD coinit);
VX_PORT_API void CoUninitialize(void);

/* In-process activation: HKEY_CLASSES_ROOT\CLSID\{clsid}\InprocServer32
   names the library; it is loaded (once) and its DllGetClassObject asked.
   CO_E_NOTINITIALIZED without an apartment, REGDB_E_CLASSNOTREG when the
   class or its InprocServer32 is not registered, REGDB_E_READREGDB when the
   registry cannot be read, CO_E_DLLNOTFOUND when the library does not load,
   CO_E_ERRORINDLL when it has no DllGetClassObject. */
VX_PORT_API HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, COSERVERINFO *server,
                                     REFIID riid, LPVOID *object);
VX_PORT_API HRESULT CoCreateInstance(REFCLSID clsid, IUnknown *outer, DWORD context, REFIID riid,
                                     LPVOID *object);
/* Unloads each library loaded by activation whose DllCanUnloadNow says S_OK. */
VX_PORT_API void CoFreeUnusedLibraries(void);

/* "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper case, 38 characters: the
   characters written with the terminator (39), or 0 when size < 39. */
VX_PORT_API int StringFromGUID2(REFGUID guid, LPOLESTR text, int size);
/* The braced form, either case; CO_E_CLASSSTRING for anything else. */
VX_PORT_API HRESULT CLSIDFromString(LPCOLESTR text, CLSID *clsid);
VX_PORT_API HRESULT IIDFromString(LPCOLESTR text, IID *iid);
/* HKEY_CLASSES_ROOT\<progid>\CLSID; CO_E_CLASSSTRING when not registered. */
VX_PORT_API HRESULT CLSIDFromProgID(LPCOLESTR progid, CLSID *clsid);
/* HKEY_CLASSES_ROOT\CLSID\{clsid}\ProgID, in task memory the caller frees;
   REGDB_E_CLASSNOTREG when not registered. */
VX_PORT_API HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR *progid);

/* Error information, one per thread: SetErrorInfo replaces it (null clears
   it), GetErrorInfo takes it (S_FALSE and null when there is none) and
   clears it. CreateErrorInfo makes an empty record to fill in. */
VX_PORT_API HRESULT CreateErrorInfo(ICreateErrorInfo **info);
VX_PORT_API HRESULT SetErrorInfo(ULONG reserved, IErrorInfo *info);
VX_PORT_API HRESULT GetErrorInfo(ULONG reserved, IErrorInfo **info);

} /* extern "C" */

#endif

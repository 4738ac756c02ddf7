/* The wizard library's interface for its hosts: the InstWiz_* functions,
   the COM class InstWiz with its dual interface IInstWiz, and their
   identifiers. (The library also exports the vxudps_*, vx_thread_* and
   vx_sem_* functions of vxudps.h and the vxxml_* functions of vxxml.h.)

   The InstWiz_* functions and their types are plain C (C99 and later); the
   COM part (the COM entry points, the identifiers, IInstWiz and the COM
   headers it needs) is for C++ hosts only.

   A host shows the wizard with InstWiz_Show; the user searches the
   network, ticks devices in the grid and ends with Finish, and the ticked
   devices are appended to the host's device list: one list per process,
   each entry a device address and its HTTP port, kept until InstWiz_Clear
   or InstWiz_Destroy. The host reads it with InstWiz_GetCount and
   InstWiz_GetDevice and may edit it (InstWiz_AddDevice,
   InstWiz_RemoveDevice). examples/instwiz_host.c (installed under
   share/doc/vxdevices/) is a whole host.

   Threads. Call every function on the thread that loaded the library: it
   runs the wizard's windows (the library makes it a COM apartment when it
   loads). Nothing is locked. InstWiz_Show returns when the wizard closes;
   meanwhile its modal loop dispatches the thread's messages (the search
   and details run on worker threads and report back as such messages).

   Windows. With a display (DISPLAY) the wizard is a real window; without
   one, or with VX_HEADLESS=1, it runs without windows and a UI script
   (VX_UI_SCRIPT; its language: port/vcl/README.md of the sources) plays
   the user's part; headless with no script the run gives up after
   VX_UI_TIMEOUT milliseconds and hands nothing over.

   Results: a count, or 0 done and -1 for an index outside the list, a
   device already listed or a null pointer. No function reports any other
   failure. */
#ifndef VELKORINSTWIZAX_H
#define VELKORINSTWIZAX_H

#if defined(__GNUC__)
#define VX_INSTWIZ_API __attribute__((visibility("default")))
#else
#define VX_INSTWIZ_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Shows the wizard modally at its welcome page (its window is made on the
   first call and kept, with the user's ticks and the devices added by
   address, until InstWiz_Destroy). Returns when it closes: the number of
   devices this run appended to the list, 0 unless the user ended with
   Finish (ticks of a run that did not end so are dropped). A call from
   inside a running InstWiz_Show returns 0 at once. */
VX_INSTWIZ_API int InstWiz_Show(void);
/* Frees the wizard's window (a new one starts afresh) and empties the
   list. Called from inside a run, the window stays for that run and only
   the list and the ticks handed over go. */
VX_INSTWIZ_API void InstWiz_Destroy(void);
/* The number of devices in the list. */
VX_INSTWIZ_API int InstWiz_GetCount(void);
/* Entry i of the list (0 .. InstWiz_GetCount() - 1): its address into ip,
   a buffer of at least 20 bytes (a longer address is cut to 19
   characters), and its port into *port. 0; -1 for an index outside the
   list or a null pointer, and nothing is written. */
VX_INSTWIZ_API int InstWiz_GetDevice(int i, char *ip, int *port);
/* Removes entry i; the others keep their order, and the device shows
   unticked in the grid of the next run. 0; -1 for an index outside the
   list. */
VX_INSTWIZ_API int InstWiz_RemoveDevice(int i);
/* Appends a device of the host's own, an address text and a port (the
   wizard's window is made if there is none, without showing it): the
   wizard's grid shows it as added by address, ticked and handed over.
   0; -1 when that address and port are listed already, or ip is null. */
VX_INSTWIZ_API int InstWiz_AddDevice(const char *ip, int port);
/* Empties the list and forgets every tick of the wizard; devices added by
   address stay in its grid. */
VX_INSTWIZ_API void InstWiz_Clear(void);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
#include "vxcom.h"

/* The COM entry points of an in-process server: DllRegisterServer writes
   the class InstWiz (ProgID "VelKorInstWizAx.InstWiz") and its type library
   into the registry store (VX_REGISTRY), DllUnregisterServer removes the
   class and leaves the type library; hosts reach the class through
   CoCreateInstance, not through these. */
extern "C" {
VX_INSTWIZ_API HRESULT DllCanUnloadNow(void);
VX_INSTWIZ_API HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID *ppv);
VX_INSTWIZ_API HRESULT DllRegisterServer(void);
VX_INSTWIZ_API HRESULT DllUnregisterServer(void);
}

/* Type library VelKorInstWizAx 1.0 */
/* {5EC526E6-C9FA-44E0-A362-02ADF98EE547} */
inline constexpr GUID LIBID_VelKorInstWizAx = {
    0x5EC526E6, 0xC9FA, 0x44E0, {0xA3, 0x62, 0x02, 0xAD, 0xF9, 0x8E, 0xE5, 0x47}};
/* coclass InstWiz, ProgID "VelKorInstWizAx.InstWiz" */
/* {4DF0A73B-E229-49AA-82A4-38C80162D903} */
inline constexpr CLSID CLSID_InstWiz = {
    0x4DF0A73B, 0xE229, 0x49AA, {0x82, 0xA4, 0x38, 0xC8, 0x01, 0x62, 0xD9, 0x03}};
/* {BCF931F2-6A3A-483E-A85A-D8A9E96750E7} */
inline constexpr IID IID_IInstWiz = {
    0xBCF931F2, 0x6A3A, 0x483E, {0xA8, 0x5A, 0xD8, 0xA9, 0xE9, 0x67, 0x50, 0xE7}};

/* Dispatch interface for InstWiz Object: dual, DISPIDs 1 to 7 in this order.
   Each method does what the InstWiz_* function of its name does, on the
   thread that created the object (apartment-threaded), and returns S_OK
   with the function's result in RetVal (a null out-pointer is not
   written). */
struct IInstWiz : public IDispatch {
    virtual HRESULT STDMETHODCALLTYPE Show(LONG *RetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE Destroy(void) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCount(LONG *RetVal) = 0;
    /* Outside the list: RetVal -1, AIP an empty string, APort 0. The caller
       frees AIP. */
    virtual HRESULT STDMETHODCALLTYPE GetDevice(LONG i, BSTR *AIP, LONG *APort, LONG *RetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE RemoveDevice(LONG i, LONG *RetVal) = 0;
    /* AIP null or empty: the empty address. */
    virtual HRESULT STDMETHODCALLTYPE AddDevice(BSTR AIP, LONG APort, LONG *RetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE Clear(void) = 0;
};
#endif /* __cplusplus */

#endif

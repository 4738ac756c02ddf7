/* The wizard library's interface for its hosts: the InstWiz_* functions,
   the COM class InstWiz with its dual interface IInstWiz, and their
   identifiers.

   The InstWiz_* functions and their types are plain C (C99 and later); the
   COM part (the COM entry points, the identifiers, IInstWiz and the COM
   headers it needs) is for C++ hosts only.

   The functions run on the thread that loaded the library (it runs the
   wizard's windows). InstWiz_GetDevice's ip buffer holds at least 20 bytes;
   the address is written cut to 19 characters. Results: a count, or 0 done
   and -1 for an index outside the list, a device already listed or a null
   pointer. */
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

/* Shows the wizard modally; the number of devices it handed over (0 unless
   the user ended with Finish). */
VX_INSTWIZ_API int InstWiz_Show(void);
/* Frees the wizard's window and empties the device list. */
VX_INSTWIZ_API void InstWiz_Destroy(void);
VX_INSTWIZ_API int InstWiz_GetCount(void);
VX_INSTWIZ_API int InstWiz_GetDevice(int i, char *ip, int *port);
VX_INSTWIZ_API int InstWiz_RemoveDevice(int i);
/* Adds a device of the host's own; -1 when that address and port are listed. */
VX_INSTWIZ_API int InstWiz_AddDevice(const char *ip, int port);
/* Empties the list and forgets every tick of the wizard. */
VX_INSTWIZ_API void InstWiz_Clear(void);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
#include "vxcom.h"

/* The COM entry points of an in-process server. */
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
   Every method returns S_OK; the outcome is RetVal. */
struct IInstWiz : public IDispatch {
    virtual HRESULT STDMETHODCALLTYPE Show(LONG *RetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE Destroy(void) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCount(LONG *RetVal) = 0;
    /* Outside the list: RetVal -1, AIP an empty string, APort 0. The caller frees AIP. */
    virtual HRESULT STDMETHODCALLTYPE GetDevice(LONG i, BSTR *AIP, LONG *APort, LONG *RetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE RemoveDevice(LONG i, LONG *RetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE AddDevice(BSTR AIP, LONG APort, LONG *RetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE Clear(void) = 0;
};
#endif /* __cplusplus */

#endif

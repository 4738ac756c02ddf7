// ScoutAx 1.0: the UDP setup COM server as a host sees it. The coclass
// Udps (ProgID "ScoutAx.Udps") offers the dual interface IUdps and sends
// the events of the dispatch interface IUdpsEvents to the sinks connected
// through its IConnectionPointContainer.
//
// Every IUdps method returns S_OK; the outcome of a request is its RetVal:
// 0 done or started, -1 refused by the UDP library (OnError has already
// been sent), -2 busy, -3 device index outside 0 .. GetCount() - 1. A null
// out-pointer gives E_POINTER. A string property or GetLastError whose text
// conversion fails gives DISP_E_EXCEPTION with COM error information.
#ifndef SCOUTAX_H
#define SCOUTAX_H

#ifndef __cplusplus
#error "ScoutAx.h is the COM interface for C++ hosts; a C host of the vxudps_* functions includes vxudps.h"
#endif

#include "vxcom.h"

namespace Scoutax_tlb {

// {84822092-5A18-43C8-A3AB-4D94E0C0A38D}
inline const GUID LIBID_ScoutAx = {
    0x84822092, 0x5A18, 0x43C8, {0xA3, 0xAB, 0x4D, 0x94, 0xE0, 0xC0, 0xA3, 0x8D}};
// {27DBCE41-0F67-40F3-AD20-AC6CB2583100}
inline const GUID CLSID_Udps = {
    0x27DBCE41, 0x0F67, 0x40F3, {0xAD, 0x20, 0xAC, 0x6C, 0xB2, 0x58, 0x31, 0x00}};
// {162A0B56-2AD4-47CB-8D40-282F7E5AB22C}
inline const GUID IID_IUdps = {
    0x162A0B56, 0x2AD4, 0x47CB, {0x8D, 0x40, 0x28, 0x2F, 0x7E, 0x5A, 0xB2, 0x2C}};
// {88FADCC1-F357-4FE8-BF8B-3D094E63C112}
inline const GUID DIID_IUdpsEvents = {
    0x88FADCC1, 0xF357, 0x4FE8, {0xBF, 0x8B, 0x3D, 0x09, 0x4E, 0x63, 0xC1, 0x12}};
// {F6342DD4-96A2-4948-88DB-BE998A8D66FD}
inline const GUID GUID_UdpsErrorT = {
    0xF6342DD4, 0x96A2, 0x4948, {0x88, 0xDB, 0xBE, 0x99, 0x8A, 0x8D, 0x66, 0xFD}};
// {75EE018A-0F3C-4242-8105-A74519D5E579}
inline const GUID GUID_UdpsStatusT = {
    0x75EE018A, 0x0F3C, 0x4242, {0x81, 0x05, 0xA7, 0x45, 0x19, 0xD5, 0xE5, 0x79}};

// The operation of an OnError event.
enum UdpsErrorT : int32_t {
    UDPS_ERROR_SEARCH = 0,
    UDPS_ERROR_SETUP = 1,
};

// What an object is doing (IUdps::GetStatus).
enum UdpsStatusT : int32_t {
    UDPS_STATUS_READY = 0,
    UDPS_STATUS_SEARCH = 1,
    UDPS_STATUS_SETUP = 2,
};

// Dual interface: the members in their table order after IDispatch's
// seven. The DISPIDs are those of the type library.
struct IUdps : public IDispatch {
    virtual HRESULT STDMETHODCALLTYPE Search(LONG *RetVal) = 0;                    // 2
    virtual HRESULT STDMETHODCALLTYPE Setup(LONG i, LONG *RetVal) = 0;             // 4
    virtual HRESULT STDMETHODCALLTYPE SetDefault(LONG i, LONG *RetVal) = 0;        // 22
    virtual HRESULT STDMETHODCALLTYPE GetDevice(LONG i, LONG *RetVal) = 0;         // 19
    virtual HRESULT STDMETHODCALLTYPE GetLastError(LONG *ASdkCode, LONG *ASysCode, // 3
                                                   BSTR *ASdkDesc, BSTR *ASysDesc) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Firmware(BSTR *Value) = 0; // 23
    virtual HRESULT STDMETHODCALLTYPE get_Name(BSTR *Value) = 0;     // 24
    virtual HRESULT STDMETHODCALLTYPE put_Name(BSTR Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_MAC(BSTR *Value) = 0;  // 25
    virtual HRESULT STDMETHODCALLTYPE get_Mask(BSTR *Value) = 0; // 27
    virtual HRESULT STDMETHODCALLTYPE put_Mask(BSTR Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Gateway(BSTR *Value) = 0; // 28
    virtual HRESULT STDMETHODCALLTYPE put_Gateway(BSTR Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_FilterIP(BSTR *Value) = 0; // 29
    virtual HRESULT STDMETHODCALLTYPE put_FilterIP(BSTR Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_FilterMask(BSTR *Value) = 0; // 30
    virtual HRESULT STDMETHODCALLTYPE put_FilterMask(BSTR Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_NvtEnable(LONG *Value) = 0; // 31
    virtual HRESULT STDMETHODCALLTYPE put_NvtEnable(LONG Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_TcpSetupEnable(LONG *Value) = 0; // 32
    virtual HRESULT STDMETHODCALLTYPE put_TcpSetupEnable(LONG Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_DhcpEnable(LONG *Value) = 0; // 34
    virtual HRESULT STDMETHODCALLTYPE put_DhcpEnable(LONG Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_DhcpSupport(LONG *Value) = 0; // 35
    virtual HRESULT STDMETHODCALLTYPE get_DevType(BSTR *Value) = 0;     // 36
    virtual HRESULT STDMETHODCALLTYPE get_DevTypeNum(LONG *Value) = 0;  // 37
    virtual HRESULT STDMETHODCALLTYPE get_TeaEnable(LONG *Value) = 0;   // 5
    virtual HRESULT STDMETHODCALLTYPE put_TeaEnable(LONG Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Port(LONG *Value) = 0; // 6
    virtual HRESULT STDMETHODCALLTYPE put_Port(LONG Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IP(BSTR *Value) = 0; // 7
    virtual HRESULT STDMETHODCALLTYPE put_IP(BSTR Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCount(LONG *RetVal) = 0;         // 8
    virtual HRESULT STDMETHODCALLTYPE GetStatus(UdpsStatusT *RetVal) = 0; // 9
};

// Outgoing dispatch interface, called through IDispatch::Invoke as methods:
// OnSearch (1), OnSearching (2), OnSetupRunning (3), OnSetup (4) without
// arguments, OnError (5) with one VT_I4 argument, a UdpsErrorT.
struct IUdpsEvents : public IDispatch {};

} // namespace Scoutax_tlb

#endif

// ScoutAx 1.0: the UDP setup COM server (libScoutAx.so) as a host sees it.
// The coclass Udps (ProgID "ScoutAx.Udps") offers the dual interface IUdps
// and sends the events of the dispatch interface IUdpsEvents to up to five
// sinks connected through its IConnectionPointContainer. Register the
// library first (vxregsvr libScoutAx.so, or its DllRegisterServer), then
// create objects with CoCreateInstance; examples/udps_events.cpp
// (installed under share/doc/vxdevices/) is a whole host. The library also
// exports the vxudps_*, vx_thread_* and vx_sem_* functions of vxudps.h:
// the UDP library its Udps objects use.
//
// Threads. Udps is apartment-threaded: call each object on the thread that
// created it, after CoInitialize there. All Udps objects of a process share
// the one UDP library of the server, which refuses a request while another
// object's runs (RetVal -1, "Action not success"). Each object keeps a copy
// of the devices of its own last search; a Setup finds its device by MAC
// among the devices of the library's last search, whichever object made
// it.
//
// Events. The start events (OnSearching, OnSetupRunning) and the OnError
// of a refused request reach the sinks inside the call that made the
// request, before it returns. Completion (OnSearch, OnSetup, 200 ms after
// the library reported the end) and the OnError of a running request that
// failed arrive later, as window messages of the thread that created the
// first live Udps object of the process: they reach a sink only while that
// thread pumps its messages. A host therefore runs a loop such as
//
//     MSG m;
//     while (!done && GetMessageA(&m, nullptr, 0, 0) > 0) {
//         TranslateMessage(&m);
//         DispatchMessageA(&m);
//     }
//
// where the sink's OnSearch or OnError sets done (for a loop with a time
// limit: PeekMessageA, and between messages poll() on vx_msg_wake_fd()).
// Sinks are called directly on that thread (no marshalling); a sink may
// call back into the object. Each call of a sink also writes one line to
// the debug output (VX_DEBUG_OUTPUT): "Inv(DISPID) OK|FL, HRESULT,
// retVT(..), ErrArg(..)".
//
// Results. Every IUdps method returns S_OK; the outcome of a request is its
// RetVal: 0 done or started, -1 refused by the UDP library (OnError has
// already been sent; GetLastError tells why), -2 busy (a search or setup of
// this object runs; no event), -3 device index outside 0 .. GetCount() - 1
// (no event). A null out-pointer gives E_POINTER. A string property or
// GetLastError whose text conversion fails gives DISP_E_EXCEPTION with COM
// error information (GetErrorInfo).
#ifndef SCOUTAX_H
#define SCOUTAX_H

#ifndef __cplusplus
#error                                                                                             \
    "ScoutAx.h is the COM interface for C++ hosts; a C host of the vxudps_* functions includes vxudps.h"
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

// The operation of an OnError event: a search or a setup (also one of
// SetDefault) was refused or failed.
enum UdpsErrorT : int32_t {
    UDPS_ERROR_SEARCH = 0,
    UDPS_ERROR_SETUP = 1,
};

// What an object is doing (IUdps::GetStatus): ready, or a search or setup
// of its own runs. It is ready again as soon as the library has ended the
// request, before the completion event reaches the sinks.
enum UdpsStatusT : int32_t {
    UDPS_STATUS_READY = 0,
    UDPS_STATUS_SEARCH = 1,
    UDPS_STATUS_SETUP = 2,
};

// Dual interface: the members in their table order after IDispatch's
// seven. The DISPIDs are those of the type library (IDispatch calls by name
// are served from it).
//
// The object has one device buffer, CurrentDevice, behind every property:
// GetDevice loads it from the device list of the last search, the
// properties read and change it (a put changes only the buffer), Setup
// writes it into a device. At creation its texts are empty and its numbers
// 0. Text properties are UTF-8 converted to UTF-16: a get returns a new
// BSTR (empty, not null, for an empty text) that the caller frees; a put
// takes a BSTR (null: empty) and keeps any length. Number properties are
// the fields unchanged.
struct IUdps : public IDispatch {
    // Starts a search of the network (UDP broadcast; names read over HTTP).
    // RetVal 0: it runs and OnSearching has been sent; OnSearch (or OnError
    // with UDPS_ERROR_SEARCH) follows. -1: refused, OnError sent. -2: busy.
    virtual HRESULT STDMETHODCALLTYPE Search(LONG *RetVal) = 0; // 2
    // Writes the buffer's writable values (IP, Mask, Gateway, FilterIP,
    // FilterMask cut to 15 characters, Name to 99, NvtEnable,
    // TcpSetupEnable, DhcpEnable, TeaEnable to their low 8 bits, Port to 16
    // bits) into device i of this object's last search, keeping its MAC,
    // and starts its setup: RetVal 0 (OnSetupRunning sent; OnSetup about 6 s
    // later), -1 (OnError with UDPS_ERROR_SETUP sent), -2, -3 (nothing
    // written).
    virtual HRESULT STDMETHODCALLTYPE Setup(LONG i, LONG *RetVal) = 0; // 4
    // Sends device i as found with its set-defaults flag raised for this one
    // setup; results and events as Setup. The buffer plays no part.
    virtual HRESULT STDMETHODCALLTYPE SetDefault(LONG i, LONG *RetVal) = 0; // 22
    // Copies device i of this object's last search into the buffer: RetVal
    // 0; -2 or -3 leave the buffer as it was.
    virtual HRESULT STDMETHODCALLTYPE GetDevice(LONG i, LONG *RetVal) = 0; // 19
    // The UDP library's last-error record, in any status: ASdkCode 0 (the
    // library has no codes), ASysCode the system error number (0 for a
    // refusal), ASdkDesc the library's message ("Search already run", ...),
    // ASysDesc the system's text (empty for a refusal); the caller frees the
    // two strings.
    virtual HRESULT STDMETHODCALLTYPE GetLastError(LONG *ASdkCode, LONG *ASysCode, // 3
                                                   BSTR *ASdkDesc, BSTR *ASysDesc) = 0;
    // The buffer's fields, as the device sent them ("1.2.3", dotted
    // addresses, "02:00:00:0A:0B:0C"; flags 0 or 1; DevType the model name,
    // DevTypeNum its type number).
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
    // The number of devices of this object's last finished search; -2 while
    // a search or setup of it runs (see UdpsStatusT).
    virtual HRESULT STDMETHODCALLTYPE GetCount(LONG *RetVal) = 0; // 8
    // UDPS_STATUS_READY, _SEARCH or _SETUP.
    virtual HRESULT STDMETHODCALLTYPE GetStatus(UdpsStatusT *RetVal) = 0; // 9
};

// Outgoing dispatch interface. A sink implements IDispatch and answers
// QueryInterface for DIID_IUdpsEvents (Advise asks it, and refuses a sink
// without it: CONNECT_E_CANNOTCONNECT; a sixth sink gets
// CONNECT_E_ADVISELIMIT). The object calls Invoke with IID_NULL, locale
// 0x800 and DISPATCH_METHOD on each sink in turn, whatever the last one
// returned:
//   1 OnSearch        a search has finished: GetCount and GetDevice read it
//   2 OnSearching     a search was accepted (inside Search)
//   3 OnSetupRunning  a setup was accepted (inside Setup or SetDefault)
//   4 OnSetup         a setup has finished (also after an OnError for a
//                     device that was not found)
//   5 OnError         one VT_I4 argument, a UdpsErrorT: a search or setup
//                     was refused (inside the call) or failed (later);
//                     GetLastError tells why
// See the top of this file for the thread they arrive on.
struct IUdpsEvents : public IDispatch {};

} // namespace Scoutax_tlb

#endif

// A C++ host of the UDP setup server's COM class ScoutAx.Udps.
//
// Creates a Udps object through the registry store (register the server
// first: vxregsvr .../lib/libScoutAx.so), connects an event sink to it,
// starts a search and pumps this thread's messages until the search's end
// arrives as an event, then prints the devices through the object's
// properties.
//
//   udps_events
//
// The search broadcasts to 255.255.255.255 port 9999: run it only on a
// network meant for device searches.
#include <poll.h>
#include <stdio.h>

#include <chrono>
#include <string>

#include "ScoutAx.h"

using namespace Scoutax_tlb;

namespace {

// A string property, as UTF-8; the property's BSTR is the caller's to free.
std::string Get(IUdps *udps, HRESULT (STDMETHODCALLTYPE IUdps::*property)(BSTR *)) {
    BSTR value = nullptr;
    std::string out = SUCCEEDED((udps->*property)(&value)) ? vxcom::AnsiFromBstr(value) : "?";
    SysFreeString(value);
    return out;
}

// The sink of IUdpsEvents. The server calls it through IDispatch::Invoke by
// DISPID, on the thread that created the first Udps object (this one): the
// start events inside Search, the others while this thread pumps messages.
class Events final : public IDispatch {
public:
    bool Ended = false;
    bool Failed = false;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **out) override {
        if (out == nullptr) return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) ||
            IsEqualIID(iid, DIID_IUdpsEvents)) {
            *out = static_cast<IDispatch *>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // Lives on main's stack: the count only has to balance.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++Refs; }
    ULONG STDMETHODCALLTYPE Release() override { return --Refs; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT *count) override {
        if (count != nullptr) *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo **) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR *, UINT, LCID, DISPID *) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS *params, VARIANT *,
                                     EXCEPINFO *, UINT *) override {
        switch (id) {
        case 1:
            puts("event OnSearch");
            Ended = true;
            break;
        case 2:
            puts("event OnSearching");
            break;
        case 3:
            puts("event OnSetupRunning");
            break;
        case 4:
            puts("event OnSetup");
            break;
        case 5: {
            // One argument: the operation, a UdpsErrorT.
            long code = -1;
            if (params != nullptr && params->cArgs == 1 && params->rgvarg[0].vt == VT_I4)
                code = (long)params->rgvarg[0].lVal;
            printf("event OnError(%ld)\n", code);
            Failed = Ended = true;
            break;
        }
        default:
            return DISP_E_MEMBERNOTFOUND;
        }
        return S_OK;
    }

private:
    ULONG Refs = 1;
};

// The message loop a host writes: completion events (and a running
// request's errors) are window messages of the thread that created the
// first Udps object, and reach the sink only while that thread dispatches
// them. Between messages it waits on the queue's descriptor; false when
// the deadline passed first.
bool PumpUntil(const bool &done, int timeout_ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!done) {
        MSG m;
        while (!done && PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
        if (done) break;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        end - std::chrono::steady_clock::now())
                        .count();
        if (left <= 0) return false;
        struct pollfd queue = {vx_msg_wake_fd(), POLLIN, 0};
        if (queue.fd < 0)
            Sleep(10);
        else
            poll(&queue, 1, (int)left);
    }
    return true;
}

int Fail(const char *what, HRESULT hr) {
    fprintf(stderr, "udps_events: %s: 0x%08X\n", what, (unsigned)hr);
    return 1;
}

void PrintLastError(IUdps *udps) {
    LONG sdk = 0, sys = 0;
    BSTR sdkText = nullptr, sysText = nullptr;
    if (SUCCEEDED(udps->GetLastError(&sdk, &sys, &sdkText, &sysText)))
        fprintf(stderr, "udps_events: %s (%ld: %s)\n", vxcom::AnsiFromBstr(sdkText).c_str(),
                (long)sys, vxcom::AnsiFromBstr(sysText).c_str());
    SysFreeString(sdkText);
    SysFreeString(sysText);
}

int Run() {
    CLSID clsid;
    HRESULT hr = CLSIDFromProgID(u"ScoutAx.Udps", &clsid);
    if (FAILED(hr)) return Fail("ScoutAx.Udps is not registered (vxregsvr libScoutAx.so)", hr);
    IUdps *udps = nullptr;
    hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUdps,
                          reinterpret_cast<void **>(&udps));
    if (FAILED(hr)) return Fail("CoCreateInstance", hr);

    // Connect the sink to the object's one connection point.
    Events events;
    IConnectionPointContainer *container = nullptr;
    IConnectionPoint *point = nullptr;
    DWORD cookie = 0;
    hr = udps->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void **>(&container));
    if (SUCCEEDED(hr)) hr = container->FindConnectionPoint(DIID_IUdpsEvents, &point);
    if (SUCCEEDED(hr)) hr = point->Advise(&events, &cookie);
    if (container != nullptr) container->Release();
    if (FAILED(hr)) {
        if (point != nullptr) point->Release();
        udps->Release();
        return Fail("connecting the events", hr);
    }

    // Every method returns S_OK; its outcome is RetVal (0 started, -1
    // refused, and OnError has been sent already, -2 busy).
    LONG result = 0;
    int rc = 0;
    udps->Search(&result);
    if (result != 0) {
        PrintLastError(udps);
        rc = 1;
    } else if (!PumpUntil(events.Ended, 30000)) {
        fprintf(stderr, "udps_events: the search did not end within 30 s\n");
        rc = 1;
    } else if (events.Failed) {
        PrintLastError(udps);
        rc = 1;
    } else {
        LONG count = 0;
        udps->GetCount(&count);
        printf("%ld device(s) found\n", (long)count);
        for (LONG i = 0; i < count; i++) {
            udps->GetDevice(i, &result); // copies device i into the object's buffer
            LONG port = 0;
            udps->get_Port(&port);
            printf("%s  %-15s %5ld  %-24s  %s\n", Get(udps, &IUdps::get_MAC).c_str(),
                   Get(udps, &IUdps::get_IP).c_str(), (long)port,
                   Get(udps, &IUdps::get_DevType).c_str(), Get(udps, &IUdps::get_Name).c_str());
        }
    }

    point->Unadvise(cookie);
    point->Release();
    udps->Release();
    return rc;
}

} // namespace

int main() {
    setvbuf(stdout, nullptr, _IOLBF, 0);
    // An apartment for this thread: it runs the objects and gets their events.
    if (FAILED(CoInitialize(nullptr))) return 1;
    int rc = Run();
    CoUninitialize();
    return rc;
}

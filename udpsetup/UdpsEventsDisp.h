// The event driver and the dispatch wrapper through which a Udps object
// calls the members of IUdpsEvents on one sink at a time.
#ifndef UDPS_EVENTS_DISP_H
#define UDPS_EVENTS_DISP_H

#include "ScoutAx.h"

namespace Scoutax_tlb {

// DISPIDs of IUdpsEvents.
enum : DISPID {
    DISPID_OnSearch = 1,
    DISPID_OnSearching = 2,
    DISPID_OnSetupRunning = 3,
    DISPID_OnSetup = 4,
    DISPID_OnError = 5,
};

// The system default locale, with which every event is sent.
constexpr LCID UdpsEventsLocale = 0x800;

// One call at a time: Bound is set to a sink just before the call and back
// to null after it; the driver takes no reference of its own.
struct TEventDriver {
    IDispatch *Bound = nullptr;
    LCID Locale = UdpsEventsLocale;
    EXCEPINFO ExcepInfo{};
    UINT ArgErr = 0;
};

class IUdpsEventsDispT {
public:
    IUdpsEventsDispT() = default;
    ~IUdpsEventsDispT();
    IUdpsEventsDispT(const IUdpsEventsDispT &) = delete;
    IUdpsEventsDispT &operator=(const IUdpsEventsDispT &) = delete;

    void Bind(IDispatch *sink) { Driver.Bound = sink; }
    void Unbind() { Driver.Bound = nullptr; }

    // Each calls its member on the bound sink and writes the debug line;
    // the sink's result is the return value, which the fire loop ignores.
    HRESULT OnSearch() { return Call(DISPID_OnSearch, nullptr, false); }
    HRESULT OnSearching() { return Call(DISPID_OnSearching, nullptr, false); }
    HRESULT OnSetupRunning() { return Call(DISPID_OnSetupRunning, nullptr, false); }
    HRESULT OnSetup() { return Call(DISPID_OnSetup, nullptr, false); }
    HRESULT OnError(UdpsErrorT code);

private:
    // One IDispatch::Invoke as a method with the given arguments (null: none),
    // with an empty result variant or none.
    HRESULT Call(DISPID dispid, DISPPARAMS *params, bool withResult);
    // Frees the texts a sink left in the exception information and empties it.
    void ClearExcepInfo();

    TEventDriver Driver;
};

// The debug-output line of one event call; result_vt is 1 when no result
// variant was passed. Written into a buffer of 520 characters.
void UdpsEventDebugLine(DISPID dispid, HRESULT hr, unsigned result_vt, UINT arg_err);

} // namespace Scoutax_tlb

#endif

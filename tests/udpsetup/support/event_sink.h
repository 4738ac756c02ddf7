// A sink of IUdpsEvents for the tests: records every call it receives and
// answers as the test tells it.
#ifndef EVENT_SINK_H
#define EVENT_SINK_H

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "scoutax_host.h"

namespace scoutaxtest {

// One call of IDispatch::Invoke as the sink received it.
struct SinkCall {
    DISPID Id = 0;
    bool NullIid = false;
    LCID Locale = 0;
    WORD Flags = 0;
    UINT Args = 0;
    UINT Named = 0;
    VARTYPE ArgType = VT_EMPTY; // of the first argument
    LONG ArgValue = -1;
    bool HasResult = false;
    VARTYPE ResultType = 0xFFFF; // on entry (0xFFFF: no result variant)
    bool HasExcep = false;
    bool HasArgErr = false;
    std::thread::id Thread;
    Clock::time_point When;
};

class EventSink : public IDispatch {
public:
    // offer_events false: QueryInterface refuses IUdpsEvents.
    explicit EventSink(bool offer_events = true) : OfferEvents(offer_events) {}
    virtual ~EventSink() {
        if (Gone != nullptr) *Gone = true;
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return ++Count; }
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT *count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo **info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR *, UINT, LCID, DISPID *) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags,
                                     DISPPARAMS *params, VARIANT *result, EXCEPINFO *excep,
                                     UINT *arg_err) override;

    // Runs inside Invoke after the call is recorded; its result is the
    // call's result (default: S_OK).
    std::function<HRESULT(DISPID, VARIANT *, EXCEPINFO *, UINT *)> Answer;

    std::vector<SinkCall> Calls;
    // The ids in order of arrival.
    std::vector<DISPID> Ids() const;
    int CountOf(DISPID id) const;

    // References held on the sink besides the test's own one. A sink on
    // the test's stack is never deleted by a release; one made with Owned()
    // lives on the heap and goes with its last reference, as a script's
    // sink that only its connection holds.
    ULONG Refs() const { return Count - 1; }
    static EventSink *Owned(bool *gone);
    int Answered = 0; // calls whose answer has returned

private:
    bool OfferEvents;
    bool *Gone = nullptr; // set for an owned sink when it is deleted
    ULONG Count = 1;      // the test's own reference
};

// Advises the sink on the object's connection point; the cookie.
DWORD Connect(IUnknown *object, IUnknown *sink, HRESULT *hr = nullptr);
HRESULT Disconnect(IUnknown *object, DWORD cookie);
// The connection point of IUdpsEvents.
IConnectionPoint *PointOf(IUnknown *object);

} // namespace scoutaxtest

#endif

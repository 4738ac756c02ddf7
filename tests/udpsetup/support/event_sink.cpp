#include "event_sink.h"

#include <algorithm>

namespace scoutaxtest {

HRESULT EventSink::QueryInterface(REFIID iid, void **ppv) {
    if (ppv == nullptr) return E_POINTER;
    *ppv = nullptr;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) ||
        (OfferEvents && IsEqualIID(iid, DIID_IUdpsEvents))) {
        *ppv = static_cast<IDispatch *>(this);
        AddRef();
        return S_OK;
    }
    return E_NOINTERFACE;
}

HRESULT EventSink::GetTypeInfoCount(UINT *count) {
    if (count == nullptr) return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT EventSink::GetTypeInfo(UINT, LCID, ITypeInfo **info) {
    if (info != nullptr) *info = nullptr;
    return E_NOTIMPL;
}

HRESULT EventSink::GetIDsOfNames(REFIID, LPOLESTR *, UINT, LCID, DISPID *) {
    return E_NOTIMPL;
}

HRESULT EventSink::Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS *params,
                          VARIANT *result, EXCEPINFO *excep, UINT *arg_err) {
    SinkCall c;
    c.Id = id;
    c.NullIid = IsEqualIID(iid, IID_NULL);
    c.Locale = lcid;
    c.Flags = flags;
    if (params != nullptr) {
        c.Args = params->cArgs;
        c.Named = params->cNamedArgs;
        if (params->cArgs > 0) {
            c.ArgType = params->rgvarg[0].vt;
            if (c.ArgType == VT_I4) c.ArgValue = params->rgvarg[0].lVal;
        }
    }
    c.HasResult = result != nullptr;
    if (result != nullptr) c.ResultType = result->vt;
    c.HasExcep = excep != nullptr;
    c.HasArgErr = arg_err != nullptr;
    c.Thread = std::this_thread::get_id();
    c.When = Clock::now();
    Calls.push_back(c);
    HRESULT hr = Answer ? Answer(id, result, excep, arg_err) : S_OK;
    Answered++;
    return hr;
}

EventSink *EventSink::Owned(bool *gone) {
    EventSink *s = new EventSink;
    s->Gone = gone;
    *gone = false;
    return s;
}

ULONG EventSink::Release() {
    ULONG left = --Count;
    if (left == 0 && Gone != nullptr) delete this;
    return left;
}

std::vector<DISPID> EventSink::Ids() const {
    std::vector<DISPID> ids;
    for (const SinkCall &c : Calls) ids.push_back(c.Id);
    return ids;
}

int EventSink::CountOf(DISPID id) const {
    std::vector<DISPID> ids = Ids();
    return (int)std::count(ids.begin(), ids.end(), id);
}

IConnectionPoint *PointOf(IUnknown *object) {
    Ptr<IConnectionPointContainer> cpc;
    if (FAILED(object->QueryInterface(IID_IConnectionPointContainer, cpc.Out()))) return nullptr;
    IConnectionPoint *cp = nullptr;
    if (FAILED(cpc->FindConnectionPoint(DIID_IUdpsEvents, &cp))) return nullptr;
    return cp;
}

DWORD Connect(IUnknown *object, IUnknown *sink, HRESULT *hr) {
    Ptr<IConnectionPoint> cp(PointOf(object));
    DWORD cookie = 0;
    HRESULT r = cp ? cp->Advise(sink, &cookie) : E_NOINTERFACE;
    if (hr != nullptr) *hr = r;
    return cookie;
}

HRESULT Disconnect(IUnknown *object, DWORD cookie) {
    Ptr<IConnectionPoint> cp(PointOf(object));
    return cp ? cp->Unadvise(cookie) : E_NOINTERFACE;
}

} // namespace scoutaxtest

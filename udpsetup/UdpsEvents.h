// The event source of IUdpsEvents: the fire loop over the five sinks of a
// Udps object's connection point.
//
// T is the object; it provides OuterAddRef/OuterRelease (its controlling
// unknown) and EventSink(i), the sink in slot i (0 to 4) or null.
#ifndef UDPS_EVENTS_H
#define UDPS_EVENTS_H

#include <type_traits>

#include "UdpsEventsDisp.h"

namespace Scoutax_tlb {

constexpr int UdpsSinkSlots = 5;

template <class T> class TEvents_Udps {
public:
    void FireOnSearch() { Fire(&IUdpsEventsDispT::OnSearch); }
    void FireOnSearching() { Fire(&IUdpsEventsDispT::OnSearching); }
    void FireOnSetupRunning() { Fire(&IUdpsEventsDispT::OnSetupRunning); }
    void FireOnSetup() { Fire(&IUdpsEventsDispT::OnSetup); }
    void FireOnError(UdpsErrorT code) {
        Fire([code](IUdpsEventsDispT &d) { return d.OnError(code); });
    }

protected:
    TEvents_Udps() = default;
    ~TEvents_Udps() = default;

private:
    // Each connected sink gets the call, first slot first, whatever the
    // others returned. The object holds a reference on itself for the whole
    // loop and on each sink during its call: a sink may unadvise itself, or
    // the host release its last reference, from inside the event.
    template <class TCall> void Fire(TCall call) {
        T *self = static_cast<T *>(this);
        self->OuterAddRef();
        for (int i = 0; i < UdpsSinkSlots; ++i) {
            IDispatch *sink = self->EventSink(i);
            if (sink == nullptr) continue;
            sink->AddRef();
            Driver.Bind(sink);
            if constexpr (std::is_member_function_pointer<TCall>::value)
                (Driver.*call)();
            else
                call(Driver);
            Driver.Unbind();
            sink->Release();
        }
        self->OuterRelease();
    }

    IUdpsEventsDispT Driver;
};

} // namespace Scoutax_tlb

#endif

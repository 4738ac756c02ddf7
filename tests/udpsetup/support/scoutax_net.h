// Fixture of the networked tests of the UDP setup server: simulated devices
// in the private test network and a host on the test's thread.
#ifndef SCOUTAX_NET_H
#define SCOUTAX_NET_H

#include "event_sink.h"
#include "vxsim.h"

namespace scoutaxtest {

class NetTest : public HostTest {
protected:
    // Starts the simulator with `count` default devices (after Configure).
    void StartDevices(int count);

    // Search on the object; pumps until the sink has OnSearch or OnError.
    // The sink must be connected.
    void SearchAndWait(IUdps *udps, EventSink &sink);

    // The index of the device with this MAC in the object's last search.
    static int IndexOf(IUdps *udps, const std::string &mac);

    static LONG Call(IUdps *udps, HRESULT (IUdps::*method)(LONG *));
    static LONG Call(IUdps *udps, HRESULT (IUdps::*method)(LONG, LONG *), LONG i);
    static std::string Text(IUdps *udps, HRESULT (IUdps::*get)(BSTR *));

    vxsim::Simulator Sim;
};

} // namespace scoutaxtest

#endif

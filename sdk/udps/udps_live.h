// Registry of the UDP layer's live objects.
//
// Each object is linked under a serial number that is never reused within
// the process. Library requests carry the serial as their context and
// window messages carry it as their word parameter, so a callback or a
// message of an object that has been destroyed finds nothing, even when a
// new object lives at the old address.
#ifndef UDPS_LIVE_H
#define UDPS_LIVE_H

#include <stdint.h>

namespace vxlapi {

class TUdpsCustom;

// Links the object under a new serial (never 0) and returns it.
uint64_t UdpsLiveAdd(TUdpsCustom *object);

// Unlinks the serial. Waits for a callback that holds the registry through
// UdpsLiveEnter, and for pins of other threads (UdpsLivePin), so none runs
// for the object once this returns. A pin of the calling thread does not
// hold it up: a handler may destroy the object whose event it runs.
void UdpsLiveRemove(uint64_t serial);

// The object linked under the serial, with the registry held until
// UdpsLiveLeave; null (registry not held) when there is none.
TUdpsCustom *UdpsLiveEnter(uint64_t serial);
void UdpsLiveLeave();

// The object linked under the serial, or null; a non-null object cannot be
// destroyed by another thread until the calling thread unpins the serial.
// For the window side, whose handlers run without the registry held. Null
// also when no memory is left for the pin.
TUdpsCustom *UdpsLivePin(uint64_t serial);
void UdpsLiveUnpin(uint64_t serial);

} // namespace vxlapi

#endif

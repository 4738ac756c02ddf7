// The owner's side of the hidden windows: the tests pump the calling
// thread's message queue as the wizard's modal loops and a host's message
// loop do.
#ifndef SDK_PUMP_H
#define SDK_PUMP_H

#include <chrono>
#include <functional>

namespace sdktest {

using Clock = std::chrono::steady_clock;

// Dispatches the calling thread's messages until pred() holds or the time
// runs out; pred's last value. *taken, when given, receives the time at
// which each message was taken from the queue (the last one).
bool PumpUntil(const std::function<bool()> &pred, int timeout_ms,
               Clock::time_point *taken = nullptr);

// Dispatches for the given time, whatever arrives.
void PumpFor(int ms);

} // namespace sdktest

#endif

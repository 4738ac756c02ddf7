// The owner's side of the hidden windows: a test pumps the calling thread's
// message queue as the wizard's modal loops and a host's message loop do.
#ifndef TESTS_COMMON_MSG_PUMP_H
#define TESTS_COMMON_MSG_PUMP_H

#include <chrono>
#include <functional>

namespace vxtest {

using Clock = std::chrono::steady_clock;

// Dispatches the calling thread's messages until pred() holds or timeout_ms
// have passed, asking pred after every message; pred's last answer. *taken,
// when given, receives the time at which the last message was taken from
// the queue.
bool pump_until(const std::function<bool()> &pred, int timeout_ms,
                Clock::time_point *taken = nullptr);

// Dispatches for ms milliseconds, whatever arrives.
void pump_for(int ms);

} // namespace vxtest

#endif

#include "msg_pump.h"

#include "vxwin.h"

namespace vxtest {

bool pump_until(const std::function<bool()> &pred, int timeout_ms, Clock::time_point *taken) {
    Clock::time_point end = Clock::now() + std::chrono::milliseconds(timeout_ms);
    // The time is asked after every message too, so a steady stream of them
    // cannot hold the test past its limit.
    while (!pred()) {
        if (Clock::now() >= end) return pred();
        MSG m;
        if (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (taken != nullptr) *taken = Clock::now();
            DispatchMessageA(&m);
        } else {
            Sleep(2);
        }
    }
    return true;
}

void pump_for(int ms) {
    pump_until([] { return false; }, ms);
}

} // namespace vxtest

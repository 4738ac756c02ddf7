#include "sdk_pump.h"

#include "win/win_msg.h"

namespace sdktest {

bool PumpUntil(const std::function<bool()> &pred, int timeout_ms, Clock::time_point *taken) {
    Clock::time_point end = Clock::now() + std::chrono::milliseconds(timeout_ms);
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

void PumpFor(int ms) {
    PumpUntil([] { return false; }, ms);
}

} // namespace sdktest

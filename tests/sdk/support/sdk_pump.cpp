#include "sdk_pump.h"

#include "poll_until.h"
#include "win/win_msg.h"

namespace sdktest {

bool PumpUntil(const std::function<bool()> &pred, int timeout_ms, Clock::time_point *taken) {
    // Each step dispatches what is queued, asking pred after every message.
    return vxtest::poll_until(
        [&] {
            MSG m;
            while (!pred() && PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
                if (taken != nullptr) *taken = Clock::now();
                DispatchMessageA(&m);
            }
            return pred();
        },
        timeout_ms, 2);
}

void PumpFor(int ms) {
    PumpUntil([] { return false; }, ms);
}

} // namespace sdktest

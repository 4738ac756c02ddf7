/*
 * Asks the predicate on the caller's own thread and sleeps between calls; a zero timeout still
 * asks a failing one twice.
 */
#include "poll_until.h"

#include <chrono>
#include <thread>

namespace vxtest {

bool poll_until(const std::function<bool()> &pred, int timeout_ms, int step_ms) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!pred()) {
        if (std::chrono::steady_clock::now() >= until) return pred();
        std::this_thread::sleep_for(std::chrono::milliseconds(step_ms));
    }
    return true;
}

} // namespace vxtest

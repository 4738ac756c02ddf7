// Polling for a condition that another thread, process or device makes true.
#ifndef TESTS_COMMON_POLL_UNTIL_H
#define TESTS_COMMON_POLL_UNTIL_H

#include <functional>

namespace vxtest {

// Asks pred every step_ms until it holds or timeout_ms have passed; pred's
// last answer (it is asked once more at the end).
bool poll_until(const std::function<bool()> &pred, int timeout_ms, int step_ms = 10);

} // namespace vxtest

#endif

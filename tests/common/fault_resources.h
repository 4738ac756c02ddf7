// What a process holds, counted before and after a fault: open file
// descriptors and threads. The simulator runs in the same process and winds
// its own connections down within a second or so, hence the settling wait.
#ifndef TESTS_COMMON_FAULT_RESOURCES_H
#define TESTS_COMMON_FAULT_RESOURCES_H

#include <string>

namespace vxtest {

struct Resources {
    int fds = -1;
    int threads = -1;
};

Resources resources_now();

// Waits up to timeout_ms until the process holds no more descriptors and
// threads than base; false (with a description of what is left in *left)
// when it still does.
bool settle_to(const Resources &base, int timeout_ms, std::string *left);

} // namespace vxtest

#endif

// Holds local UDP ports of the test's own network namespace, so that the
// library's bind (9999, then each lower port above 9900) has nowhere to go.
#ifndef TESTS_COMMON_PORT_HOG_H
#define TESTS_COMMON_PORT_HOG_H

#include <vector>

namespace vxtest {

class PortHog {
public:
    // Binds every port from lo to hi that is free; Fds holds those bound.
    explicit PortHog(int lo = 9901, int hi = 9999);
    ~PortHog();
    PortHog(const PortHog &) = delete;
    PortHog &operator=(const PortHog &) = delete;

    std::vector<int> Fds;
};

} // namespace vxtest

#endif

// One simulated device for a run of the wizard in the test network.
#ifndef VX_TEST_WIZ_DEVICE_H
#define VX_TEST_WIZ_DEVICE_H

#include <string>

#include "vxsim.h"

namespace wiztest {

// Starts sim with one device of the default kind and gives its address;
// outside the test network, or when the simulator cannot start, a test
// failure and "".
std::string StartOneDevice(vxsim::Simulator &sim);

} // namespace wiztest

#endif

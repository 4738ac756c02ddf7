#include "wiz_device.h"

#include <gtest/gtest.h>

namespace wiztest {

std::string StartOneDevice(vxsim::Simulator &sim) {
    if (!vxsim::in_test_network()) {
        ADD_FAILURE() << vxsim::kNotInTestNetwork;
        return "";
    }
    int device = sim.add_device();
    std::string err;
    if (!sim.start(&err)) {
        ADD_FAILURE() << err;
        return "";
    }
    return sim.device(device).config.ip;
}

} // namespace wiztest

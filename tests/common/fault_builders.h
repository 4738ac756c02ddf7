// Simulator faults by name, for the fault tests of every area.
#ifndef TESTS_COMMON_FAULT_BUILDERS_H
#define TESTS_COMMON_FAULT_BUILDERS_H

#include <string>

#include "vxsim.h"

namespace vxtest {

inline vxsim::Faults reset_after(int bytes) {
    vxsim::Faults f;
    f.reset_after = bytes;
    return f;
}

// Until the client gives up and closes.
inline vxsim::Faults stall() {
    vxsim::Faults f;
    f.stall_ms = -1;
    return f;
}

inline vxsim::Faults huge() {
    vxsim::Faults f;
    f.huge_body = 100000;
    return f;
}

inline vxsim::Faults status_line() {
    vxsim::Faults f;
    f.status_line_only = true;
    return f;
}

inline vxsim::Faults status(int code) {
    vxsim::Faults f;
    f.http_status = code;
    return f;
}

inline vxsim::Faults malformed() {
    vxsim::Faults f;
    f.malformed_body = true;
    return f;
}

inline vxsim::Faults truncated(int bytes) {
    vxsim::Faults f;
    f.truncate_body = bytes;
    return f;
}

// 3000 bytes of every value, no document at all.
inline std::string garbage() {
    std::string g;
    for (int i = 0; i < 3000; i++) g += (char)((i * 131 + 7) % 256);
    return g;
}

} // namespace vxtest

#endif

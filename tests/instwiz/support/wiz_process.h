// Programs that the tests run: the test host, the platform's script host.
#ifndef VX_TEST_WIZ_PROCESS_H
#define VX_TEST_WIZ_PROCESS_H

#include <string>

namespace wiztest {

struct TRun {
    int Status = -1;    // exit status, or 128 + signal
    std::string Output; // standard output and error
};

// Runs the command line through the shell (settings may stand before the
// program: "NAME=value prog args"), without windows.
TRun RunProgram(const std::string &command);

} // namespace wiztest

#endif

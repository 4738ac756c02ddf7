// The opener VX_OPENER names while a test runs: it records each argument it
// is given, one a line, in a file of its own folder; Opened() reads them
// back. The setting is restored when the recorder goes.
#ifndef TESTS_COMMON_OPENER_RECORDER_H
#define TESTS_COMMON_OPENER_RECORDER_H

#include <stddef.h>

#include <string>
#include <vector>

namespace vxtest {

class OpenerRecorder {
public:
    OpenerRecorder();
    ~OpenerRecorder();
    OpenerRecorder(const OpenerRecorder &) = delete;
    OpenerRecorder &operator=(const OpenerRecorder &) = delete;

    std::vector<std::string> Opened() const;
    // Waits up to timeout_ms for n lines.
    bool WaitFor(size_t n, int timeout_ms) const;
    std::string Dir;

private:
    std::string OldOpener;
    bool HadOpener = false;
};

} // namespace vxtest

#endif

#include "opener_recorder.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "poll_until.h"

namespace vxtest {

OpenerRecorder::OpenerRecorder() {
    char tmpl[] = "/tmp/vxopenerXXXXXX";
    Dir = mkdtemp(tmpl);
    std::string script = Dir + "/opener";
    {
        std::ofstream f(script);
        // Only the recorder's own fixed text runs in a shell here; the URL
        // arrives as an argument and is written, never evaluated.
        f << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << Dir << "/opened'\n";
    }
    chmod(script.c_str(), 0755);
    const char *old = getenv("VX_OPENER");
    HadOpener = old != nullptr;
    if (old) OldOpener = old;
    setenv("VX_OPENER", script.c_str(), 1);
}

OpenerRecorder::~OpenerRecorder() {
    if (HadOpener)
        setenv("VX_OPENER", OldOpener.c_str(), 1);
    else
        unsetenv("VX_OPENER");
    std::error_code ec;
    std::filesystem::remove_all(Dir, ec);
}

std::vector<std::string> OpenerRecorder::Opened() const {
    std::vector<std::string> out;
    std::ifstream f(Dir + "/opened");
    std::string line;
    while (std::getline(f, line)) out.push_back(line);
    return out;
}

bool OpenerRecorder::WaitFor(size_t n, int timeout_ms) const {
    return poll_until([&] { return Opened().size() >= n; }, timeout_ms);
}

} // namespace vxtest

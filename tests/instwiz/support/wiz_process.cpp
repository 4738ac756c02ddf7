// Programs that the tests run.
#include "wiz_process.h"

#include <stdio.h>
#include <sys/wait.h>

namespace wiztest {

TRun RunProgram(const std::string &command) {
    TRun run;
    std::string cmd = "VX_HEADLESS=1 timeout 120 env " + command + " 2>&1";
    FILE *p = popen(cmd.c_str(), "r");
    if (p == nullptr) return run;
    char buf[512];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) run.Output.append(buf, n);
    int st = pclose(p);
    run.Status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    return run;
}

} // namespace wiztest

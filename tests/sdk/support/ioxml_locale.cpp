#include "ioxml_locale.h"

#include <locale.h>
#include <spawn.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace sdktest {

namespace {

bool HasCommaPoint() {
    const struct lconv *lc = localeconv();
    return lc != nullptr && strcmp(lc->decimal_point, ",") == 0;
}

// Builds de_DE.UTF-8 from the system's locale sources into dir, when the
// machine has no compiled locale with a decimal comma.
bool BuildLocale(const std::string &dir) {
    std::string out = dir + "/de_DE.UTF-8";
    const char *argv[] = {"localedef", "-i", "de_DE", "-f", "UTF-8", out.c_str(), nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, "localedef", nullptr, nullptr, const_cast<char **>(argv), environ) != 0)
        return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    // localedef warns with exit code 1 and still writes the locale.
    return WIFEXITED(status) && WEXITSTATUS(status) <= 1;
}

} // namespace

CommaLocale::CommaLocale() {
    const char *cur = setlocale(LC_ALL, nullptr);
    Old = cur != nullptr ? cur : "C";
    const char *names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"};
    for (const char *n : names) {
        if (setlocale(LC_ALL, n) != nullptr && HasCommaPoint()) {
            Active_ = true;
            return;
        }
    }
    char tmpl[] = "/tmp/ioxml-locale-XXXXXX";
    if (mkdtemp(tmpl) == nullptr) return;
    Dir = tmpl;
    if (!BuildLocale(Dir)) return;
    setenv("LOCPATH", Dir.c_str(), 1);
    Active_ = setlocale(LC_ALL, "de_DE.UTF-8") != nullptr && HasCommaPoint();
}

CommaLocale::~CommaLocale() {
    setlocale(LC_ALL, Old.c_str());
    if (!Dir.empty()) {
        unsetenv("LOCPATH");
        std::string loc = Dir + "/de_DE.UTF-8";
        const char *argv[] = {"rm", "-rf", loc.c_str(), Dir.c_str(), nullptr};
        pid_t pid;
        if (posix_spawnp(&pid, "rm", nullptr, nullptr, const_cast<char **>(argv), environ) == 0) {
            int status;
            waitpid(pid, &status, 0);
        }
    }
}

} // namespace sdktest

// Counting open descriptors and threads of this process.
#include "fault_resources.h"

#include <dirent.h>
#include <limits.h>
#include <unistd.h>

#include "poll_until.h"

namespace vxtest {

namespace {

// Entries of a /proc directory, "." and ".." left out.
int entries(const char *dir, std::string *names) {
    DIR *d = opendir(dir);
    if (!d) return -1;
    int n = 0;
    while (dirent *e = readdir(d)) {
        if (e->d_name[0] == '.') continue;
        n++;
        if (!names) continue;
        std::string path = std::string(dir) + "/" + e->d_name;
        char target[PATH_MAX];
        ssize_t len = readlink(path.c_str(), target, sizeof target - 1);
        *names += " " + std::string(e->d_name) + "=" +
                  (len > 0 ? std::string(target, (size_t)len) : std::string("?"));
    }
    closedir(d);
    return n;
}

} // namespace

Resources resources_now() {
    Resources r;
    // The directory stream of the count itself is one of the descriptors.
    r.fds = entries("/proc/self/fd", nullptr) - 1;
    r.threads = entries("/proc/self/task", nullptr);
    return r;
}

bool settle_to(const Resources &base, int timeout_ms, std::string *left) {
    Resources now;
    auto settled = [&] {
        now = resources_now();
        return now.fds <= base.fds && now.threads <= base.threads;
    };
    if (poll_until(settled, timeout_ms, 20)) return true;
    if (left) {
        std::string fds;
        entries("/proc/self/fd", &fds);
        *left = "fds " + std::to_string(now.fds) + " (before " + std::to_string(base.fds) +
                "), threads " + std::to_string(now.threads) + " (before " +
                std::to_string(base.threads) + "); open:" + fds;
    }
    return false;
}

} // namespace vxtest

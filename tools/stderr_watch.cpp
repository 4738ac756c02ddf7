#include "stderr_watch.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

StderrWatch::StderrWatch(const std::string &prefix) : Prefix(prefix) {
    int p[2];
    Original = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (Original < 0) return;
    if (pipe2(p, O_CLOEXEC) != 0) {
        close(Original);
        Original = -1;
        return;
    }
    fflush(stderr);
    // The pipe's only write end is standard error itself, so putting the
    // original back ends the reader's input.
    if (dup2(p[1], STDERR_FILENO) < 0) {
        close(p[0]);
        close(p[1]);
        close(Original);
        Original = -1;
        return;
    }
    close(p[1]);
    int from = p[0];
    Reader = std::thread([this, from] { Copy(from); });
}

StderrWatch::~StderrWatch() {
    Stop();
}

void StderrWatch::Copy(int from) {
    size_t column = 0;
    bool matching = true;
    char buf[4096];
    for (;;) {
        ssize_t n = read(from, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        for (ssize_t i = 0; i < n; i++) {
            char c = buf[i];
            if (column < Prefix.size() && matching) matching = c == Prefix[column];
            column++;
            if (matching && column == Prefix.size()) Seen = true;
            if (c == '\n') column = 0, matching = true;
        }
        for (ssize_t done = 0; done < n;) {
            ssize_t w = write(Original, buf + done, (size_t)(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) break;
            done += w;
        }
    }
    close(from);
}

bool StderrWatch::Stop() {
    if (Original < 0) return Seen;
    fflush(stderr);
    // The reader copies to Original until its input ends: close it after.
    dup2(Original, STDERR_FILENO);
    if (Reader.joinable()) Reader.join();
    close(Original);
    Original = -1;
    return Seen;
}

// The shell's "open" of a web address and the debug output sink.
#include <errno.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "win/win_shell.h"

extern char **environ;

namespace {

bool IsWebAddress(const char *file) {
    return strncasecmp(file, "http://", 7) == 0 || strncasecmp(file, "https://", 8) == 0;
}

HINSTANCE Result(intptr_t code) {
    return (HINSTANCE)code;
}

} // namespace

HINSTANCE ShellExecuteA(HWND, LPCSTR verb, LPCSTR file, LPCSTR, LPCSTR, INT) {
    if (file == nullptr || (verb != nullptr && strcmp(verb, "open") != 0) || !IsWebAddress(file))
        return Result(SE_ERR_NOASSOC);
    try {
        const char *opener = getenv("VX_OPENER");
        if (opener == nullptr || opener[0] == '\0') opener = "xdg-open";
        posix_spawn_file_actions_t actions;
        posix_spawnattr_t attr;
        if (posix_spawn_file_actions_init(&actions) != 0) return Result(SE_ERR_OOM);
        if (posix_spawnattr_init(&attr) != 0) {
            posix_spawn_file_actions_destroy(&actions);
            return Result(SE_ERR_OOM);
        }
        for (int fd = 0; fd <= 2; ++fd)
            posix_spawn_file_actions_addopen(&actions, fd, "/dev/null",
                                             fd == 0 ? O_RDONLY : O_WRONLY, 0);
        // Its own session: no signal of our terminal reaches it.
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
        char *argv[] = {const_cast<char *>(opener), const_cast<char *>(file), nullptr};
        pid_t pid;
        int e = posix_spawnp(&pid, opener, &actions, &attr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
        if (e != 0) return Result(e == ENOMEM ? SE_ERR_OOM : SE_ERR_FNF);
        // Detached: a thread of its own collects its exit status.
        std::thread([pid] {
            int status;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
        return Result(42);
    } catch (...) {
        return Result(SE_ERR_OOM);
    }
}

void OutputDebugStringA(LPCSTR text) {
    if (text == nullptr) return;
    const char *sink = getenv("VX_DEBUG_OUTPUT");
    if (sink == nullptr || sink[0] == '\0') return;
    size_t n = strlen(text);
    int fd = strcmp(sink, "-") == 0 ? STDERR_FILENO
                                    : open(sink, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;
    // One write: each call's text lands whole even with several writers.
    ssize_t w;
    do {
        w = write(fd, text, n);
    } while (w < 0 && errno == EINTR);
    if (fd != STDERR_FILENO) close(fd);
}

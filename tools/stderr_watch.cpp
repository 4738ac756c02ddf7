#include "stderr_watch.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <stdio.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Writes all of buf to fd.
void WriteAll(int fd, const char *buf, size_t n) {
    for (size_t done = 0; done < n;) {
        ssize_t w = write(fd, buf + done, n - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return;
        done += (size_t)w;
    }
}

// The child: copies from to to until no one writes to the pipe any more.
// When control ends (the watch stopped, or the process died), it answers
// on control whether a line began with prefix, once the pipe holds nothing
// more that was written before.
[[noreturn]] void Copy(int from, int to, int control, const std::string &prefix) {
    size_t column = 0;
    bool matching = true, seen = false, answered = false;
    char buf[4096];
    for (;;) {
        struct pollfd fds[2] = {{from, POLLIN, 0}, {control, POLLIN, 0}};
        if (poll(fds, answered ? 1 : 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (fds[0].revents != 0) {
            ssize_t n = read(from, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            for (ssize_t i = 0; i < n; i++) {
                char c = buf[i];
                if (column < prefix.size() && matching) matching = c == prefix[column];
                column++;
                if (matching && column == prefix.size()) seen = true;
                if (c == '\n') column = 0, matching = true;
            }
            WriteAll(to, buf, (size_t)n);
            // What is in the pipe goes before the answer.
            continue;
        }
        if (!answered && fds[1].revents != 0) {
            char a = seen ? '1' : '0';
            send(control, &a, 1, MSG_NOSIGNAL);
            answered = true;
        }
    }
    if (!answered) {
        char a = seen ? '1' : '0';
        send(control, &a, 1, MSG_NOSIGNAL);
    }
    _exit(0);
}

} // namespace

StderrWatch::StderrWatch(const std::string &prefix) {
    int data[2], control[2];
    Original = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (Original < 0) return;
    if (pipe2(data, O_CLOEXEC) != 0) {
        close(Original);
        Original = -1;
        return;
    }
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, control) != 0) {
        close(data[0]);
        close(data[1]);
        close(Original);
        Original = -1;
        return;
    }
    fflush(stderr);
    pid_t child = fork();
    if (child == 0) {
        // Only the pipe, the original and the control stay open in the child.
        close(STDIN_FILENO);
        close(STDOUT_FILENO);
        close(data[1]);
        close(control[0]);
        Copy(data[0], Original, control[1], prefix);
    }
    close(data[0]);
    close(control[1]);
    // The pipe's only write end in this process is standard error itself,
    // so putting the original back ends the child's input.
    if (child < 0 || dup2(data[1], STDERR_FILENO) < 0) {
        close(data[1]);
        close(control[0]);
        if (child > 0) waitpid(child, nullptr, 0);
        close(Original);
        Original = -1;
        return;
    }
    close(data[1]);
    Control = control[0];
    Reader = child;
}

StderrWatch::~StderrWatch() {
    Stop();
}

bool StderrWatch::Stop() {
    if (Reader < 0) return Seen;
    fflush(stderr);
    dup2(Original, STDERR_FILENO);
    close(Original);
    Original = -1;
    shutdown(Control, SHUT_WR);
    char answer = '0';
    while (read(Control, &answer, 1) < 0 && errno == EINTR) {
    }
    close(Control);
    Control = -1;
    Seen = answer == '1';
    // The child ends with the last writer; it is reaped here when it has.
    waitpid(Reader, nullptr, WNOHANG);
    Reader = -1;
    return Seen;
}

/*
 * Runs the wizard host as a child process, feeding it a script from a temporary file and gathering
 * its standard output and error through two pipes. Reading goes on until both pipes reach their
 * end or the time runs out; then the child is reaped and its exit status stored. The result keeps
 * the raw text, and its query methods split it into lines anew at each call, so they can be called
 * in any order.
 */
#include "host_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>

extern char **environ;

#ifndef VXWIZARD_PATH
// posix_spawn does not search PATH, so this fallback names a file in the current directory.
#define VXWIZARD_PATH "vxwizard"
#endif

namespace mainftest {

// The last match wins: after "A.B=1" and "A.B=2" the answer is "2". A name that was not printed
// gives the marker text, which tells it apart from a printed empty value.
std::string HostResult::Printed(const std::string &what) const {
    std::istringstream in(Out);
    std::string line, prefix = what + "=", value = "<not printed>";
    while (std::getline(in, line))
        if (line.compare(0, prefix.size(), prefix) == 0) value = line.substr(prefix.size());
    return value;
}

std::vector<std::string> HostResult::HostLines() const {
    std::istringstream in(Out);
    std::vector<std::string> out;
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("vxwizard:", 0) == 0 || line.rfind("  ", 0) == 0) out.push_back(line);
    return out;
}

std::vector<std::string> HostResult::Messages() const {
    std::istringstream in(Out);
    std::vector<std::string> out;
    std::string line;
    const std::string prefix = "message: ";
    while (std::getline(in, line))
        if (line.rfind(prefix, 0) == 0) out.push_back(line.substr(prefix.size()));
    return out;
}

std::string HostResult::Report() const {
    return "status " + std::to_string(Status) + "\nstdout:\n" + Out + "\nstderr:\n" + Err;
}

std::string ScriptWord(const std::string &text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

HostResult RunHost(const std::string &script, const std::vector<std::string> &args,
                   const std::vector<std::string> &env, int timeout_ms) {
    HostResult result;
    char tmpl[] = "/tmp/vxuiscriptXXXXXX";
    int sfd = mkstemp(tmpl);
    // Leaves Status at -1, as every early return here does.
    if (sfd < 0) return result;
    close(sfd);
    std::string scriptPath = tmpl;
    std::ofstream(scriptPath) << script;

    std::vector<std::string> envs;
    for (char **e = environ; *e; e++) {
        std::string s = *e;
        // Both names are set again below; keeping the inherited entries would give the child two
        // values for one name.
        if (s.rfind("VX_UI_SCRIPT=", 0) == 0 || s.rfind("VX_HEADLESS=", 0) == 0) continue;
        envs.push_back(s);
    }
    envs.push_back("VX_HEADLESS=1");
    envs.push_back("VX_UI_SCRIPT=" + scriptPath);
    for (const std::string &e : env) envs.push_back(e);
    // These pointers refer into the strings of envs, so envs must stay unchanged until the spawn.
    std::vector<char *> envp;
    for (std::string &e : envs) envp.push_back(&e[0]);
    envp.push_back(nullptr);

    std::vector<std::string> argv0 = {VXWIZARD_PATH};
    argv0.insert(argv0.end(), args.begin(), args.end());
    std::vector<char *> argv;
    for (std::string &a : argv0) argv.push_back(&a[0]);
    argv.push_back(nullptr);

    int out[2], err[2];
    // Close-on-exec leaves the child only the copies that dup2 makes as 1 and 2.
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) return result;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_adddup2(&fa, err[1], 2);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    // An open write end in this process would keep the reads below from ever seeing end of file.
    close(out[1]);
    close(err[1]);
    if (rc != 0) {
        close(out[0]);
        close(err[0]);
        result.Err = "cannot start " + argv0[0];
        return result;
    }
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    int open = 2;
    bool killed = false;
    while (open > 0) {
        int left = (int)std::chrono::duration_cast<std::chrono::milliseconds>(
                       until - std::chrono::steady_clock::now())
                       .count();
        if (left <= 0) {
            kill(pid, SIGKILL);
            killed = true;
            break;
        }
        // A timeout or an interrupted wait goes back to the top, where the remaining time is
        // worked out again.
        if (poll(fds, 2, left) <= 0) continue;
        for (int i = 0; i < 2; i++) {
            // A hang-up may come with unread data, so it leads to a read too; the pipe is closed
            // only when a read brings nothing.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            char buf[4096];
            ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n > 0) {
                (i == 0 ? result.Out : result.Err).append(buf, (size_t)n);
            } else {
                close(fds[i].fd);
                // poll ignores a negative descriptor, so the other pipe can be waited for alone.
                fds[i].fd = -1;
                open--;
            }
        }
    }
    for (pollfd &p : fds)
        if (p.fd >= 0) close(p.fd);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal, be it the kill above or a crash, leaves Status at -1.
    if (!killed && WIFEXITED(status)) result.Status = WEXITSTATUS(status);
    unlink(scriptPath.c_str());
    return result;
}

} // namespace mainftest

// Watches what this process writes to its standard error for lines that
// begin with a given text, passing every byte on unchanged.
#ifndef STDERR_WATCH_H
#define STDERR_WATCH_H

#include <sys/types.h>

#include <string>

class StderrWatch {
public:
    // Standard error becomes a pipe that a child process of the watch reads
    // and copies to the original one. The child outlives this process, so
    // what a process that dies writes last still arrives, and it copies
    // on for as long as a program started meanwhile holds the pipe. Without
    // a pipe or a child nothing is watched.
    explicit StderrWatch(const std::string &prefix);
    ~StderrWatch();
    StderrWatch(const StderrWatch &) = delete;
    StderrWatch &operator=(const StderrWatch &) = delete;

    // Standard error is the original again (what was written before is
    // copied through); true when any line began with the prefix. It does
    // not wait for programs started meanwhile that still hold the pipe.
    bool Stop();

private:
    int Original = -1; // the original standard error
    int Control = -1;  // to the child: shut for writing to stop, then its answer
    pid_t Reader = -1;
    bool Seen = false;
};

#endif

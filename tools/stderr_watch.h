// Watches what this process writes to its standard error for lines that
// begin with a given text, passing every byte on unchanged.
#ifndef STDERR_WATCH_H
#define STDERR_WATCH_H

#include <string>
#include <thread>

class StderrWatch {
public:
    // Standard error becomes a pipe that a thread of the watch reads and
    // copies to the original one; without a pipe nothing is watched.
    explicit StderrWatch(const std::string &prefix);
    ~StderrWatch();
    StderrWatch(const StderrWatch &) = delete;
    StderrWatch &operator=(const StderrWatch &) = delete;

    // Standard error is the original again (what was written before is
    // copied through); true when any line began with the prefix.
    bool Stop();

private:
    void Copy(int from);

    std::string Prefix;
    int Original = -1;
    std::thread Reader;
    bool Seen = false;
};

#endif

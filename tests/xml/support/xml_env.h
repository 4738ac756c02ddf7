// Helpers of the XML library tests: a started library per test, running
// connections, a recorder of the seven callbacks, small device documents.
#ifndef XML_ENV_H
#define XML_ENV_H

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "vxxml.h"
#include "vxxml_codes.h"

namespace xmltest {

// Starts the library for one test and stops it whatever the test left open.
class LibTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// Opens a connection and waits until its worker runs: its id, or -1.
int open_running(const char *host, int port, const vxxml_settings_t *settings, void *ctx);
int open_many_running(void *ctx);

// The code of a connection's error record.
int code_of(int id);

// One callback as the recorder saw it.
struct Call {
    std::string what; // "values", "setup", "sent", "all_values", "all_setup", "connected", "failed"
    int id = 0;
    int index = 0;
    bool data = false;   // a data callback received structures
    std::string text;    // values: DeviceName; setup and sent: Network Name
    int error_code = 0;  // connect_failed: the record's code
    int snmp_traps = -1; // setup and sent: count of SnmpTraps entries
};

// Records every callback of the connections it is the context of.
class Recorder {
public:
    static vxxml_callback_t table(); // all seven, forwarding to the context

    std::vector<Call> calls() const;
    std::vector<std::string> kinds() const; // what of each call, in order
    bool wait_calls(size_t n, int timeout_ms) const;
    int count(const std::string &what) const;
    // Waits until n calls of that kind have come (a job is marked finished
    // before its successful outcome is delivered).
    bool wait_count(const std::string &what, int n, int timeout_ms) const;

    // Runs on the worker inside the data callback of that kind, after recording.
    std::function<void(const Call &)> on_call;

    void record(const Call &c);

private:
    int count_locked(const std::string &what) const;
    mutable std::mutex m_;
    mutable std::condition_variable cv_;
    std::vector<Call> calls_;
};

// Device documents as the devices write them (prefixed root).
std::string values_doc(const std::string &device_name);
std::string setup_doc(const std::string &network_name, const std::string &trap_ip = "",
                      int trap_port = 0);

// Threads of this process (to find leaked workers).
int thread_count();

// Polls pred every 10 ms until it holds or timeout_ms pass; its last value.
bool wait_for(const std::function<bool()> &pred, int timeout_ms);

} // namespace xmltest

#endif

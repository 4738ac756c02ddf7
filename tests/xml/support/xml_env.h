// Helpers of the XML library tests: a started library per test, running
// connections, a recorder of the seven callbacks, small device documents.
#ifndef XML_ENV_H
#define XML_ENV_H

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "event_log.h"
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
class Recorder : public vxtest::EventLog<Call, &Call::what> {
public:
    static vxxml_callback_t table(); // all seven, forwarding to the context

    // Runs on the worker inside the data callback of that kind, after recording.
    std::function<void(const Call &)> on_call;

    void record(const Call &c);
};

// Device documents as the devices write them (prefixed root).
std::string values_doc(const std::string &device_name);
std::string setup_doc(const std::string &network_name, const std::string &trap_ip = "",
                      int trap_port = 0);

} // namespace xmltest

#endif

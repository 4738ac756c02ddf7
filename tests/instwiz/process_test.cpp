// The library's load and unload in a host process of its own.
#include <gtest/gtest.h>
#include <stdio.h>

#include <fstream>
#include <string>

#include "support/wiz_library.h"
#include "support/wiz_process.h"

namespace wiztest {
namespace {

// Runs the test host with the arguments (and settings before them).
TRun Host(const std::string &args, const std::string &settings = "") {
    return RunProgram(settings + " " WIZARD_HOST " " + args);
}

std::string Hex(HRESULT hr) {
    char text[16];
    snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(hr));
    return text;
}

// The load initialises COM only where it can, and its unload undoes only
// what it did: a thread left in the multithreaded apartment stays there.
TEST(ProcessTest, UnloadUninitialisesOnlyWhatTheLoadInitialised) {
    struct Case {
        const char *Apartment;
        HRESULT After; // CoInitializeEx(apartment-threaded) once the library is gone
    } cases[] = {
        {"sta", S_OK},               // the load's apartment was left again
        {"mta", RPC_E_CHANGED_MODE}, // the host's apartment is still there
    };
    for (const Case &c : cases) {
        TRun run = Host(std::string("apartment ") + c.Apartment + " " WIZARD_LIBRARY);
        EXPECT_EQ(run.Status, 0) << run.Output;
        EXPECT_EQ(run.Output, "after unload: " + Hex(c.After) + "\n") << c.Apartment;
    }
}

// A host may leave without InstWiz_Destroy: the form it made lives on
// until the process ends, and the unload still ends cleanly.
TEST(ProcessTest, AHostThatNeverDestroysTheFormExitsCleanly) {
    TRun run = Host("add-exit " WIZARD_LIBRARY);
    EXPECT_EQ(run.Status, 0) << run.Output;
    EXPECT_EQ(run.Output, "added: 0, count: 1\n");
}

// A host handler that the run's loop dispatches may call in again: the
// nested show is refused and the nested destroy leaves the form to the run.
TEST(ProcessTest, CallsFromInsideARunLeaveTheRunsFormAlone) {
    const std::string script = Store().Folder() + "/reenter.ui";
    std::ofstream(script) << "wait MainForm\n"
                             "sleep 300\n"
                             "click Cancel0BitBtn\n"
                             "wait MainForm\n"
                             "click Cancel0BitBtn\n";
    TRun run = Host("reenter " WIZARD_LIBRARY, "VX_UI_SCRIPT=" + script);
    EXPECT_EQ(run.Status, 0) << run.Output;
    EXPECT_EQ(run.Output, "add: 0\n"
                          "nested show: 0\n"
                          "nested destroy: count 0\n"
                          "run: 0, count 0\n"
                          "run: 0, count 0\n");
}

} // namespace
} // namespace wiztest

// Helpers of the component tests: a log of notifications, forms built
// from definition texts, and running a form modally under a script.
#ifndef VX_TESTS_VCL_FIXTURE_H
#define VX_TESTS_VCL_FIXTURE_H

#include <string>
#include <vector>

#include "vcl.h"
#include "vcl_script.h"

// Notifications in the order they came.
struct TLog {
    std::vector<std::string> Lines;
    void Add(const std::string &s) { Lines.push_back(s); }
    std::string Joined() const {
        std::string out;
        for (const std::string &l : Lines) out += (out.empty() ? "" : " ") + l;
        return out;
    }
};

// Loads a script (steps one a line) with a short step timeout.
inline void LoadScript(const std::string &text, int timeoutMs = 2000) {
    setenv("VX_UI_TIMEOUT", std::to_string(timeoutMs).c_str(), 1);
    vxvcl::ScriptLoad(text, "test");
}

#endif

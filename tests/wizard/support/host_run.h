// Runs the example host vxwizard with a UI script playing the user's part,
// headless, and collects what it writes.
#ifndef HOST_RUN_H
#define HOST_RUN_H

#include <string>
#include <vector>

namespace mainftest {

struct HostResult {
    int Status = -1; // exit status; -1 when it did not end in time
    std::string Out; // standard output
    std::string Err; // standard error
    // The value of each "NAME.PROP=value" line the script printed, by NAME.PROP.
    std::string Printed(const std::string &what) const;
    // Lines of standard output that start with "vxwizard:" or "  ".
    std::vector<std::string> HostLines() const;
    // The texts of the message boxes (headless: "message: TEXT" lines), in order.
    std::vector<std::string> Messages() const;
    // Status, standard output and standard error, for a failing test.
    std::string Report() const;
};

// TEXT as one word of a UI script: quoted, with " and \ escaped.
std::string ScriptWord(const std::string &text);

// Runs vxwizard with these arguments and the script's text; extra
// environment entries "NAME=value" are added to the host's.
HostResult RunHost(const std::string &script, const std::vector<std::string> &args = {},
                   const std::vector<std::string> &env = {}, int timeout_ms = 120000);

} // namespace mainftest

#endif

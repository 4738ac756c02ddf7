// The server driven by the scripting host vxcom, a process of its own in
// the same test network and registry store: a script searches, reads a
// device and ends normally while the UDP worker waits.
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/wait.h>

#include "support/scoutax_net.h"

namespace {

using namespace scoutaxtest;
typedef std::vector<std::string> Lines;

// Runs vxcom with the steps; its standard output lines and exit status.
Lines RunVxcom(const std::vector<std::string> &steps, int *status) {
    std::string command = std::string("'") + VX_VXCOM_PATH + "' ScoutAx.Udps";
    for (const std::string &s : steps) command += " '" + s + "'";
    Lines lines;
    FILE *out = popen(command.c_str(), "r");
    if (out == nullptr) return lines;
    char buf[512];
    while (fgets(buf, sizeof buf, out) != nullptr) {
        std::string line(buf);
        if (!line.empty() && line.back() == '\n') line.pop_back();
        lines.push_back(line);
    }
    *status = pclose(out);
    return lines;
}

class UdpsVxcomTest : public NetTest {};

TEST_F(UdpsVxcomTest, AScriptSearchesReadsADeviceAndEndsNormally) {
    StartDevices(2);
    int status = -1;
    Lines out = RunVxcom(
        {"Search", "wait:2500", "GetCount", "GetDevice(1)", "MAC", "GetDevice(2)", "GetStatus"},
        &status);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ASSERT_EQ(out.size(), 8u) << ::testing::PrintToString(out);
    EXPECT_EQ(out[0], "event OnSearching()") << "inside the call, before its result";
    EXPECT_EQ(out[1], "Search = 0");
    EXPECT_EQ(out[2], "event OnSearch()") << "while the host waits and pumps";
    EXPECT_EQ(out[3], "GetCount = 2");
    EXPECT_EQ(out[4], "GetDevice(1) = 0");
    EXPECT_TRUE(out[5] == "MAC = \"" + Sim.device(0).mac_text() + "\"" ||
                out[5] == "MAC = \"" + Sim.device(1).mac_text() + "\"")
        << out[5];
    EXPECT_EQ(out[6], "GetDevice(2) = -3");
    EXPECT_EQ(out[7], "GetStatus = 0");
    EXPECT_EQ(DebugLines(), Lines({"Inv(2) OK, 0x0, retVT(0x1), ErrArg(0)",
                                   "Inv(1) OK, 0x0, retVT(0x1), ErrArg(0)"}));
}

} // namespace

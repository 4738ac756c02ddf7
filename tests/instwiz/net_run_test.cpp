// Wizard runs against a simulated device, played by a UI script: what a
// run hands over, and that a run ended without OK hands nothing over later.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "support/wiz_device.h"
#include "support/wiz_library.h"

namespace wiztest {
namespace {

class RunTest : public LibraryTest {};

TEST_F(RunTest, ATickOfACancelledRunIsNeverHandedOver) {
    vxsim::Simulator sim;
    const std::string ip = StartOneDevice(sim);
    ASSERT_FALSE(ip.empty());

    // The script goes on across the runs of this process.
    const std::string script = Store().Folder() + "/runs.ui";
    std::ofstream(script) << "# run 1: tick the device, then the close box\n"
                             "wait MainForm\n"
                             "click Next0BitBtn\n"
                             "wait MainForm\n"
                             "wait StringGrid.RowCount 2\n"
                             "cell StringGrid 0 1 left\n"
                             "expect StringGrid.Cells[0,1] 1\n"
                             "close\n"
                             "# run 2: the host's device follows the search result\n"
                             "wait MainForm\n"
                             "click Next0BitBtn\n"
                             "wait MainForm\n"
                             "wait StringGrid.RowCount 3\n"
                             "expect StringGrid.Cells[0,1] 0\n"
                             "expect StringGrid.Cells[0,2] 2\n"
                             "cell StringGrid 0 1 left\n"
                             "click FinishBitBtn\n";
    setenv("VX_UI_SCRIPT", script.c_str(), 1);

    EXPECT_EQ(InstWiz_Show(), 0);
    // An unrelated addition hands over only itself.
    EXPECT_EQ(InstWiz_AddDevice("10.0.0.99", 80), 0);
    EXPECT_EQ(HostList(), (TList{{"10.0.0.99", 80}}));

    EXPECT_EQ(InstWiz_Show(), 1);
    EXPECT_EQ(HostList(), (TList{{"10.0.0.99", 80}, {ip, 80}}));
    sim.stop();
}

} // namespace
} // namespace wiztest

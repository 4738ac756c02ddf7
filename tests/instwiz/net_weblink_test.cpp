// A web page asked for by a link press just before a run ends opens when
// that run ends: timers run only inside modal loops, and nothing of one run
// may happen in the next. (The UI script is read once per process: this
// program holds one test.)
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "opener_recorder.h"
#include "support/wiz_device.h"
#include "support/wiz_library.h"

namespace wiztest {
namespace {

class WebLinkTest : public LibraryTest {};

TEST_F(WebLinkTest, APressJustBeforeFinishOpensWhenTheRunEndsNotInTheNext) {
    vxsim::Simulator sim;
    const std::string ip = StartOneDevice(sim);
    ASSERT_FALSE(ip.empty());

    vxtest::OpenerRecorder opener;
    const std::string script = Store().Folder() + "/links.ui";
    std::ofstream(script) << "# run 1: a press on the address link, then Finish at once\n"
                             "wait MainForm\n"
                             "click Next0BitBtn\n"
                             "wait MainForm\n"
                             "wait StringGrid.RowCount 2\n"
                             "cell StringGrid 0 1 left\n"
                             "cell StringGrid 3 1 left\n"
                             "click FinishBitBtn\n"
                             "# run 2: long enough for the link's timer\n"
                             "wait MainForm\n"
                             "sleep 1000\n"
                             "click Cancel0BitBtn\n";
    setenv("VX_UI_SCRIPT", script.c_str(), 1);

    EXPECT_EQ(InstWiz_Show(), 1);
    // No loop runs now; the page was opened as the run ended.
    EXPECT_TRUE(opener.WaitFor(1, 5000));
    EXPECT_EQ(opener.Opened(), std::vector<std::string>({"http://" + ip + ":80"}));

    EXPECT_EQ(InstWiz_Show(), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(opener.Opened().size(), 1u) << "nothing opens again in the next run";
    unsetenv("VX_UI_SCRIPT");
    sim.stop();
}

} // namespace
} // namespace wiztest

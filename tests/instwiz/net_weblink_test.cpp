// A web page asked for by a link press just before a run ends opens when
// that run ends: timers run only inside modal loops, and nothing of one run
// may happen in the next. (The UI script is read once per process: this
// program holds one test.)
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/wiz_device.h"
#include "support/wiz_library.h"

namespace wiztest {
namespace {

class WebLinkTest : public LibraryTest {
protected:
    // What the stand-in opener was given, one address a line.
    std::vector<std::string> Opened() const {
        std::vector<std::string> out;
        std::ifstream f(Store().Folder() + "/opened");
        std::string line;
        while (std::getline(f, line)) out.push_back(line);
        return out;
    }
    // Waits up to ms for n addresses.
    bool OpenedWithin(size_t n, int ms) const {
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (Opened().size() < n) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }
};

TEST_F(WebLinkTest, APressJustBeforeFinishOpensWhenTheRunEndsNotInTheNext) {
    vxsim::Simulator sim;
    const std::string ip = StartOneDevice(sim);
    ASSERT_FALSE(ip.empty());

    const std::string opener = Store().Folder() + "/opener";
    // The address arrives as an argument and is written, never evaluated.
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << Store().Folder()
                          << "/opened'\n";
    chmod(opener.c_str(), 0755);
    setenv("VX_OPENER", opener.c_str(), 1);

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
    EXPECT_TRUE(OpenedWithin(1, 5000));
    EXPECT_EQ(Opened(), std::vector<std::string>({"http://" + ip + ":80"}));

    EXPECT_EQ(InstWiz_Show(), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(Opened().size(), 1u) << "nothing opens again in the next run";
    unsetenv("VX_OPENER");
    unsetenv("VX_UI_SCRIPT");
    sim.stop();
}

} // namespace
} // namespace wiztest

// The device list's scroll bar under quick presses: it scrolls, and the
// grid never takes the presses for a double click (which would open the
// details page).
#include "support/mainf_fixture.h"
#include "support/wizard_loop.h"
#include "vcl_script.h"

namespace {

using mainftest::MainFormTest;

class ScrollBarTest : public MainFormTest {};

TEST_F(ScrollBarTest, QuickPressesOnTheArrowScrollAndLeaveThePage) {
    // Sixteen devices: more rows than the grid shows. Loopback addresses, so
    // nothing could leave the machine even if a press opened the details.
    for (int i = 0; i < 16; i++)
        AddManual("Device " + std::to_string(i), "", "127.0.0." + std::to_string(i + 1), 9);
    Form->FillDeviceGrid();
    ASSERT_TRUE(Grid->VScrollShown());
    wiztest::Later([this] { Form->PageControl->SetActivePageIndex(1); });
    // The grid is 542 x 193: the down arrow is its bottom-right 16 pixels.
    setenv("VX_UI_TIMEOUT", "3000", 1);
    vxvcl::ScriptLoad("wait PageControl.ActivePageIndex 1\n"
                      "mouse StringGrid 534 185 double\n"
                      "print StringGrid.TopRow\n"
                      "mouse StringGrid 534 185 double\n"
                      "mouse StringGrid 534 185 left\n"
                      "print StringGrid.TopRow\n"
                      "print PageControl.ActivePageIndex\n"
                      "print StringGrid.Row\n"
                      "close\n",
                      "scrollbar");
    wiztest::Watchdog dog;
    testing::internal::CaptureStdout();
    EXPECT_EQ(Form->ShowModal(), mrCancel);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "StringGrid.TopRow=3\nStringGrid.TopRow=6\nPageControl.ActivePageIndex=1\n"
              "StringGrid.Row=1\n");
    EXPECT_FALSE(vxvcl::ScriptFailed());
    EXPECT_FALSE(Form->GridActive) << "no press reached the cells";
    vxvcl::ScriptReset();
}

} // namespace

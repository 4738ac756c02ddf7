// The whole road as a user takes it, through the example host: the UI
// script plays the user in the wizard's real modal loops (headless) while
// simulated devices answer; the host prints the devices handed over.
#include <gtest/gtest.h>

#include "opener_recorder.h"
#include "support/host_run.h"
#include "vxsim.h"

namespace {

using mainftest::HostResult;
using mainftest::RunHost;
using vxtest::OpenerRecorder;
typedef std::vector<std::string> Texts;

class RoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(vxsim::in_test_network()) << vxsim::kNotInTestNetwork;
        for (uint8_t type : {3, 2, 5}) {
            vxsim::DeviceConfig c;
            c.type_code = type;
            c.name = "Type " + std::to_string(type);
            Sim.add_device(c);
        }
        std::string err;
        ASSERT_TRUE(Sim.start(&err)) << err;
    }
    vxsim::Simulator Sim;
};

// The first page, the search with its box, ticks, Finish; a second run that
// shows the handed-over devices in state "2"; a third ended by the close box.
TEST_F(RoadTest, TickFinishAndComeBack) {
    HostResult r = RunHost(R"(
wait MainForm
expect MainForm.Caption "Installation Wizard"
expect PageControl.ActivePageIndex 0
expect MainForm.ActiveControl Next0BitBtn
click Next0BitBtn
wait WaitingForm
expect WaitingForm.Label1.Caption "Searching devices..."
wait MainForm
expect MainForm.Caption "Installation Wizard - Select Device"
expect PageControl.ActivePageIndex 1
expect MainForm.ActiveControl StringGrid
expect StringGrid.RowCount 3
expect StringGrid.Cells[4,1] "Change IP"
expect StringGrid.Cells[4,2] "Change IP"
expect StringGrid.Cells[0,1] 0
print StringGrid.Cells[1,1]
print StringGrid.Cells[2,1]
print StringGrid.Cells[3,1]
print StringGrid.Cells[3,2]
print StringGrid.Cells[5,2]
# Tick the second row first: the host receives it first.
cell StringGrid 0 2 left
cell StringGrid 0 1 left
expect StringGrid.Cells[0,1] 1
expect StringGrid.Cells[0,2] 1
cell StringGrid 1 1 left
print SelDevEdit1.Text
# Enter opens the details of the selected device; Back returns to the list.
key StringGrid 13
wait MainForm
expect PageControl.ActivePageIndex 2
expect MainForm.Caption "Installation Wizard - Device Details"
print SelDevEdit2.Text
print IPLabel.Caption
click Prev2BitBtn
expect PageControl.ActivePageIndex 1
expect MainForm.Caption "Installation Wizard - Select Device"
expect MainForm.ActiveControl StringGrid
click FinishBitBtn
# Run 2: the welcome page again, then the list with both handed over.
wait MainForm
expect PageControl.ActivePageIndex 0
expect MainForm.Caption "Installation Wizard - Select Device"
click Next0BitBtn
wait MainForm
expect StringGrid.Cells[0,1] 2
expect StringGrid.Cells[0,2] 2
cell StringGrid 0 1 left
expect StringGrid.Cells[0,1] 2
click FinishBitBtn
# Run 3: Esc on the list does nothing; the close box ends the run.
wait MainForm
click Next0BitBtn
wait MainForm
key StringGrid 27
expect PageControl.ActivePageIndex 1
close
)",
                           {"--runs", "3"});
    ASSERT_EQ(r.Status, 0) << r.Report();
    std::string first = r.Printed("StringGrid.Cells[3,1]");
    std::string second = r.Printed("StringGrid.Cells[3,2]");
    EXPECT_EQ(r.Printed("SelDevEdit1.Text"), first);
    EXPECT_EQ(r.Printed("SelDevEdit2.Text"), first);
    EXPECT_EQ(r.Printed("IPLabel.Caption"), first.substr(0, first.find(':')));
    EXPECT_EQ(r.Printed("StringGrid.Cells[5,2]").empty(), false);
    // The device of type 5 is not listed; the others are, by name and MAC.
    std::string name = r.Printed("StringGrid.Cells[1,1]");
    EXPECT_TRUE(name == "Type 3" || name == "Type 2") << name;
    auto hostLine = [](const std::string &addressPort, int n) {
        size_t colon = addressPort.find(':');
        return "  " + std::to_string(n) + ": " + addressPort.substr(0, colon) + " port " +
               addressPort.substr(colon + 1);
    };
    EXPECT_EQ(
        r.HostLines(),
        Texts({"vxwizard: run 1 handed over 2 device(s)", "vxwizard: 2 device(s) chosen",
               hostLine(second, 1), hostLine(first, 2), "vxwizard: run 2 handed over 0 device(s)",
               "vxwizard: 2 device(s) chosen", hostLine(second, 1), hostLine(first, 2),
               "vxwizard: run 3 handed over 0 device(s)", "vxwizard: 2 device(s) chosen",
               hostLine(second, 1), hostLine(first, 2)}))
        << r.Report();
}

// Cancel on the welcome page; a tick of a run that ends without OK is
// dropped at the next show, so Finish then hands nothing over.
TEST_F(RoadTest, CancelAndEscHandNothingOver) {
    HostResult r = RunHost(R"(
wait MainForm
click Cancel0BitBtn
wait MainForm
click Next0BitBtn
wait MainForm
cell StringGrid 0 1 left
expect StringGrid.Cells[0,1] 1
close
wait MainForm
key Next0BitBtn 27
wait MainForm
click Next0BitBtn
wait MainForm
expect StringGrid.Cells[0,1] 0
click FinishBitBtn
)",
                           {"--runs", "4"});
    ASSERT_EQ(r.Status, 0) << r.Report();
    EXPECT_EQ(r.HostLines(),
              Texts({"vxwizard: run 1 handed over 0 device(s)", "vxwizard: 0 device(s) chosen",
                     "vxwizard: run 2 handed over 0 device(s)", "vxwizard: 0 device(s) chosen",
                     "vxwizard: run 3 handed over 0 device(s)", "vxwizard: 0 device(s) chosen",
                     "vxwizard: run 4 handed over 0 device(s)", "vxwizard: 0 device(s) chosen"}))
        << r.Report();
}

// The links of a ticked row: the cursor, the web page after a long press,
// the popup menu.
TEST_F(RoadTest, LinksMenuAndConversionError) {
    OpenerRecorder opener;
    HostResult r = RunHost(R"(
wait MainForm
click Next0BitBtn
wait MainForm
move StringGrid 3 1
expect StringGrid.Cursor default
cell StringGrid 0 1 left
cell StringGrid 0 2 left
move StringGrid 3 1
expect StringGrid.Cursor hand
move StringGrid 4 1
expect StringGrid.Cursor hand
move StringGrid 5 1
expect StringGrid.Cursor default
# Select row 1, then hold the press on row 2's address past the timer.
cell StringGrid 1 1 left
press StringGrid 3 2 left
sleep 800
release StringGrid
print StringGrid.Cells[3,2]
# The popup menu: no removal for a search result.
cell StringGrid 2 1 right
expect RemovePopupMenu.Enabled 0
expect DetailsPopupMenu.Enabled 1
close
# Enter in the address field adds (here: a listed device, so nothing) and
# hands the focus to the grid.
set ManualAddressEdit 10.200.1.1
click ManualAddressEdit
key ManualAddressEdit 13
expect StringGrid.RowCount 3
expect MainForm.ActiveControl StringGrid
click FinishBitBtn
)",
                           {}, {"VX_OPENER=" + opener.Dir + "/opener"});
    ASSERT_EQ(r.Status, 0) << r.Report();
    ASSERT_TRUE(opener.WaitFor(1, 5000)) << r.Report();
    EXPECT_EQ(opener.Opened(), Texts({"http://" + r.Printed("StringGrid.Cells[3,2]")}));
}

// A port text that is not a number, entered with Enter: the application
// shows the conversion error and the wizard goes on; nothing is added.
TEST_F(RoadTest, PortThatIsNotANumber) {
    HostResult r = RunHost(R"(
wait MainForm
click Next0BitBtn
wait MainForm
set ManualAddressEdit "10.200.1.2:web"
key ManualAddressEdit 13
expect StringGrid.RowCount 3
click FinishBitBtn
)");
    ASSERT_EQ(r.Status, 0) << r.Report();
    EXPECT_NE(r.Out.find("message: 'web' is not a valid integer value"), std::string::npos)
        << r.Report();
    EXPECT_NE(r.Out.find("vxwizard: run 1 handed over 0 device(s)"), std::string::npos)
        << r.Report();
}

// The deepest nesting: the setup dialog, its box, and the new search that
// runs inside it. The ticked device moved: the grid shows it ticked at its
// new address, and Finish hands that address over.
TEST_F(RoadTest, SetupThenSearchAgain) {
    std::string next = std::string(getenv("VX_NET_DEVICE_PREFIX")) + "88";
    HostResult r = RunHost(R"(
wait MainForm
click Next0BitBtn
wait MainForm
cell StringGrid 0 1 left
print StringGrid.Cells[2,1]
cell StringGrid 4 1 left
wait UdpSetupForm
print UdpSetupForm.Caption
set IPEdit )" + next + R"(
click ApplyBitBtnWithColor
wait WaitingForm
expect WaitingForm.Label1.Caption "Sending new setup..."
wait MainForm
print StringGrid.Cells[0,1]
print StringGrid.Cells[2,1]
print StringGrid.Cells[3,1]
print StringGrid.Cells[0,2]
print StringGrid.Cells[2,2]
print StringGrid.Cells[3,2]
click FinishBitBtn
)",
                           {}, {}, 180000);
    ASSERT_EQ(r.Status, 0) << r.Report();
    std::string mac = r.Printed("StringGrid.Cells[2,1]");
    int moved = -1;
    for (int i = 0; i < Sim.size(); i++)
        if (Sim.device(i).mac_text() == mac) moved = i;
    ASSERT_GE(moved, 0) << r.Report();
    EXPECT_EQ(Sim.device(moved).config.ip, next);
    EXPECT_EQ(Sim.device(moved).setups, 1);
    // After the new search the device is listed at its new address, ticked.
    int row = -1;
    for (int i : {1, 2})
        if (r.Printed("StringGrid.Cells[2," + std::to_string(i) + "]") == mac) row = i;
    ASSERT_GE(row, 1) << r.Report();
    EXPECT_EQ(r.Printed("StringGrid.Cells[3," + std::to_string(row) + "]"), next + ":80");
    EXPECT_EQ(r.Printed("StringGrid.Cells[0," + std::to_string(row) + "]"), "1");
    EXPECT_EQ(r.Printed("StringGrid.Cells[0," + std::to_string(3 - row) + "]"), "0");
    EXPECT_EQ(r.HostLines(), Texts({"vxwizard: run 1 handed over 1 device(s)",
                                    "vxwizard: 1 device(s) chosen", "  1: " + next + " port 80"}))
        << r.Report();
}

// The host's exit status tells whether the script the wizard played
// reported a failure; a headless "shot" is only a note.
TEST_F(RoadTest, HostFailsWhenAScriptStepFails) {
    const struct {
        const char *Name;
        const char *Script;
        int Status;
    } cases[] = {
        {"a step that fails", "wait MainForm\nexpect MainForm.Caption Other\n", 3},
        {"an unknown step", "wait MainForm\nfly MainForm\n", 3},
        {"a headless shot",
         "wait MainForm\nshot none.png\nclick Cancel0BitBtn\nwait MainForm\nclick Cancel0BitBtn\n",
         0},
        {"a passing script",
         "wait MainForm\nclick Cancel0BitBtn\nwait MainForm\nclick Cancel0BitBtn\n", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        HostResult r = RunHost(c.Script, {"--runs", "2"}, {"VX_UI_TIMEOUT=3000"});
        EXPECT_EQ(r.Status, c.Status) << r.Report();
        EXPECT_EQ(r.Err.find("ui: ") != std::string::npos, c.Status != 0) << r.Report();
        EXPECT_EQ(r.Err.find("vxwizard: the UI script reported a failure") != std::string::npos,
                  c.Status != 0)
            << r.Report();
    }
}

} // namespace

// What the user typed and the wizard refuses, and the failures the user
// caused, each said in a message box, through the example host with the UI
// script playing the user (headless: a box writes "message: TEXT" and is
// answered with OK) while simulated devices answer.
#include <gtest/gtest.h>

#include "support/host_run.h"
#include "vxsim.h"

namespace {

using mainftest::HostResult;
using mainftest::RunHost;
using mainftest::ScriptWord;
typedef std::vector<std::string> Texts;

class RefusalTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(vxsim::in_test_network()) << vxsim::kNotInTestNetwork;
        for (uint8_t type : {3, 2, 3}) {
            vxsim::DeviceConfig c;
            c.type_code = type;
            Sim.add_device(c);
        }
        // The search reads the name of each device it finds over HTTP; this
        // one it never finds, so every request it gets is the wizard's own.
        vxsim::Faults unseen;
        unseen.no_answer = true;
        Sim.set_fault(Unseen, unseen);
        std::string err;
        ASSERT_TRUE(Sim.start(&err)) << err;
        Prefix = getenv("VX_NET_DEVICE_PREFIX");
    }
    int Setups() const { return Sim.device(0).setups + Sim.device(1).setups; }

    const int Unseen = 2;
    vxsim::Simulator Sim;
    std::string Prefix;
};

// Every field of the setup dialog with a text it refuses (the port rule's
// edge cases are in the dialog's own test): the message names the field and
// what it expects, the field has the focus with its whole text selected,
// and nothing reaches a device.
TEST_F(RefusalTest, SetupDialogSaysWhichFieldAndWhatItExpects) {
    const std::string port = "HTTP Port: enter a number from 0 to 65535";
    const std::string dotted = ": enter four numbers from 0 to 255 separated by dots";
    const struct {
        const char *Field;
        const char *Text;
        std::string Message;
    } cases[] = {
        {"PortEdit", "65536", port},
        {"PortEdit", "0x50", port},
        {"IPEdit", "device.local", "IP address" + dotted},
        {"MaskEdit", "255.255.0", "Network mask" + dotted},
        {"GatewayEdit", "10.200.0.1.5", "Gateway" + dotted},
    };
    std::string script = "wait MainForm\n"
                         "click Next0BitBtn\n"
                         "wait MainForm\n"
                         "cell StringGrid 0 1 left\n"
                         "cell StringGrid 4 1 left\n"
                         "wait UdpSetupForm\n";
    Texts want;
    for (const auto &c : cases) {
        script += "set IPEdit " + Prefix +
                  "90\nset PortEdit 80\nset MaskEdit 255.255.255.0\n"
                  "set GatewayEdit 10.200.0.1\nclick NameEdit\n";
        script += std::string("set ") + c.Field + " " + ScriptWord(c.Text) + "\n";
        script += "click ApplyBitBtnWithColor\n";
        script += std::string("expect UdpSetupForm.ActiveControl ") + c.Field + "\n";
        script += std::string("expect ") + c.Field + ".SelStart 0\n";
        script += std::string("expect ") + c.Field + ".SelText " + ScriptWord(c.Text) + "\n";
        script += "expect UdpSetupForm.Visible 1\n";
        want.push_back(c.Message);
    }
    script += "click CancelBitBtnWithColor\nwait MainForm\nclick FinishBitBtn\n";
    HostResult r = RunHost(script);
    ASSERT_EQ(r.Status, 0) << r.Report();
    EXPECT_EQ(r.Messages(), want) << r.Report();
    EXPECT_EQ(Setups(), 0);
}

// "Remote IP:" with a port the dialog's rule refuses: the class library's
// conversion message for no number, one of the same kind for another; the
// field keeps the focus (also after Enter) with its text selected, no
// request is made and nothing is added.
TEST_F(RefusalTest, RemoteAddressWithAPortThatIsNoPort) {
    const std::string ip = Sim.device(Unseen).config.ip;
    const struct {
        std::string Text;
        std::string Message;
    } cases[] = {
        {ip + ":web", "'web' is not a valid integer value"},
        {ip + ":0x50", "'0x50' is not a valid port number (0 to 65535)"},
        {ip + ":1:2", "'1:2' is not a valid integer value"},
        {ip + ":", "'' is not a valid integer value"},
        {ip + ":65616", "'65616' is not a valid port number (0 to 65535)"},
        {ip + ": 99999999999 ", "'99999999999' is not a valid port number (0 to 65535)"},
        {ip + ":-1", "'-1' is not a valid port number (0 to 65535)"},
        {ip + ":$50", "'$50' is not a valid port number (0 to 65535)"},
    };
    std::string script = "wait MainForm\nclick Next0BitBtn\nwait MainForm\n"
                         "expect StringGrid.RowCount 3\n";
    Texts want;
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++) {
        const auto &c = cases[i];
        script += "set ManualAddressEdit " + ScriptWord(c.Text) + "\n";
        // By the button and by Enter in the field, in turn.
        script += i % 2 ? "click ManualAddressEdit\nkey ManualAddressEdit 13\n"
                        : "click AddDeviceBitBtn\n";
        script += "expect MainForm.ActiveControl ManualAddressEdit\n";
        script += "expect ManualAddressEdit.SelText " + ScriptWord(c.Text) + "\n";
        script += "expect StringGrid.RowCount 3\n";
        want.push_back(c.Message);
    }
    // The selection goes with the next key: the corrected address replaces it.
    const std::string corrected = ip + ":80";
    script += "type ManualAddressEdit " + corrected + "\n";
    script += "expect ManualAddressEdit.Text " + corrected + "\nclick FinishBitBtn\n";
    HostResult r = RunHost(script);
    ASSERT_EQ(r.Status, 0) << r.Report();
    EXPECT_EQ(r.Messages(), want) << r.Report();
    EXPECT_TRUE(Sim.requests(Unseen).empty());
}

// An address where no device answers: the waiting box, then a message with
// the address and what the connection reported; nothing is added.
TEST_F(RefusalTest, RemoteAddressWhereNoDeviceAnswers) {
    const std::string nobody = Prefix + "200";
    HostResult r = RunHost("wait MainForm\nclick Next0BitBtn\nwait MainForm\n"
                           "set ManualAddressEdit " +
                           nobody +
                           "\n"
                           "click AddDeviceBitBtn\n"
                           "wait MainForm\n"
                           "expect StringGrid.RowCount 3\n"
                           "click FinishBitBtn\n");
    ASSERT_EQ(r.Status, 0) << r.Report();
    Texts said = r.Messages();
    ASSERT_EQ(said.size(), 1u) << r.Report();
    const std::string head = "No device could be added at " + nobody + ":80: ";
    EXPECT_EQ(said[0].rfind(head, 0), 0u) << said[0];
    EXPECT_GT(said[0].size(), head.size()) << "the error's text";
}

// An opener that cannot be started: the address link and the web button
// each say so, with the address.
TEST_F(RefusalTest, WebPageWithoutAnOpener) {
    HostResult r = RunHost(R"(
wait MainForm
click Next0BitBtn
wait MainForm
print StringGrid.Cells[3,1]
cell StringGrid 0 1 left
cell StringGrid 3 1 left
sleep 800
key StringGrid 13
wait MainForm
expect PageControl.ActivePageIndex 2
click WebBitBtn
click Finish2BitBtn
)",
                           {}, {"VX_OPENER=/nonexistent/opener"});
    ASSERT_EQ(r.Status, 0) << r.Report();
    const std::string url = "http://" + r.Printed("StringGrid.Cells[3,1]");
    const std::string why = "Cannot open " + url + ": no web browser could be started";
    EXPECT_EQ(r.Messages(), Texts({why, why})) << r.Report();
}

} // namespace

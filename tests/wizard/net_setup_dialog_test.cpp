// The UDP setup dialog against simulated devices: Apply sends the dialog's
// fields with the rest of the device as found, the refusals say why, send
// nothing and keep the dialog open, Cancel, Esc and the close box send
// nothing and free the dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Udpsetupf.h"
#include "Waitingf.h"
#include "support/wizard_loop.h"
#include "vxsim.h"

namespace {

using vxlapi::EventHandler;
using vxlapi::TSdkErrorEventArgs;
using vxlapi::TSdkSimpleEventArgs;
using vxlapi::TUdps;
using vxlapi::TUdpsDevice;
using wiztest::Later;
using wiztest::Settle;

// Plays the main form's part around the dialog: its UDP object with the
// waiting boxes and the dialog's closing bound as the wizard binds them,
// and the dialog opened and filled as the wizard opens it.
class THost {
public:
    THost() : Form(new TForm(Application)), Udps(Form) {
        Udps.SetOnSearching(new EventHandler<THost, TSdkSimpleEventArgs>(this, &THost::Searching));
        Udps.SetOnSearch(new EventHandler<THost, TSdkSimpleEventArgs>(this, &THost::Searched));
        Udps.SetOnSetupRunning(
            new EventHandler<THost, TSdkSimpleEventArgs>(this, &THost::SetupStarted));
        Udps.SetOnSetup(new EventHandler<THost, TSdkSimpleEventArgs>(this, &THost::SetupDone));
        Udps.SetOnError(new EventHandler<THost, TSdkErrorEventArgs>(this, &THost::Error));
    }
    ~THost() { delete Form; }

    void Searching(TSdkSimpleEventArgs &) { ShowWaiting(Form, 1); }
    void Searched(TSdkSimpleEventArgs &) { CloseWaiting(); }
    void SetupStarted(TSdkSimpleEventArgs &) {
        Events.push_back("setup started");
        ShowWaiting(Form, 2);
    }
    void SetupDone(TSdkSimpleEventArgs &) {
        Events.push_back("setup done");
        if (UdpSetupForm != nullptr) UdpSetupForm->Close();
        CloseWaiting();
    }
    void Error(TSdkErrorEventArgs &a) {
        Events.push_back("error " + std::to_string(a.Operation));
        if (a.Operation == 1 && UdpSetupForm != nullptr) UdpSetupForm->Close();
        CloseWaiting();
    }

    // The search runs inside its waiting box.
    void Search() { ASSERT_EQ(Udps.Search(), 0); }
    int IndexOf(const std::string &mac) {
        for (int i = 0; i < Udps.GetCount(); ++i) {
            TUdpsDevice d;
            if (Udps.GetDevice(i, &d) == 0 && d.MAC == mac) return i;
        }
        return -1;
    }
    // A new dialog for device index, filled from its record, shown modally;
    // act runs inside its loop. The dialog's modal result.
    int RunDialog(int index, std::function<void(TUdpSetupForm *)> act) {
        TUdpsDevice d;
        EXPECT_EQ(Udps.GetDevice(index, &d), 0);
        UdpSetupForm = new TUdpSetupForm(Form);
        UdpSetupForm->Udps = &Udps;
        UdpSetupForm->DeviceIndex = index;
        UdpSetupForm->IPEdit->SetText(d.IP);
        UdpSetupForm->PortEdit->SetText(std::to_string(d.Port));
        UdpSetupForm->NameEdit->SetText(d.Name);
        UdpSetupForm->MaskEdit->SetText(d.Mask);
        UdpSetupForm->GatewayEdit->SetText(d.Gateway);
        UdpSetupForm->TCPSetupCheckBox->SetChecked(d.TcpSetupEnable != 0);
        UdpSetupForm->SetCaption(d.DevType);
        Dialog = UdpSetupForm;
        Later([act] { act(UdpSetupForm); });
        return UdpSetupForm->ShowModal();
    }

    TForm *Form;
    TUdps Udps;
    std::vector<std::string> Events;
    TWeak<TUdpSetupForm> Dialog;
};

class SetupDialogTest : public ::testing::Test {
protected:
    // Device 0 has a port, filters and options of its own, so a setup that
    // loses any of them shows.
    void SetUp() override {
        ASSERT_TRUE(vxsim::in_test_network()) << vxsim::kNotInTestNetwork;
        vxsim::DeviceConfig c;
        c.name = "Boiler room";
        c.http_port = 8080;
        c.filter_ip = "10.200.0.0";
        c.filter_mask = "255.255.0.0";
        c.options = vxsim::kOptDhcpSupport | vxsim::kOptNvt | vxsim::kOptTea;
        Sim.add_device(c);
        Sim.add_device();
        std::string err;
        ASSERT_TRUE(Sim.start(&err)) << err;
        Host.Search();
        Mac = Sim.device(0).mac_text();
        Index = Host.IndexOf(Mac);
        ASSERT_GE(Index, 0);
        Sim.clear_logs();
    }
    void TearDown() override {
        Settle();
        EXPECT_FALSE(Host.Dialog) << "the dialog frees itself";
        EXPECT_EQ(UdpSetupForm, nullptr);
        EXPECT_EQ(WaitingForm, nullptr);
    }
    // Setup packets that reached any device.
    int Setups() const { return Sim.device(0).setups + Sim.device(1).setups; }

    wiztest::Watchdog Dog{30000};
    vxsim::Simulator Sim;
    THost Host;
    std::string Mac;
    int Index = -1;
};

TEST_F(SetupDialogTest, ApplySendsTheChangedAddressWithTheRestAsFound) {
    Host.RunDialog(Index, [](TUdpSetupForm *f) {
        EXPECT_EQ(f->PortEdit->GetText(), "8080");
        f->IPEdit->SetText("10.200.1.77");
        f->TCPSetupCheckBox->SetChecked(true);
        f->ApplyBitBtnWithColor->Click();
    });
    EXPECT_EQ(Host.Events, std::vector<std::string>({"setup started", "setup done"}));
    vxsim::DeviceState st = Sim.device(0);
    ASSERT_EQ(st.setups, 1);
    EXPECT_EQ(st.config.ip, "10.200.1.77");
    EXPECT_EQ(st.config.http_port, 8080);
    EXPECT_EQ(st.config.mask, "255.255.0.0");
    EXPECT_EQ(st.config.gateway, "10.200.0.254");
    EXPECT_EQ(st.config.filter_ip, "10.200.0.0");
    EXPECT_EQ(st.config.filter_mask, "255.255.0.0");
    EXPECT_EQ(st.config.options & (vxsim::kOptNvt | vxsim::kOptTea | vxsim::kOptDhcp),
              vxsim::kOptNvt | vxsim::kOptTea);
    EXPECT_NE(st.config.options & vxsim::kOptTcpSetup, 0);
    EXPECT_EQ(st.config.name, "Boiler room");
    EXPECT_EQ(Sim.device(1).setups, 0);
}

// Blanks around the port's digits are allowed; the name reaches the
// device cut to 99 characters.
TEST_F(SetupDialogTest, PortWithBlanksAroundItAndALongNameIsCut) {
    std::string name(150, 'n');
    for (size_t i = 0; i < name.size(); ++i) name[i] = (char)('a' + i % 26);
    Host.RunDialog(Index, [&](TUdpSetupForm *f) {
        f->PortEdit->SetText(" 8081 ");
        f->NameEdit->SetText(name);
        f->ApplyBitBtnWithColor->Click();
    });
    vxsim::DeviceState st = Sim.device(0);
    ASSERT_EQ(st.setups, 1);
    EXPECT_EQ(st.config.http_port, 8081);
    EXPECT_EQ(st.config.name, name.substr(0, 99));
    EXPECT_EQ(st.config.ip, "10.200.1.1");
}

// Refused: a message names the field and what it expects, the field gets
// the focus with its text selected; nothing is sent, no box opens and the
// dialog stays open for another try. A stale index refuses silently.
TEST_F(SetupDialogTest, ApplyRefusesEachFieldSayingWhy) {
    const std::string port = "HTTP Port: enter a number from 0 to 65535";
    const std::string dotted = ": enter four numbers from 0 to 255 separated by dots";
    const struct {
        const char *Field;
        const char *Text;
        std::string Message; // empty: none
    } cases[] = {
        {"PortEdit", "65536", port},
        {"PortEdit", "-1", port},
        {"PortEdit", "+80", port},
        {"PortEdit", "99999999999999999999999", port},
        {"PortEdit", "web", port},
        {"PortEdit", "0x50", port},
        {"PortEdit", "$50", port},
        {"PortEdit", "8 0", port},
        {"PortEdit", "", port},
        {"IPEdit", "10.200.1.300", "IP address" + dotted},
        {"IPEdit", "device.local", "IP address" + dotted},
        {"IPEdit", "", "IP address" + dotted},
        {"MaskEdit", "255.255.0", "Network mask" + dotted},
        {"GatewayEdit", "10.200.0.254 ", "Gateway" + dotted},
        {"DeviceIndex", "99", ""},
    };
    int result = Host.RunDialog(Index, [&](TUdpSetupForm *f) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.Field) + " \"" + c.Text + "\"");
            f->IPEdit->SetText("10.200.1.78");
            f->PortEdit->SetText("80");
            f->MaskEdit->SetText("255.255.255.0");
            f->GatewayEdit->SetText("10.200.0.1");
            f->DeviceIndex = Index;
            f->NameEdit->SetFocus();
            TEdit *field = static_cast<TEdit *>(f->FindComponent(c.Field));
            if (field == nullptr)
                f->DeviceIndex = std::stoi(c.Text);
            else
                field->SetText(c.Text);
            testing::internal::CaptureStdout();
            f->ApplyBitBtnWithColor->Click();
            std::string said = testing::internal::GetCapturedStdout();
            EXPECT_EQ(said, c.Message.empty() ? "" : "message: " + c.Message + "\n");
            if (field != nullptr) {
                EXPECT_EQ(f->GetActiveControl(), field);
                EXPECT_EQ(field->GetSelStart(), 0);
                EXPECT_EQ(field->GetSelText(), c.Text);
            }
            EXPECT_EQ(Host.Udps.GetStatus(), TUdps::StatusReady) << "no setup started";
            EXPECT_EQ(UdpSetupForm, f);
            EXPECT_TRUE(f->GetVisible());
            EXPECT_EQ(f->GetModalResult(), mrNone);
        }
        f->CancelBitBtnWithColor->Click();
    });
    EXPECT_EQ(result, mrCancel);
    EXPECT_TRUE(Host.Events.empty());
    EXPECT_EQ(Setups(), 0);
}

TEST_F(SetupDialogTest, CancelEscAndTheCloseBoxSendNothingAndFreeTheDialog) {
    const struct {
        const char *Way;
        std::function<void(TUdpSetupForm *)> Act;
    } cases[] = {
        {"Cancel", [](TUdpSetupForm *f) { f->CancelBitBtnWithColor->Click(); }},
        {"Esc", [](TUdpSetupForm *f) { f->IPEdit->InputKey(VK_ESCAPE, 27, TShiftState()); }},
        {"close box", [](TUdpSetupForm *f) { f->Close(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Way);
        int result = Host.RunDialog(Index, [&](TUdpSetupForm *f) {
            f->IPEdit->SetText("10.200.1.79");
            c.Act(f);
        });
        EXPECT_EQ(result, mrCancel);
        Settle();
        EXPECT_FALSE(Host.Dialog);
        EXPECT_EQ(UdpSetupForm, nullptr);
    }
    EXPECT_TRUE(Host.Events.empty());
    EXPECT_EQ(Setups(), 0);
    EXPECT_EQ(Sim.device(0).config.ip, "10.200.1.1");
}

} // namespace

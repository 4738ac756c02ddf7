// The setup dialog as a keyboard finds it: it opens with the name field
// focused and its text selected, so typing replaces it without a click,
// and Tab selects the next field's text.
#include <gtest/gtest.h>

#include "Udpsetupf.h"
#include "support/wizard_loop.h"
#include "vcl_script.h"

namespace {

TEST(UdpSetupFocus, OpensWithTheNameSelectedAndTakesTypingWithoutAClick) {
    TUdpSetupForm *f = new TUdpSetupForm(Application);
    UdpSetupForm = f;
    f->NameEdit->SetText("Sensor A");
    f->IPEdit->SetText("10.0.0.5");
    f->PortEdit->SetText("80");
    setenv("VX_UI_TIMEOUT", "3000", 1);
    vxvcl::ScriptLoad("wait UdpSetupForm\n"
                      "expect UdpSetupForm.ActiveControl NameEdit\n"
                      "expect NameEdit.SelText \"Sensor A\"\n"
                      "type UdpSetupForm Küche\n"
                      "key UdpSetupForm VK_TAB\n"
                      "expect UdpSetupForm.ActiveControl IPEdit\n"
                      "expect IPEdit.SelLength 8\n"
                      "type UdpSetupForm 10.0.0.77\n"
                      "key UdpSetupForm VK_TAB\n"
                      "key UdpSetupForm VK_END\n"
                      "type UdpSetupForm 80\n"
                      "print NameEdit.Text\n"
                      "print IPEdit.Text\n"
                      "print PortEdit.Text\n"
                      "key UdpSetupForm VK_ESCAPE\n",
                      "setup");
    wiztest::Watchdog dog;
    testing::internal::CaptureStdout();
    EXPECT_EQ(f->ShowModal(), mrCancel);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "NameEdit.Text=Küche\nIPEdit.Text=10.0.0.77\nPortEdit.Text=8080\n");
    EXPECT_FALSE(vxvcl::ScriptFailed());
    // It freed itself as it closed.
    EXPECT_EQ(UdpSetupForm, nullptr);
    vxvcl::ScriptReset();
}

} // namespace

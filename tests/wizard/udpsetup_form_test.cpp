// The setup dialog as its definition builds it, and the pictures the forms
// show: embedded, decodable and of the size their pages are laid out for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Udpsetupf.h"
#include "support/wizard_loop.h"
#include "win/win_module.h"

namespace {

// Checks the dialog without showing it: the object is built, its properties are read, and it is
// deleted by hand, since no modal run is there to free it.
TEST(UdpSetupForm, DialogHasItsBackgroundTabOrderAndButtons) {
    TUdpSetupForm *f = new TUdpSetupForm(Application);
    EXPECT_EQ(f->GetCaption(), "UDP Setup");
    EXPECT_EQ(f->GetWidth(), 265);
    EXPECT_EQ(f->GetHeight(), 325);
    ASSERT_NE(f->Brush->GetBitmap(), nullptr) << "the background is a pattern brush";
    // A pattern brush repeats its bitmap, so only equal sizes make the picture cover the client
    // area exactly once, with neither a second copy nor a cut edge.
    EXPECT_EQ(f->Brush->GetBitmap()->GetWidth(), f->GetClientWidth());
    EXPECT_EQ(f->Brush->GetBitmap()->GetHeight(), f->GetClientHeight());
    std::vector<std::string> order;
    for (TWinControl *c : f->TabList()) order.push_back(c->GetName());
    EXPECT_EQ(order, std::vector<std::string>({"NameEdit", "IPEdit", "PortEdit", "MaskEdit",
                                               "GatewayEdit", "TCPSetupCheckBox",
                                               "CancelBitBtnWithColor", "ApplyBitBtnWithColor"}));
    // The Cancel property makes the button answer Esc, and its modal result then ends the run with
    // mrCancel.
    EXPECT_TRUE(f->CancelBitBtnWithColor->GetCancel());
    EXPECT_EQ(f->CancelBitBtnWithColor->GetModalResult(), mrCancel);
    EXPECT_EQ(f->ApplyBitBtnWithColor->GetModalResult(), mrNone) << "Apply does not close";
    EXPECT_FALSE(f->ApplyBitBtnWithColor->Glyph->Empty());
    EXPECT_EQ(ColorToText(f->TCPSetupCheckBox->GetColor()), "84B2D6");
    // Set by hand so that the destructor has a pointer to clear; without this the last check could
    // pass on a global that was null all along.
    UdpSetupForm = f;
    delete f;
    EXPECT_EQ(UdpSetupForm, nullptr) << "cleared by the destructor";
}

// Decodes each picture from the module's resources by name, so a row fails on a wrong size as well
// as on data that is not a JPEG. A picture whose size changes needs its row changed too.
TEST(WizardPictures, EachIsAJpegOfItsSize) {
    const struct {
        const char *Name;
        int Width, Height;
    } pictures[] = {
        {"WELCOME", 567, 341},     {"BACKGROUND", 567, 341}, {"BACKGROUND1", 257, 298},
        {"VELMORA", 90, 80},       {"KORVANE", 90, 80},      {"GLYPH_NEXT", 16, 16},
        {"GLYPH_CANCEL0", 16, 16}, {"GLYPH_CANCEL", 16, 16}, {"GLYPH_BACK", 16, 16},
        {"GLYPH_FINISH", 16, 16},  {"GLYPH_APPLY", 16, 16},  {"GLYPH_SEARCH", 16, 16},
        {"GLYPH_ADD", 16, 16},     {"GLYPH_WEB", 16, 16},    {"GLYPH_RELOAD", 16, 16},
    };
    for (const auto &p : pictures) {
        SCOPED_TRACE(p.Name);
        TResourceStream stream(VX_THIS_MODULE(), p.Name, "JPG");
        TJPEGImage jpeg;
        jpeg.LoadFromStream(&stream);
        EXPECT_EQ(jpeg.GetWidth(), p.Width);
        EXPECT_EQ(jpeg.GetHeight(), p.Height);
    }
}

} // namespace

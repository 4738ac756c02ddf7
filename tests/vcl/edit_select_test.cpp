// An edit's selection: selected all, it shows highlighted while the edit
// has the focus, the next typed key replaces it, a new text drops it, and
// the script reads it.
#include <gtest/gtest.h>

#include "support/vcl_fixture.h"

namespace {

TEST(EditSelection, SelectAllThenTypingReplacesTheText) {
    TForm form(nullptr);
    // First in tab order, so the form opens with the focus there.
    TBitBtnWithColor *button = new TBitBtnWithColor(&form);
    button->SetParent(&form);
    TEdit *edit = new TEdit(&form);
    edit->SetName("PortEdit");
    edit->SetParent(&form);
    edit->SetText("65616");
    form.Show();
    EXPECT_EQ(edit->GetSelLength(), 0);

    edit->SelectAll();
    String v;
    const struct {
        const char *Prop, *Value;
    } props[] = {{"SelStart", "0"}, {"SelLength", "5"}, {"SelText", "65616"}};
    for (const auto &p : props) {
        ASSERT_TRUE(edit->GetPropText(p.Prop, v)) << p.Prop;
        EXPECT_EQ(v, p.Value) << p.Prop;
    }

    // Drawn highlighted only while focused.
    edit->PaintTo(nullptr, TPoint(0, 0));
    auto highlighted = [&] {
        for (const TCanvasOp &op : edit->Canvas->GetOps())
            if (op.Op == TCanvasOp::TextOut && op.Text == "65616")
                return op.FontColor == ColorToRGB(clHighlightText);
        return false;
    };
    EXPECT_FALSE(highlighted());
    edit->SetFocus();
    edit->PaintTo(nullptr, TPoint(0, 0));
    EXPECT_TRUE(highlighted());

    edit->InputKey('8', '8', TShiftState());
    edit->InputKey('0', '0', TShiftState());
    EXPECT_EQ(edit->GetText(), "80");
    EXPECT_EQ(edit->GetSelLength(), 0);

    // Backspace drops a selection whole; a new text drops the selection.
    edit->SelectAll();
    edit->InputKey(VK_BACK, '\b', TShiftState());
    EXPECT_EQ(edit->GetText(), "");
    edit->SetText("web");
    edit->SelectAll();
    edit->SetText("site");
    EXPECT_EQ(edit->GetSelLength(), 0);
    EXPECT_EQ(edit->GetSelStart(), 0) << "the caret at the start, as the platform puts it";
    edit->InputKey(VK_END, String(), TShiftState());
    edit->InputKey('s', 's', TShiftState());
    EXPECT_EQ(edit->GetText(), "sites");
}

} // namespace

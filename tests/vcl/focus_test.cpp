// The focus: which control a form gives it as it opens, and the mark the
// focused control shows.
#include <gtest/gtest.h>

#include "support/vcl_fixture.h"

namespace {

struct Opening {
    const char *Name;
    const char *Controls; // the objects of the form, between its header and end
    const char *Focused;  // the ActiveControl as the script reads it
};

class FormOpening : public testing::TestWithParam<Opening> {};

TEST_P(FormOpening, FocusesActiveControlElseTheFirstInTabOrder) {
    const Opening &c = GetParam();
    TForm *f = new TForm(Application);
    f->ReadFormText(std::string("form Opening TForm\n") + c.Controls + "end\n", "opening.vxf");
    LoadScript("print Opening.ActiveControl\nclose\n");
    testing::internal::CaptureStdout();
    f->ShowModal();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              std::string("Opening.ActiveControl=") + c.Focused + "\n");
    EXPECT_FALSE(vxvcl::ScriptFailed());
    delete f;
}

INSTANTIATE_TEST_SUITE_P(
    Focus, FormOpening,
    testing::Values(
        Opening{"first_in_tab_order",
                "object Hint TLabel\nend\nobject A TEdit\nTabOrder 1\nend\nobject B TEdit\n"
                "TabOrder 0\nend\n",
                "B"},
        Opening{"skips_the_disabled_and_hidden",
                "object A TEdit\nEnabled 0\nend\nobject B TBitBtnWithColor\nVisible 0\nend\n"
                "object C TCheckBox\nend\n",
                "C"},
        Opening{"skips_what_is_no_tab_stop",
                "object A TEdit\nTabStop 0\nend\nobject B TEdit\nend\n", "B"},
        Opening{"the_active_control_named",
                "ActiveControl B\nobject A TEdit\nend\nobject B TEdit\nend\n", "B"},
        Opening{"an_active_control_that_cannot_focus",
                "ActiveControl B\nobject A TEdit\nend\nobject B TEdit\nEnabled 0\nend\n", "A"},
        Opening{"nothing_to_focus", "object Hint TLabel\nend\n", ""}),
    [](const testing::TestParamInfo<Opening> &i) { return std::string(i.param.Name); });

// OnShow's choice stands; each opening focuses (and selects) again.
TEST(Focus, OnShowChoosesAndEveryOpeningSelectsAgain) {
    TForm *f = new TForm(Application);
    f->ReadFormText("form Again TForm\nobject A TEdit\nText first\nend\n"
                    "object B TEdit\nText second\nend\nend\n",
                    "again.vxf");
    TEdit *b = dynamic_cast<TEdit *>(f->FindComponent("B"));
    f->OnShow = [b](TObject *) { b->SetFocus(); };
    for (int run = 0; run < 2; run++) {
        LoadScript("expect Again.ActiveControl B\nexpect B.SelLength 6\nkey B VK_END\nclose\n");
        f->ShowModal();
        EXPECT_FALSE(vxvcl::ScriptFailed()) << run;
        EXPECT_EQ(b->GetSelLength(), 0);
    }
    delete f;
}

const char *Marks = R"(
form Marks TForm
  ClientWidth 300
  ClientHeight 200
  object Button TBitBtnWithColor
    Bounds 8 8 90 25
    Caption "&Next"
  end
  object Check TCheckBox
    Bounds 8 40 100 17
    Caption "TCP Setup"
  end
  object Edit TEdit
    Bounds 8 64 120 21
  end
  object Grid TStringGrid
    Bounds 8 90 280 100
    ColCount 3
    FixedCols 0
    RowCount 4
    DefaultRowHeight 18
    Options goFixedVertLine goFixedHorzLine goRowSelect
  end
end
)";

// The operations of a control's paint that mark the focus.
std::vector<TCanvasOp> FocusMarks(TControl *c) {
    c->Repaint();
    std::vector<TCanvasOp> out;
    for (const TCanvasOp &op : c->Canvas->GetOps()) {
        bool caret = op.Op == TCanvasOp::Line && op.From.x == op.To.x && op.Pen == clBlack &&
                     dynamic_cast<TEdit *>(c) != nullptr;
        if (op.Op == TCanvasOp::FocusRect || caret) out.push_back(op);
    }
    return out;
}

TEST(Focus, TheFocusedControlShowsAMarkAndOnlyIt) {
    TForm *f = new TForm(Application);
    f->ReadFormText(Marks, "marks.vxf");
    f->Show();
    TWinControl *button = dynamic_cast<TWinControl *>(f->FindComponent("Button"));
    TWinControl *check = dynamic_cast<TWinControl *>(f->FindComponent("Check"));
    TWinControl *edit = dynamic_cast<TWinControl *>(f->FindComponent("Edit"));
    TStringGrid *grid = dynamic_cast<TStringGrid *>(f->FindComponent("Grid"));
    grid->SetRow(2);
    for (TWinControl *focused : {button, check, edit, (TWinControl *)grid}) {
        focused->SetFocus();
        for (TWinControl *c : {button, check, edit, (TWinControl *)grid}) {
            SCOPED_TRACE(focused->GetName() + " focused, " + c->GetName() + " painted");
            EXPECT_EQ(FocusMarks(c).empty(), c != focused);
        }
    }
    // The grid marks its current row, as wide as its cells.
    std::vector<TCanvasOp> mark = FocusMarks(grid);
    ASSERT_EQ(mark.size(), 1u);
    TRect row = grid->CellRect(0, 2);
    row.Right = grid->CellRect(2, 2).Right;
    EXPECT_EQ(mark[0].Rect, row);
    button->SetFocus();
    mark = FocusMarks(button);
    ASSERT_EQ(mark.size(), 1u);
    EXPECT_EQ(mark[0].Rect, TRect(3, 3, 87, 22)) << "inside the button's frame";
    delete f;
}

} // namespace

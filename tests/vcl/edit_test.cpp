// The edit as a person's hands use it: keys with their modifiers, the
// mouse, the clipboard and UTF-8 text, played through the UI script (so
// the same cases run with windows too), and what a paint shows of it.
#include <gtest/gtest.h>

#include "support/vcl_fixture.h"
#include "vcl_clipboard.h"
#include "vcl_text.h"

namespace {

const char *Edits = R"(
form EditForm TForm
  Caption "Edits"
  BorderStyle bsDialog
  Position poScreenCenter
  ClientWidth 300
  ClientHeight 130
  Color #BEC2CE
  Font.Name "MS Sans Serif"
  Font.Height -11
  object E TEdit
    Bounds 8 8 130 21
  end
  object F TEdit
    Bounds 8 36 130 21
  end
  object Short TEdit
    Bounds 8 64 130 21
    MaxLength 5
  end
  object Fixed TEdit
    Bounds 150 8 130 21
    ReadOnly 1
    Text "fixed text"
  end
  object Plain TEdit
    Bounds 150 36 130 21
    AutoSelect 0
    Text "no select"
  end
  object Ok TBitBtnWithColor
    Bounds 200 96 90 25
    Caption OK
    ModalResult 1
  end
end
)";

struct EditCase {
    const char *Name;
    const char *Text; // E's text, set by the script's first step
    const char *Steps;
    const char *Show;     // the edit whose state is read
    const char *Expected; // Text|SelStart|SelLength|SelText
};

// "{N}": the x of the middle of character N of E's text, in E's pixels.
std::string Expand(const std::string &steps, const std::string &text, TEdit *e) {
    auto prefix = [&](int chars) {
        size_t i = 0;
        for (int k = 0; k < chars && i < text.size(); k++) {
            i++;
            while (i < text.size() && ((unsigned char)text[i] & 0xC0) == 0x80) i++;
        }
        return vxvcl::MeasureText(text.substr(0, i), *e->Font);
    };
    std::string out;
    for (size_t i = 0; i < steps.size(); i++) {
        size_t close = steps.find('}', i);
        if (steps[i] != '{' || close == std::string::npos) {
            out += steps[i];
            continue;
        }
        int n = std::stoi(steps.substr(i + 1, close - i - 1));
        out += std::to_string(4 + (prefix(n) + prefix(n + 1)) / 2);
        i = close;
    }
    return out;
}

std::string Play(const EditCase &c) {
    TForm *f = new TForm(Application);
    f->ReadFormText(Edits, "edits.vxf");
    TEdit *e = dynamic_cast<TEdit *>(f->FindComponent("E"));
    std::string show = c.Show;
    std::string script = "wait EditForm\n";
    if (*c.Text) script += "set E \"" + std::string(c.Text) + "\"\n";
    script += Expand(c.Steps, c.Text, e) + "\n";
    for (const char *p : {"Text", "SelStart", "SelLength", "SelText"})
        script += "print " + show + "." + p + "\n";
    script += "click Ok\n";
    LoadScript(script, 3000);
    testing::internal::CaptureStdout();
    f->ShowModal();
    std::string out = testing::internal::GetCapturedStdout();
    delete f;
    // "E.Text=abc\nE.SelStart=1..." as "abc|1|...".
    std::string joined;
    size_t at = 0;
    for (int i = 0; i < 4; i++) {
        size_t eq = out.find('=', at), nl = out.find('\n', at);
        if (eq == std::string::npos || nl == std::string::npos) return "output: " + out;
        joined += (i ? "|" : "") + out.substr(eq + 1, nl - eq - 1);
        at = nl + 1;
    }
    return joined;
}

class EditKeys : public testing::TestWithParam<EditCase> {};

TEST_P(EditKeys, LeaveTheTextAndSelectionAUserExpects) {
    const EditCase &c = GetParam();
    vxvcl::ClipboardSetText("");
    EXPECT_EQ(Play(c), c.Expected);
    EXPECT_FALSE(vxvcl::ScriptFailed());
}

INSTANTIATE_TEST_SUITE_P(
    Edit, EditKeys,
    testing::Values(
        // The caret and what typing does at it.
        EditCase{"typing_at_the_end", "hello", "key E VK_END\ntype E \" w\"", "E", "hello w|7|0|"},
        EditCase{"set_puts_the_caret_at_the_start", "world", "type E \"hello \"", "E",
                 "hello world|6|0|"},
        EditCase{"left_and_right_move_it", "abc",
                 "key E VK_END\nkey E VK_LEFT\nkey E VK_LEFT\ntype E X", "E", "aXbc|2|0|"},
        EditCase{"backspace_at_the_caret", "abcd", "key E VK_END\nkey E VK_LEFT\nkey E VK_BACK",
                 "E", "abd|2|0|"},
        EditCase{"delete_at_the_caret", "abcd", "key E VK_HOME\nkey E VK_RIGHT\nkey E VK_DELETE",
                 "E", "acd|1|0|"},
        EditCase{"backspace_and_delete_at_the_ends", "ab",
                 "key E VK_HOME\nkey E VK_BACK\nkey E VK_END\nkey E VK_DELETE", "E", "ab|2|0|"},
        // Selections by keys.
        EditCase{"shift_left_selects", "hello",
                 "key E VK_END\nkey E VK_LEFT shift\nkey E VK_LEFT shift", "E", "hello|3|2|lo"},
        EditCase{"shift_home_selects_to_the_start", "hello", "key E VK_END\nkey E VK_HOME shift",
                 "E", "hello|0|5|hello"},
        EditCase{"shift_end_from_the_middle", "hello",
                 "key E VK_RIGHT\nkey E VK_RIGHT\nkey E VK_END shift", "E", "hello|2|3|llo"},
        EditCase{"shift_back_over_the_anchor", "hello",
                 "key E VK_RIGHT\nkey E VK_RIGHT\nkey E VK_RIGHT shift\nkey E VK_LEFT shift\n"
                 "key E VK_LEFT shift",
                 "E", "hello|1|1|e"},
        EditCase{"an_arrow_ends_the_selection_at_the_caret", "hello",
                 "key E 65 ctrl\nkey E VK_LEFT", "E", "hello|4|0|"},
        EditCase{"typing_replaces_the_selection", "hello",
                 "key E VK_END\nkey E VK_LEFT shift\nkey E VK_LEFT shift\nkey E VK_LEFT "
                 "shift\ntype E p",
                 "E", "hep|3|0|"},
        EditCase{"backspace_deletes_the_selection", "hello", "key E VK_END shift\nkey E VK_BACK",
                 "E", "|0|0|"},
        EditCase{"ctrl_a_selects_all", "hello", "key E 65 ctrl", "E", "hello|0|5|hello"},
        EditCase{"ctrl_a_then_typing", "hello", "key E 65 ctrl\ntype E x", "E", "x|1|0|"},
        // Words: what lies between blanks.
        EditCase{"ctrl_right_steps_by_words", "one two three",
                 "key E VK_RIGHT ctrl\nkey E VK_RIGHT ctrl", "E", "one two three|8|0|"},
        EditCase{"ctrl_shift_left_selects_a_word", "one two three",
                 "key E VK_END\nkey E VK_LEFT ctrl shift", "E", "one two three|8|5|three"},
        EditCase{"delete_the_selected_word", "hello world",
                 "key E VK_END\nkey E VK_LEFT ctrl shift\nkey E VK_DELETE", "E", "hello |6|0|"},
        // UTF-8: typed, stepped over and deleted whole.
        EditCase{"utf8_typed_whole", "", "type E Küche", "E", "Küche|5|0|"},
        EditCase{"utf8_selected_whole", "Küche", "key E VK_RIGHT\nkey E VK_RIGHT shift", "E",
                 "Küche|1|1|ü"},
        EditCase{"utf8_backspace", "Küche", "key E VK_RIGHT\nkey E VK_RIGHT\nkey E VK_BACK", "E",
                 "Kche|1|0|"},
        EditCase{"utf8_delete", "Küche", "key E VK_RIGHT\nkey E VK_DELETE", "E", "Kche|1|0|"},
        EditCase{"utf8_three_and_four_bytes", "", "type E \"€ 😀!\"\nkey E VK_LEFT\nkey E VK_BACK",
                 "E", "€ !|2|0|"},
        // MaxLength in characters: keys and paste never go beyond it.
        EditCase{"max_length_stops_typing", "", "type Short 12345ü7", "Short", "12345|5|0|"},
        EditCase{"max_length_lets_a_selection_be_replaced", "",
                 "type Short 12345\nkey Short 65 ctrl\ntype Short 9", "Short", "9|1|0|"},
        EditCase{"max_length_cuts_a_paste", "abcdefgh",
                 "key E 65 ctrl\nkey E 67 ctrl\nkey Short 86 ctrl", "Short", "abcde|5|0|"},
        // The clipboard.
        EditCase{"copy_and_paste", "hello world", "key E 65 ctrl\nkey E 67 ctrl\nkey F 86 ctrl",
                 "F", "hello world|11|0|"},
        EditCase{"cut", "hello world", "key E VK_END\nkey E VK_LEFT ctrl shift\nkey E 88 ctrl", "E",
                 "hello |6|0|"},
        EditCase{"cut_then_paste_elsewhere", "hello world",
                 "key E VK_END\nkey E VK_LEFT ctrl shift\nkey E 88 ctrl\nset F \"say \"\n"
                 "key F VK_END\nkey F 86 ctrl",
                 "F", "say world|9|0|"},
        EditCase{"insert_and_delete_keys", "abc",
                 "key E 65 ctrl\nkey E VK_INSERT ctrl\nkey E VK_DELETE shift\nkey E VK_INSERT "
                 "shift\nkey E VK_INSERT shift",
                 "E", "abcabc|6|0|"},
        // Read-only: the text stays; the caret, selecting and copying work.
        EditCase{"read_only_keeps_its_text", "",
                 "key Fixed VK_BACK\ntype Fixed x\nkey Fixed 88 ctrl\nkey Fixed VK_DELETE\n"
                 "key Fixed 86 ctrl",
                 "Fixed", "fixed text|0|10|fixed text"},
        EditCase{"read_only_selects_and_copies", "",
                 "key Fixed VK_END\nkey Fixed VK_LEFT ctrl shift\nkey Fixed 67 ctrl\nkey E 86 ctrl",
                 "E", "text|4|0|"},
        // Focus: Tab selects all (AutoSelect), a click places the caret.
        EditCase{"tab_selects_all", "", "set F abc\nkey E VK_TAB", "F", "abc|0|3|abc"},
        EditCase{"without_auto_select_tab_keeps_the_caret", "", "key Fixed VK_TAB", "Plain",
                 "no select|0|0|"},
        EditCase{"a_click_places_the_caret", "hello world", "mouse E {3} 10 left", "E",
                 "hello world|3|0|"},
        EditCase{"a_click_into_an_unfocused_edit_selects_nothing", "hello",
                 "key E VK_TAB\nmouse E {2} 10 left", "E", "hello|2|0|"},
        EditCase{"a_click_after_the_text", "abc", "mouse E 120 10 left", "E", "abc|3|0|"},
        EditCase{"a_double_click_selects_a_word", "one two three", "mouse E {5} 10 double", "E",
                 "one two three|4|3|two"},
        EditCase{"a_double_click_on_an_address", "10.0.0.9:80 up", "mouse E {3} 10 double", "E",
                 "10.0.0.9:80 up|0|11|10.0.0.9:80"},
        // Keys named to the form go to its focused control.
        EditCase{"typing_to_the_form", "", "key E VK_TAB\ntype EditForm xyz", "F", "xyz|3|0|"},
        EditCase{"keys_to_the_form", "", "set F abc\nkey E VK_TAB\nkey EditForm VK_LEFT shift", "F",
                 "abc|0|2|ab"}),
    [](const testing::TestParamInfo<EditCase> &i) { return std::string(i.param.Name); });

// A form opens with its edit focused and the text selected; a script's
// typing (or a person's) replaces it without a click.
TEST(Edit, AFormOpensWithItsFirstEditFocusedAndSelected) {
    TForm *f = new TForm(Application);
    f->ReadFormText(Edits, "edits.vxf");
    dynamic_cast<TEdit *>(f->FindComponent("E"))->SetText("old name");
    LoadScript("expect EditForm.ActiveControl E\nexpect E.SelLength 8\ntype EditForm \"new\"\n"
               "print E.Text\nclick Ok\n");
    testing::internal::CaptureStdout();
    EXPECT_EQ(f->ShowModal(), mrOk);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "E.Text=new\n");
    EXPECT_FALSE(vxvcl::ScriptFailed());
    delete f;
}

struct TEditForm : public TForm {
    explicit TEditForm(TComponent *owner) : TForm(owner) {
        ReadFormText(Edits, "edits.vxf");
        E = dynamic_cast<TEdit *>(FindComponent("E"));
        Show();
    }
    TEdit *E;
    // x of the boundary before character n of the text.
    int X(int n) { return 4 + vxvcl::MeasureText(E->GetText().substr(0, (size_t)n), *E->Font); }
};

TEST(Edit, ADragSelectsAndShiftWithAPressExtends) {
    TEditForm *f = new TEditForm(Application);
    TEdit *e = f->E;
    e->SetText("drag over me");
    e->InputMouseDown(mbLeft, TShiftState(), f->X(2), 10, false);
    e->InputMouseMove(TShiftState() << ssLeft, f->X(7), 10);
    EXPECT_EQ(e->GetSelStart(), 2);
    EXPECT_EQ(e->GetSelLength(), 5);
    // Back over the press: the selection turns round it.
    e->InputMouseMove(TShiftState() << ssLeft, 0, 10);
    e->InputMouseUp(mbLeft, TShiftState(), 0, 10);
    EXPECT_EQ(e->GetSelStart(), 0);
    EXPECT_EQ(e->GetSelLength(), 2);
    EXPECT_EQ(e->GetCaretPos(), 0);
    // Moving without the button changes nothing any more.
    e->InputMouseMove(TShiftState(), f->X(9), 10);
    EXPECT_EQ(e->GetSelLength(), 2);
    e->InputMouseDown(mbLeft, TShiftState() << ssShift, f->X(4), 10, false);
    e->InputMouseUp(mbLeft, TShiftState(), f->X(4), 10);
    EXPECT_EQ(e->GetSelStart(), 2); // from the anchor
    EXPECT_EQ(e->GetSelLength(), 2);
    delete f;
}

// Each byte of a character goes through OnKeyPress; a handler that clears
// one refuses the whole character.
TEST(Edit, KeyPressSeesEveryByteAndMayRefuseACharacter) {
    TEditForm *f = new TEditForm(Application);
    std::vector<int> seen;
    f->E->OnKeyPress = [&](TObject *, char &k) {
        seen.push_back((unsigned char)k);
        if ((unsigned char)k >= 0x80) k = 0; // ASCII only
    };
    f->E->SetFocus();
    f->E->InputKey('K', "K", TShiftState());
    f->E->InputKey(0, "ü", TShiftState());
    f->E->InputKey('C', "c", TShiftState());
    EXPECT_EQ(f->E->GetText(), "Kc");
    EXPECT_EQ(seen, (std::vector<int>{'K', 0xC3, 0xBC, 'c'}));
    delete f;
}

// What a paint shows: the caret inside the field however long the text,
// the text cut at the margins, the selection only while focused.
TEST(Edit, ALongTextScrollsToKeepTheCaretInView) {
    TEditForm *f = new TEditForm(Application);
    TEdit *e = f->E;
    e->SetFocus();
    e->SetText("a text much longer than the field is wide, by far");
    auto caret = [&]() {
        e->Repaint();
        int x = -1000;
        for (const TCanvasOp &op : e->Canvas->GetOps())
            if (op.Op == TCanvasOp::Line && op.From.x == op.To.x && op.From.y > 1 &&
                op.Pen == clBlack)
                x = op.From.x;
        return x;
    };
    auto textLeft = [&]() {
        for (const TCanvasOp &op : e->Canvas->GetOps())
            if (op.Op == TCanvasOp::TextOut) return op.Rect.Left;
        return -1000;
    };
    EXPECT_EQ(caret(), 4);
    EXPECT_EQ(textLeft(), 4);
    e->InputKey(VK_END, String(), TShiftState());
    int x = caret();
    EXPECT_GE(x, 4);
    EXPECT_LE(x, e->GetWidth() - 4);
    EXPECT_LT(textLeft(), 0) << "the start is scrolled away";
    // The text's ends are covered by the margins, then the frame.
    const auto &ops = e->Canvas->GetOps();
    size_t text = 0, margin = 0;
    for (size_t i = 0; i < ops.size(); i++) {
        if (ops[i].Op == TCanvasOp::TextOut) text = i;
        if (ops[i].Op == TCanvasOp::FillRect && ops[i].Rect == TRect(0, 0, 4, 21)) margin = i;
    }
    EXPECT_GT(margin, text);
    e->InputKey(0, "!", TShiftState());
    x = caret();
    EXPECT_LE(x, e->GetWidth() - 4);
    EXPECT_GE(x, e->GetWidth() - 6) << "typed at the right edge";
    e->InputKey(VK_HOME, String(), TShiftState());
    EXPECT_EQ(caret(), 4);
    EXPECT_EQ(textLeft(), 4);
    delete f;
}

TEST(Edit, TheSelectionShowsWhileFocused) {
    TEditForm *f = new TEditForm(Application);
    TEdit *e = f->E, *other = dynamic_cast<TEdit *>(f->FindComponent("F"));
    e->SetText("hello");
    e->SetFocus();
    e->SelectAll();
    auto highlight = [&]() {
        e->Repaint();
        for (const TCanvasOp &op : e->Canvas->GetOps())
            if (op.Op == TCanvasOp::FillRect && op.Brush == ColorToRGB(clHighlight)) return true;
        return false;
    };
    EXPECT_TRUE(highlight());
    bool white = false;
    for (const TCanvasOp &op : e->Canvas->GetOps())
        white = white || (op.Op == TCanvasOp::TextOut && op.Text == "hello" &&
                          op.FontColor == ColorToRGB(clHighlightText));
    EXPECT_TRUE(white);
    other->SetFocus();
    EXPECT_FALSE(highlight());
    EXPECT_EQ(e->GetSelLength(), 5) << "kept, only hidden";
    delete f;
}

// Measuring the parts of a selection must not change the ink they are
// drawn in: disabled, the text on both sides of it is grey.
TEST(Edit, ADisabledEditDrawsTheTextAroundItsSelectionGrey) {
    TEditForm *f = new TEditForm(Application);
    TEdit *e = f->E;
    e->SetText("before sel after");
    e->SetFocus();
    e->SetSelStart(7);
    e->SetSelLength(3);
    ASSERT_EQ(e->GetSelText(), "sel");
    e->SetEnabled(false);
    e->Repaint();
    std::vector<std::string> grey;
    for (const TCanvasOp &op : e->Canvas->GetOps())
        if (op.Op == TCanvasOp::TextOut && op.FontColor == ColorToRGB(clBtnShadow))
            grey.push_back(op.Text);
    EXPECT_EQ(grey, (std::vector<std::string>{"before ", " after"}));
    delete f;
}

} // namespace

// The UI script: steps across nested runs, waits, reading steps, and
// failures that end every run in time.
#include <gtest/gtest.h>

#include "support/vcl_fixture.h"
#include "vcl_loop.h"

namespace {

// Plays text scripts against forms shown modally and compares the modal result, the printed text,
// the error text and the time taken. Play builds the form, loads the script, runs ShowModal while
// both streams are captured, and returns it all as an Outcome. The modal loop takes the steps, so
// a click that opens a nested form leaves the rest of the script to the inner loop until that form
// closes. Script state belongs to the process and not to a form: ScriptFailed is asked after the
// form is deleted, and a failure also ends later runs.
const char *Outer = R"(
form ScriptForm TScriptForm
  Caption "Script form"
  BorderStyle bsSingle
  ClientWidth 300
  ClientHeight 200
  object NameEdit TEdit
    Bounds 8 8 150 21
  end
  object Check TCheckBox
    Bounds 8 40 100 17
    Caption "Option"
  end
  object Counter TLabel
    Left 8
    Top 70
    Caption "0"
  end
  object OpenButton TBitBtnWithColor
    Bounds 8 160 90 25
    Caption "&Open"
    OnClick OpenButtonClick
  end
  object OkButton TBitBtnWithColor
    Bounds 200 160 90 25
    Caption "OK"
    ModalResult 1
  end
  object Hidden TBitBtnWithColor
    Visible 0
  end
  object Tick TTimer
    Interval 20
    OnTimer TickTimer
  end
end
)";

const char *Inner = R"(
form Inner TForm
  BorderStyle bsDialog
  ClientWidth 100
  ClientHeight 60
  object InnerOk TBitBtnWithColor
    Caption "OK"
    ModalResult 1
  end
end
)";

struct TScriptForm : public TForm {
    explicit TScriptForm(TComponent *owner) : TForm(owner) {
        // Field and handlers are registered before the text is read, because reading looks up
        // OnClick and OnTimer by name and throws at a handler it does not know.
        VX_COMPONENT(Counter);
        VX_HANDLER(TScriptForm, OpenButtonClick);
        VX_HANDLER(TScriptForm, TickTimer);
        ReadFormText(Outer, "outer.vxf");
    }
    TLabel *Counter;
    int InnerResult = -1;
    // Returns only when the inner form has closed, so the outer click step stays open all that
    // time. InnerResult keeps its -1 when no nested run took place.
    void OpenButtonClick(TObject *) {
        TForm *inner = new TForm(this);
        inner->ReadFormText(Inner, "inner.vxf");
        InnerResult = inner->ShowModal();
        delete inner;
    }
    void TickTimer(TObject *) {
        Counter->SetCaption(IntToStr(StrToInt(Counter->GetCaption()) + 1));
    }
};

struct Outcome {
    int Result;
    std::string Out, Err;
    uint64_t Ms;
    int Inner;
};

// script nullptr: none at all.
Outcome Play(const char *script, int timeoutMs = 2000) {
    TScriptForm *f = new TScriptForm(Application);
    if (script != nullptr) {
        LoadScript(script, timeoutMs);
    } else {
        // LoadScript would set the timeout, but it is not called on this path, so the variable is
        // set here.
        setenv("VX_UI_TIMEOUT", std::to_string(timeoutMs).c_str(), 1);
        vxvcl::ScriptReset();
    }
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    uint64_t start = vxvcl::NowMs();
    Outcome r;
    r.Result = f->ShowModal();
    r.Ms = vxvcl::NowMs() - start;
    r.Out = testing::internal::GetCapturedStdout();
    r.Err = testing::internal::GetCapturedStderr();
    r.Inner = f->InnerResult;
    delete f;
    return r;
}

// The click on OpenButton blocks in the nested ShowModal, so the steps from "wait Inner" to "click
// InnerOk" run inside it; its ModalResult 1 ends only that run, and the outer one continues at
// "wait ScriptForm". Each print is labelled with the path as the step wrote it, hence both
// NameEdit.Text and ScriptForm.NameEdit.Text.
TEST(Script, StepsGoOnAcrossNestedRunsAndPrintWhatTheyRead) {
    VX_HEADLESS_ONLY();
    Outcome r = Play(R"(# a comment
wait ScriptForm
print ScriptForm.Caption
set NameEdit hello
key NameEdit VK_END
type NameEdit " w"
print NameEdit.Text
click Check
expect Check.Checked 1
click OpenButton
wait Inner
print ScriptForm.NameEdit.Text
print Inner.InnerOk.ModalResult
click InnerOk
wait ScriptForm
wait Counter.Caption 3
shot nowhere.png
click OkButton
)");
    EXPECT_EQ(r.Result, mrOk);
    EXPECT_EQ(r.Inner, mrOk);
    EXPECT_EQ(r.Out, "ScriptForm.Caption=Script form\n"
                     "NameEdit.Text=hello w\n"
                     "ScriptForm.NameEdit.Text=hello w\n"
                     "Inner.InnerOk.ModalResult=1\n");
    EXPECT_EQ(r.Err, "ui note: line 17: shot: headless, no picture\n");
    EXPECT_FALSE(vxvcl::ScriptFailed());
}

struct Failing {
    const char *Name;
    const char *Script;
    const char *Err; // what stderr starts with
    int Inner;       // result of the nested run (-1: none ran)
};

class ScriptFailures : public testing::TestWithParam<Failing> {};

TEST_P(ScriptFailures, EndEveryRunWithResult2InTime) {
    const Failing &c = GetParam();
    if (std::string(c.Name) == "script_ran_out" || std::string(c.Name) == "no_script")
        VX_HEADLESS_ONLY();
    Outcome r = Play(c.Script, 200);
    EXPECT_EQ(r.Result, 2);
    // In missing_inside_nested the failure unwinds both loops: the inner ShowModal returns 2 to
    // the click handler, which stores it, and then the outer one returns 2 as well.
    EXPECT_EQ(r.Inner, c.Inner);
    // Only the start is compared, since endings can vary: wait_never_true goes on with whatever
    // number the timer had reached by the timeout.
    EXPECT_EQ(r.Err.substr(0, strlen(c.Err)), c.Err) << r.Err;
    EXPECT_LT(r.Ms, 2000u);
    EXPECT_TRUE(vxvcl::ScriptFailed());
    // A later run of the process ends too instead of waiting for steps.
    TForm *later = new TForm(Application);
    EXPECT_EQ(later->ShowModal(), 2);
    delete later;
}

// Name becomes the test's suffix, where googletest takes only letters, digits and underscores. The
// test body also compares it with script_ran_out and no_script, so rename those in both places.
INSTANTIATE_TEST_SUITE_P(
    Script, ScriptFailures,
    testing::Values(
        Failing{"missing", "click Missing",
                "ui: line 1: click Missing: Missing does not exist after 200 ms", -1},
        Failing{"missing_inside_nested", "click OpenButton\nclick Nothing",
                "ui: line 2: click Nothing: Nothing does not exist", 2},
        Failing{"hidden", "click Hidden", "ui: line 1: click Hidden: Hidden is not visible", -1},
        Failing{"wait_never_true", "wait Counter.Caption never",
                "ui: line 1: wait Counter.Caption never: Counter.Caption is '", -1},
        Failing{"expect_wrong", "expect Check.Checked 1",
                "ui: line 1: expect Check.Checked 1: Check.Checked is '0', not '1'", -1},
        Failing{"unknown_property", "print Check.Colour",
                "ui: line 1: print Check.Colour: no property Colour", -1},
        Failing{"unknown_step", "frobnicate Check", "ui: line 1: frobnicate Check: no such step",
                -1},
        Failing{"bad_usage", "cell NameEdit 1", "ui: line 1: cell NameEdit 1: usage: cell NAME",
                -1},
        Failing{"key_without_code", "key NameEdit", "ui: line 1: key NameEdit: usage: key NAME",
                -1},
        Failing{"unterminated_quote", "set NameEdit \"abc",
                "ui: line 1: set NameEdit \"abc: unterminated quote", -1},
        Failing{"script_ran_out", "wait ScriptForm",
                "ui: line 1: (end): the script has ended and a modal loop still waits", -1},
        // Headless, nothing could ever end the run.
        Failing{"no_script", nullptr,
                "ui: no script (VX_UI_SCRIPT), and a headless modal loop waits with nothing to "
                "do after 200 ms",
                -1}),
    [](const testing::TestParamInfo<Failing> &i) { return std::string(i.param.Name); });

TEST(Script, AnExceptionFromAStepsHandlerIsShownAndTheScriptGoesOn) {
    VX_HEADLESS_ONLY();
    TScriptForm *f = new TScriptForm(Application);
    TBitBtnWithColor *open = dynamic_cast<TBitBtnWithColor *>(f->FindComponent("OpenButton"));
    // Replaces the handler bound from the form text, so no nested form opens and the click step
    // only throws.
    open->OnClick = [](TObject *) { StrToInt("192.168.1.7:web"); };
    LoadScript("click OpenButton\nclick OkButton\n");
    testing::internal::CaptureStdout();
    EXPECT_EQ(f->ShowModal(), mrOk);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "message: '192.168.1.7:web' is not a valid integer value\n");
    EXPECT_FALSE(vxvcl::ScriptFailed());
    delete f;
}

TEST(Script, SleepLetsTimersRunAndKeysReachTheCancelButton) {
    TScriptForm *f = new TScriptForm(Application);
    TBitBtnWithColor *ok = dynamic_cast<TBitBtnWithColor *>(f->FindComponent("OkButton"));
    ok->SetCancel(true);
    LoadScript("sleep 70\nkey NameEdit 27\n");
    EXPECT_EQ(f->ShowModal(), mrOk); // Esc clicked the cancel button (result 1)
    // 70 ms has room for three ticks of 20 ms; asking for two leaves slack for a slow machine.
    EXPECT_GE(StrToInt(f->Counter->GetCaption()), 2);
    delete f;
}

} // namespace

namespace {

// A box of one class opened inside another of the same owner is named
// Box_1; the script reaches either as Box, the innermost first.
TEST(Script, ASecondFormOfOneClassIsReachedByItsClassName) {
    TForm *owner = new TForm(Application);
    std::vector<std::string> names;
    std::function<void(int)> open = [&](int depth) {
        TForm *box = new TForm(owner);
        box->ReadFormText("form Box TForm\n  Caption \"box\"\nend\n", "box.vxf");
        names.push_back(box->GetName());
        box->SetCaption("depth " + std::to_string(depth));
        TTimer *t = new TTimer(box);
        t->SetInterval(5);
        t->OnTimer = [&, t, depth](TObject *) {
            // Switched off before open(1), so that a further tick during the nested run cannot
            // open yet another box.
            t->SetEnabled(false);
            if (depth == 0) open(1);
        };
        box->ShowModal();
        delete box;
    };
    // The first wait holds until the inner box exists and has its caption. After the first close,
    // Box means the outer one again, so the same print now gives "depth 0".
    LoadScript(
        "wait Box.Caption \"depth 1\"\nprint Box.Caption\nclose\nwait Box\nprint Box.Caption\n"
        "close\n");
    testing::internal::CaptureStdout();
    open(0);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(names, (std::vector<std::string>{"Box", "Box_1"}));
    EXPECT_EQ(out, "Box.Caption=depth 1\nBox.Caption=depth 0\n");
    EXPECT_FALSE(vxvcl::ScriptFailed());
    delete owner;
}

// A device's name comes from the network: print never lets its control
// characters reach the terminal as commands.
TEST(Script, PrintWritesControlCharactersEscaped) {
    // Printed doubles its backslashes for C++ only. A backslash in the caption is itself written
    // twice, so a caption spelling out \x1b cannot be mistaken for an escaped control character.
    // Bytes that form no valid UTF-8 are escaped one by one. The literal before "31m" is split
    // because a C++ hex escape takes every hex digit that follows and would swallow the 31.
    const struct {
        const char *Caption, *Printed;
    } cases[] = {
        {"\x1b[2J\x1b]0;owned\x07", "\\x1b[2J\\x1b]0;owned\\x07"},
        {"line\r\nnext\tcol", "line\\r\\nnext\\tcol"},
        {"back\\slash", "back\\\\slash"},
        {"Küche €", "Küche €"}, // UTF-8 stays
        {"c1 \xc2\x9b"
         "31m",
         "c1 \\u009b31m"}, // the 8-bit CSI
        {"cut \xc3 and \xff\x7f", "cut \\xc3 and \\xff\\x7f"},
    };
    for (const auto &c : cases) {
        TForm *f = new TForm(Application);
        f->ReadFormText("form Named TForm\n  object Name TLabel\n  end\nend\n", "named.vxf");
        dynamic_cast<TLabel *>(f->FindComponent("Name"))->SetCaption(c.Caption);
        LoadScript("print Name.Caption\nclose\n");
        testing::internal::CaptureStdout();
        f->ShowModal();
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  std::string("Name.Caption=") + c.Printed + "\n");
        delete f;
    }
}

} // namespace

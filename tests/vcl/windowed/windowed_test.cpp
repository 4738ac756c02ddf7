// Real windows under an X server: a form driven by the UI script and
// photographed, real pointer and key input, posted messages waking the
// window loop, message boxes as modal forms.
#include <gtest/gtest.h>

#include <thread>

#include "vcl.h"
#include "vcl_loop.h"
#include "vcl_script.h"
#include "vxwin.h"
#include "x_input.h"

#include "x_headers.h"

namespace {

// Runs modal forms in real windows and checks what the run left behind: a modal result, a log of
// handler calls, captured output, the pixels of a photo or the time taken. ShowModal blocks until
// something sets a modal result, so each test arms its driver first: a UI script, a timer that
// acts once per tick, or a second thread that posts a message. Handlers capture locals of the test
// by reference, which works because they run while ShowModal is still on the stack. Checks on the
// outcome follow the run, and the form is deleted last because its components belong to it.
const char *Definition = R"(
form WinForm TWinForm
  Caption "Window test"
  BorderStyle bsDialog
  Position poScreenCenter
  ClientWidth 360
  ClientHeight 220
  Color #BEC2CE
  Font.Name "MS Sans Serif"
  Font.Height -11
  object Title TLabel
    Left 12
    Top 10
    Caption "Selected Device:"
    Font.Style fsBold
    Transparent 1
  end
  object NameEdit TEdit
    Bounds 130 8 140 21
    Color #C8C9CD
  end
  object Grid TStringGrid
    Bounds 12 40 336 120
    BorderStyle bsNone
    Color #DEDFE0
    FixedColor #6BAFE7
    ColCount 3
    FixedCols 0
    RowCount 4
    DefaultRowHeight 18
    ColWidths 30 150 150
    Options goFixedVertLine goFixedHorzLine goRowSelect
    ScrollBars ssVertical
  end
  object Bar TProgressBar
    Bounds 12 168 200 16
    Max 10
    Position 6
  end
  object CancelButton TBitBtnWithColor
    Bounds 12 190 100 25
    Caption "  &Cancel"
    Color #C3C8CC
    Cancel 1
    ModalResult 2
  end
  object OkButton TBitBtnWithColor
    Bounds 248 190 100 25
    Caption "   &Next"
    Color #9CBED5
    ModalResult 1
    OnClick OkButtonClick
  end
end
)";

// The dialog described by Definition, with a small table in its grid. The constructor dereferences
// Grid straight after ReadFormText and sets none of the three pointers itself, so the names given
// to the macros must match object names in the text, and the macros must come before the read.
struct TWinForm : public TForm {
    explicit TWinForm(TComponent *owner) : TForm(owner) {
        VX_COMPONENT(Grid);
        VX_COMPONENT(OkButton);
        VX_COMPONENT(NameEdit);
        VX_HANDLER(TWinForm, OkButtonClick);
        ReadFormText(Definition, "win.vxf");
        const char *head[] = {"", "Device Name", "IP Address"};
        // Cells takes the column first, then the row. Row 0 is the header, rows 1 and 2 hold
        // devices and row 3 of the four stays blank.
        for (int c = 0; c < 3; c++) Grid->Cells[c][0] = head[c];
        Grid->Cells[1][1] = "Sensor A";
        Grid->Cells[2][1] = "10.0.0.5:80";
        Grid->Cells[1][2] = "Sensor B";
        Grid->Cells[2][2] = "10.0.0.6:80";
    }
    TStringGrid *Grid;
    TBitBtnWithColor *OkButton;
    TEdit *NameEdit;
    int Clicks = 0;
    void OkButtonClick(TObject *) { Clicks++; }
};

TEST(Windowed, ARealWindowDrivenByTheScriptAndPhotographed) {
    // The pixel checks below need a window that is really drawn, so the test stops at once when
    // the application runs without a display.
    ASSERT_FALSE(Application->IsHeadless());
    TWinForm *f = new TWinForm(Application);
    std::string shot = xinput::OutDir() + "/vcl_window.png";
    // The last argument replaces a value already in the environment. The setting stays in force
    // for tests that run later in the same process.
    setenv("VX_UI_TIMEOUT", "5000", 1);
    vxvcl::ScriptLoad("wait WinForm\n"
                      "set NameEdit 10.0.0.9\n"
                      "key NameEdit VK_END\n"
                      "type NameEdit :80\n"
                      "cell Grid 1 2 left\n"
                      "print Grid.Row\n"
                      "print NameEdit.Text\n"
                      "shot " +
                          shot +
                          "\n"
                          "click OkButton\n",
                      "win");
    // The script acts while ShowModal runs, so its print output appears between these two calls
    // and has to be captured around the run.
    testing::internal::CaptureStdout();
    int r = f->ShowModal();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(r, mrOk);
    EXPECT_EQ(f->Clicks, 1);
    EXPECT_FALSE(vxvcl::ScriptFailed());
    EXPECT_EQ(out, "Grid.Row=2\nNameEdit.Text=10.0.0.9:80\n");
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    // An assertion and not an expectation: the lookups below index px with w, which have no usable
    // values when the read failed.
    ASSERT_TRUE(xinput::ReadPng(shot, w, h, px));
    EXPECT_EQ(w, 360);
    EXPECT_EQ(h, 220);
    // The points avoid text. The grid starts at y 40, so y 45 lies in its header row; four rows of
    // 18 end at 112, or 116 with a line pixel per row, so y 120 is below them. The Next button
    // covers x 248 to 348, and x 340 is near its right end, clear of the caption.
    auto at = [&](int x, int y) { return xinput::PixelAt(px, w, x, y); };
    EXPECT_EQ(at(2, 2), 0xBEC2CE);     // the form's colour
    EXPECT_EQ(at(300, 45), 0x6BAFE7);  // the grid's header row
    EXPECT_EQ(at(200, 120), 0xDEDFE0); // the grid's empty area
    EXPECT_EQ(at(340, 197), 0x9CBED5); // the Next button's face
    delete f;
}

// A pointer click and a key through the X server, sent from inside the run.
TEST(Windowed, RealPointerAndKeysReachTheSameEntryPoints) {
    TWinForm *f = new TWinForm(Application);
    vxvcl::ScriptLoad("", "none");
    std::vector<std::string> log;
    // The row is read inside the handler, so the expected "down L 2" also checks that the grid has
    // moved its selection before it calls OnMouseDown.
    f->Grid->OnMouseDown = [&](TObject *, TMouseButton b, TShiftState, int, int) {
        log.push_back(b == mbLeft ? "down L " + std::to_string(f->Grid->GetRow()) : "down");
    };
    f->Grid->OnClick = [&](TObject *) {
        log.push_back("click " + std::to_string(f->Grid->GetRow()));
    };
    int step = 0;
    TTimer *t = new TTimer(f);
    // One step per tick leaves the window loop time to receive and handle the events of one step
    // before the next is sent.
    t->SetInterval(150);
    t->OnTimer = [&](TObject *) {
        Fl_Window *win = static_cast<Fl_Window *>(f->GetPeer());
        // A failed assertion returns from this handler only, not from the test, and the modal run
        // goes on.
        ASSERT_NE(win, nullptr);
        Display *d = fl_display;
        if (step == 0) {
            // XTest wants screen coordinates: the window's position, plus the grid's origin inside
            // the window, plus the cell's corner, plus 5 pixels to land inside the cell and not on
            // its border.
            TRect cell = f->Grid->CellRect(1, 2);
            TPoint p = f->Grid->ClientOrigin();
            XTestFakeMotionEvent(d, -1, win->x() + p.x + cell.Left + 5,
                                 win->y() + p.y + cell.Top + 5, 0);
            XTestFakeButtonEvent(d, 1, True, 0);
            XTestFakeButtonEvent(d, 1, False, 0);
        } else if (step == 1) {
            // Escape is pressed with the focus in the edit, not on the button, so the form itself
            // has to pass it to the button marked Cancel 1. That button's ModalResult 2 then ends
            // the run.
            f->NameEdit->SetFocus();
            XTestFakeKeyEvent(d, XKeysymToKeycode(d, XK_Escape), True, 0);
            XTestFakeKeyEvent(d, XKeysymToKeycode(d, XK_Escape), False, 0);
        }
        // Xlib buffers requests; the flush sends them now, so that they do not wait for some later
        // call on the display.
        XFlush(d);
        step++;
    };
    // The form class has no field for this button, so it is looked up by its name in the form
    // text.
    TBitBtnWithColor *cancel = dynamic_cast<TBitBtnWithColor *>(f->FindComponent("CancelButton"));
    cancel->OnClick = [&](TObject *) { log.push_back("cancel"); };
    EXPECT_EQ(f->ShowModal(), mrCancel); // Esc: the cancel button
    EXPECT_EQ(log, (std::vector<std::string>{"down L 2", "click 2", "cancel"}));
    delete f;
}

// A right press opens the popup menu window at the pointer; a real click
// on an item chooses it, and its click comes after the press handler.
TEST(Windowed, APopupMenuOpensAtThePointerAndTakesARealClick) {
    TWinForm *f = new TWinForm(Application);
    vxvcl::ScriptLoad("", "none");
    TPopupMenu *menu = new TPopupMenu(f);
    TMenuItem *details = new TMenuItem(f), *line = new TMenuItem(f), *remove = new TMenuItem(f);
    details->SetCaption("Show Device Details...");
    // A caption of a single dash makes a separator line. It still takes up an index, so the items
    // are 0 details, 1 line and 2 remove.
    line->SetCaption("-");
    remove->SetCaption("Remove Device");
    menu->Add(details);
    menu->Add(line);
    menu->Add(remove);
    std::vector<std::string> log;
    // The item is disabled from the menu's change handler and not beforehand. If that handler had
    // not run by step 1, the click there would add "remove" to the log and the final comparison
    // would fail.
    menu->OnChange = [&](TObject *, TMenuItem *, bool) { remove->SetEnabled(false); };
    details->OnClick = [&](TObject *) {
        log.push_back("details");
        f->SetModalResult(mrOk);
    };
    remove->OnClick = [&](TObject *) { log.push_back("remove"); };
    // Filled in by the press handler and read by steps 1 and 2, which add an item's rectangle to
    // it. This relies on the menu opening with its corner exactly at this point.
    TPoint at;
    f->Grid->OnMouseDown = [&](TObject *, TMouseButton b, TShiftState, int x, int y) {
        if (b != mbRight) return;
        at = f->Grid->ClientToScreen(TPoint(x, y));
        menu->Popup(at.x, at.y);
        // Were the item's click run from inside Popup, "details" would stand before this entry in
        // the log.
        log.push_back("popup returned");
    };
    int step = 0;
    TTimer *t = new TTimer(f);
    t->SetInterval(150);
    t->OnTimer = [&](TObject *) {
        Display *d = fl_display;
        Fl_Window *win = static_cast<Fl_Window *>(f->GetPeer());
        if (step == 0) {
            TRect cell = f->Grid->CellRect(1, 1);
            TPoint p = f->Grid->ClientOrigin();
            XTestFakeMotionEvent(d, -1, win->x() + p.x + cell.Left + 20,
                                 win->y() + p.y + cell.Top + 5, 0);
            XTestFakeButtonEvent(d, 3, True, 0);
            XTestFakeButtonEvent(d, 3, False, 0);
        } else if (step == 1) {
            EXPECT_TRUE(menu->IsOpen());
            // A click on the disabled item does nothing; then the first item.
            TRect r = menu->ItemRect(2);
            XTestFakeMotionEvent(d, -1, at.x + r.Left + 10, at.y + r.Top + 5, 0);
            XTestFakeButtonEvent(d, 1, True, 0);
            XTestFakeButtonEvent(d, 1, False, 0);
        } else if (step == 2) {
            // Still open after the click on the disabled item: such a click must neither choose
            // the item nor close the menu.
            EXPECT_TRUE(menu->IsOpen());
            TRect r = menu->ItemRect(0);
            XTestFakeMotionEvent(d, -1, at.x + r.Left + 10, at.y + r.Top + 5, 0);
            XTestFakeButtonEvent(d, 1, True, 0);
            XTestFakeButtonEvent(d, 1, False, 0);
        }
        XFlush(d);
        step++;
    };
    EXPECT_EQ(f->ShowModal(), mrOk);
    EXPECT_EQ(log, (std::vector<std::string>{"popup returned", "details"}));
    delete f;
}

// The timer ends the run after about 20 ms. The limit of 2000 ms leaves room for a slow machine
// but still catches a show that spends seconds waiting for a window that never becomes visible.
TEST(Windowed, AFormOffTheScreenShowsWithoutWaitingForever) {
    TForm *f = new TForm(Application);
    f->SetBounds(5000, 5000, 200, 100);
    TTimer *t = new TTimer(f);
    t->SetInterval(20);
    t->OnTimer = [f](TObject *) { f->SetModalResult(mrOk); };
    uint64_t start = vxvcl::NowMs();
    EXPECT_EQ(f->ShowModal(), mrOk);
    EXPECT_LT(vxvcl::NowMs() - start, 2000u);
    delete f;
}

// Measures the time from PostMessageA on a second thread to the window procedure on the main one.
// The variables the procedure uses are static because a lambda turned into a plain function
// pointer can't capture locals.
TEST(Windowed, APostedMessageWakesTheWindowLoopAtOnce) {
    static uint64_t handled = 0;
    static TForm *waiting = nullptr;
    WNDCLASSA cls = {};
    cls.lpfnWndProc = [](HWND, UINT m, WPARAM, LPARAM) -> LRESULT {
        if (m == WM_USER + 7) {
            handled = vxvcl::NowMs();
            waiting->SetModalResult(mrOk);
        }
        return 0;
    };
    cls.lpszClassName = "VclWindowedWake";
    ASSERT_NE(RegisterClassA(&cls), 0);
    HWND wnd = CreateWindowExA(0, "VclWindowedWake", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr,
                               nullptr);
    // Must be set before the thread starts, because the window procedure dereferences it when the
    // message arrives.
    waiting = new TWinForm(Application);
    vxvcl::ScriptLoad("", "none");
    uint64_t posted = 0;
    std::thread poster([&] {
        // Gives the main thread time to enter ShowModal and go idle, so that the message has to
        // wake a waiting loop.
        Sleep(200);
        posted = vxvcl::NowMs();
        PostMessageA(wnd, WM_USER + 7, 0, 0);
    });
    EXPECT_EQ(waiting->ShowModal(), mrOk);
    // The join comes before posted is read: it orders the thread's write before this read, and
    // without it the two would race.
    poster.join();
    EXPECT_LT(handled - posted, 50u);
    delete waiting;
    // The window goes first, since a class can't be unregistered while a window of it exists.
    DestroyWindow(wnd);
    UnregisterClassA("VclWindowedWake", nullptr);
}

// Two modal runs are nested here. The script's first click runs the handler, which stays inside
// MessageBox while the script goes on to wait for the box, print its text, photograph it and press
// its button. MessageBox then returns, answer is set, and the outer run ends through the
// ModalResult of the form's own button.
TEST(Windowed, AMessageBoxIsAModalFormInsideTheRun) {
    TWinForm *f = new TWinForm(Application);
    int answer = 0;
    f->OkButton->OnClick = [&](TObject *) {
        answer = Application->MessageBox("'12:web' is not a valid integer value", "Wizard",
                                         MB_OK | MB_ICONSTOP);
    };
    std::string shot = xinput::OutDir() + "/vcl_message.png";
    vxvcl::ScriptLoad("click OkButton\nwait MessageForm\nprint MessageForm.TextLabel.Caption\n"
                      "shot " +
                          shot + "\nclick OkButton\nwait WinForm\n",
                      "box");
    testing::internal::CaptureStdout();
    f->ShowModal();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(answer, IDOK);
    // The script has a single print step, which accounts for the second line. The "message:" line
    // is written without being asked for by a step, and before it.
    EXPECT_EQ(out, "message: '12:web' is not a valid integer value\n"
                   "MessageForm.TextLabel.Caption='12:web' is not a valid integer value\n");
    EXPECT_FALSE(vxvcl::ScriptFailed());
    delete f;
}

} // namespace

// Edits and the grid's scroll bar under real keys and a real pointer sent
// through the X server, and the X clipboard shared with another client.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "vcl.h"
#include "x_input.h"

#include "x_headers.h"

namespace {

// Shows a small form in a real window, sends it keys and pointer events, and compares the state of
// its controls. Each test hands RunSteps a list of functions; input is sent in one step and its
// effect read in a later one, so that the form's loop can handle the events in between. TKeysForm
// logs the mouse events of E and Grid, which lets a test prove that none arrived. For the
// clipboard a forked process acts as the second X client, driven through one pipe by single
// letters and answering through another in lines.
const char *Definition = R"(
form KeysForm TKeysForm
  Caption "Keys"
  BorderStyle bsDialog
  Position poScreenCenter
  ClientWidth 330
  ClientHeight 230
  Color #BEC2CE
  Font.Name "MS Sans Serif"
  Font.Height -11
  object E TEdit
    Bounds 8 8 200 21
    Color #C8C9CD
  end
  object F TEdit
    Bounds 8 36 200 21
  end
  object Grid TStringGrid
    Bounds 8 64 314 120
    BorderStyle bsNone
    Color #DEDFE0
    FixedColor #6BAFE7
    ColCount 3
    FixedCols 0
    RowCount 30
    DefaultRowHeight 18
    ColWidths 30 130 130
    Options goFixedVertLine goFixedHorzLine goRowSelect
    ScrollBars ssVertical
  end
  object Ok TBitBtnWithColor
    Bounds 232 196 90 25
    Caption OK
    ModalResult 1
  end
end
)";

struct TKeysForm : public TForm {
    explicit TKeysForm(TComponent *owner) : TForm(owner) {
        // The fields hold no control until ReadFormText has bound them, so the cells and handlers
        // below can only be set after it.
        VX_COMPONENT(E);
        VX_COMPONENT(F);
        VX_COMPONENT(Grid);
        ReadFormText(Definition, "keys.vxf");
        for (int r = 1; r < 30; r++) Grid->Cells[1][r] = "Device " + IntToStr(r);
        auto note = [this](const char *what) {
            return [this, what](TObject *, TMouseButton, TShiftState, int, int) {
                Log.push_back(what);
            };
        };
        E->OnMouseDown = note("E down");
        Grid->OnMouseDown = note("grid down");
        Grid->OnDblClick = [this](TObject *) { Log.push_back("grid double"); };
        Grid->OnClick = [this](TObject *) { Log.push_back("grid click"); };
    }
    TEdit *E, *F;
    TStringGrid *Grid;
    std::vector<std::string> Log;
    // E's state as "Text|SelStart|SelLength".
    static std::string State(TEdit *e) {
        return e->GetText() + "|" + std::to_string(e->GetSelStart()) + "|" +
               std::to_string(e->GetSelLength());
    }
    // The x of the boundary before character n of an edit's text.
    static int X(TEdit *e, int n) {
        // The width is measured on the edit's own canvas because it depends on the font. The
        // substring is cut by bytes while SelStart counts characters, so use this with ASCII text
        // only.
        return 4 + e->Canvas->TextWidth(e->GetText().substr(0, (size_t)n));
    }
};

// The form opens with E focused: real keys edit it without any click.
TEST(RealInput, KeysEditTheFieldAFormOpensWithWithoutAClick) {
    ASSERT_FALSE(Application->IsHeadless());
    TKeysForm *f = new TKeysForm(Application);
    std::vector<std::string> seen;
    using namespace xinput;
    RunSteps(f, {
                    [] { Type("hello"); },
                    [&] {
                        seen.push_back(TKeysForm::State(f->E));
                        // Selecting leftwards from the end puts SelStart at the left edge: 5 - 2 =
                        // 3, with length 2.
                        Key(XK_Left, TShiftState() << ssShift);
                        Key(XK_Left, TShiftState() << ssShift);
                    },
                    [&] {
                        seen.push_back(TKeysForm::State(f->E));
                        Key(XK_udiaeresis); // replaces the selection, whole
                    },
                    [&] {
                        seen.push_back(TKeysForm::State(f->E));
                        Key(XK_a, TShiftState() << ssCtrl);
                        Key(XK_c, TShiftState() << ssCtrl);
                        Key(XK_Tab);
                        Key(XK_v, TShiftState() << ssCtrl);
                    },
                    [&] {
                        seen.push_back(TKeysForm::State(f->F));
                        // F now holds the pasted "helü". Home and Delete remove the h, End and
                        // BackSpace remove the two-byte ü as one character, Left steps before the
                        // l, and x goes in there: "exl" with the caret at 2.
                        Key(XK_Home);
                        Key(XK_Delete);
                        Key(XK_End);
                        Key(XK_BackSpace);
                        Key(XK_Left);
                        Type("x");
                    },
                    [&] { seen.push_back(TKeysForm::State(f->F)); },
                });
    EXPECT_EQ(seen, (std::vector<std::string>{"hello|5|0", "hello|3|2", "helü|4|0", "helü|4|0",
                                              "exl|2|0"}));
    EXPECT_TRUE(f->Log.empty()) << "no click was needed";
    delete f;
}

TEST(RealInput, APointerDragSelectsAndADoubleClickTakesAWord) {
    TKeysForm *f = new TKeysForm(Application);
    f->E->SetText("one two three");
    std::vector<std::string> seen;
    using namespace xinput;
    RunSteps(f, {
                    [&] {
                        MoveTo(f->E, TKeysForm::X(f->E, 1), 10);
                        // Press, move and release are separate steps, so the form sees the pointer
                        // move while the button is down. Boundaries 1 and 6 give start 1 and
                        // length 5.
                        Button(1, true);
                    },
                    [&] { MoveTo(f->E, TKeysForm::X(f->E, 6), 10); },
                    [&] {
                        Button(1, false);
                        seen.push_back(TKeysForm::State(f->E));
                    },
                    // Well after the last press, so it starts a new count.
                    [] {},
                    [] {},
                    [] {},
                    [&] {
                        // Halfway between boundaries 9 and 10 lies inside the h of "three", a word
                        // that starts at 8 and has 5 characters.
                        MoveTo(f->E, (TKeysForm::X(f->E, 9) + TKeysForm::X(f->E, 10)) / 2, 10);
                        Click(1, 2);
                    },
                    [&] { seen.push_back(TKeysForm::State(f->E) + "|" + f->E->GetSelText()); },
                });
    EXPECT_EQ(seen, (std::vector<std::string>{"one two three|1|5", "one two three|8|5|three"}));
    delete f;
}

// The arrow of the scroll bar under two and three quick real clicks: a row
// each, and never a click, press or double click of the grid.
TEST(RealInput, QuickClicksOnTheScrollBarArrowOnlyScroll) {
    TKeysForm *f = new TKeysForm(Application);
    TStringGrid *g = f->Grid;
    std::vector<int> tops;
    using namespace xinput;
    int x = g->GetWidth() - 8, y = g->GetHeight() - 8;
    RunSteps(f,
             {
                 [&] {
                     MoveTo(g, x, y);
                     Click(1, 2);
                 },
                 [&] { tops.push_back(g->GetTopRow()); },
                 [] {},
                 [] {},
                 [] {},
                 [] {},
                 [&] { Click(1, 3); },
                 [&] { tops.push_back(g->GetTopRow()); },
             },
             120);
    // The top row starts at 1, below the fixed header row. Two clicks make it 3 and three more
    // make it 6; a click taken as part of a double click would leave it lower.
    EXPECT_EQ(tops, (std::vector<int>{3, 6}));
    // The streamed message is evaluated only when the check fails, and then Log has a first entry.
    EXPECT_TRUE(f->Log.empty()) << f->Log.front();
    EXPECT_EQ(g->GetRow(), 1);
    delete f;
}

// Another X client owning the clipboard: its text pastes into E, and what
// E copies is what that client reads back.
class ClipboardOwner {
public:
    ClipboardOwner(const std::string &text) {
        int toChild[2], fromChild[2];
        // After a failed pipe, Pid and From stay -1: the destructor returns at once, and poll
        // ignores a negative descriptor, so Line times out with an empty string.
        if (pipe(toChild) != 0 || pipe(fromChild) != 0) return;
        Pid = fork();
        if (Pid == 0) {
            close(toChild[1]);
            close(fromChild[0]);
            Serve(text, toChild[0], fromChild[1]);
            // Leaves without running the exit handlers or flushing the stdio buffers copied from
            // the test process, which would repeat its output.
            _exit(0);
        }
        close(toChild[0]);
        close(fromChild[1]);
        To = toChild[1];
        From = fromChild[0];
    }
    ~ClipboardOwner() {
        if (Pid <= 0) return;
        // The letter q ends the loop in Serve. If it cannot be sent the child is killed, so that
        // waitpid does not hang.
        if (write(To, "q", 1) != 1) kill(Pid, SIGKILL);
        int status;
        waitpid(Pid, &status, 0);
        close(To);
        close(From);
    }
    // The child's next line, waiting up to ms; empty when none came.
    std::string Line(int ms) {
        // Reads byte by byte so that nothing of a following line is consumed. The wait applies to
        // each byte anew, and a timeout midway returns the part read so far.
        std::string out;
        char c;
        struct pollfd p = {From, POLLIN, 0};
        while (poll(&p, 1, ms) == 1 && read(From, &c, 1) == 1 && c != '\n') out += c;
        return out;
    }
    // Asks the child to read the clipboard; its answer comes as a line.
    void AskToRead() {
        if (write(To, "r", 1) != 1) ADD_FAILURE() << "the clipboard client is gone";
    }

private:
    static void Serve(const std::string &text, int in, int out) {
        // The child opens its own connection; one inherited through fork would have two processes
        // writing into the same stream.
        Display *d = XOpenDisplay(nullptr);
        if (d == nullptr) _exit(1);
        Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
        Atom clip = XInternAtom(d, "CLIPBOARD", False), utf8 = XInternAtom(d, "UTF8_STRING", False),
             targets = XInternAtom(d, "TARGETS", False), prop = XInternAtom(d, "VX_CLIP", False);
        XSetSelectionOwner(d, clip, w, CurrentTime);
        // Makes sure the server has handled the ownership request before "ready" tells the test
        // that it may paste.
        XSync(d, False);
        if (write(out, "ready\n", 6) != 6) _exit(1);
        for (;;) {
            struct pollfd p[2] = {{ConnectionNumber(d), POLLIN, 0}, {in, POLLIN, 0}};
            // Events already in Xlib's queue no longer make the socket readable, so polling then
            // could sleep on them. When poll is skipped, revents stays 0 from the initialiser.
            if (XPending(d) == 0) poll(p, 2, 1000);
            if (p[1].revents & POLLIN) {
                char c = 0;
                if (read(in, &c, 1) != 1 || c == 'q') break;
                // Only starts the conversion; the text arrives later as a SelectionNotify event.
                // The flush is needed because poll does not send what Xlib has buffered.
                XConvertSelection(d, clip, utf8, prop, w, CurrentTime);
                XFlush(d);
            }
            while (XPending(d) > 0) {
                XEvent e;
                XNextEvent(d, &e);
                if (e.type == SelectionRequest) {
                    XSelectionRequestEvent &r = e.xselectionrequest;
                    XEvent reply = {};
                    reply.xselection.type = SelectionNotify;
                    reply.xselection.requestor = r.requestor;
                    reply.xselection.selection = r.selection;
                    reply.xselection.target = r.target;
                    reply.xselection.time = r.time;
                    reply.xselection.property = r.property;
                    if (r.target == targets) {
                        Atom list[] = {targets, utf8, XA_STRING};
                        XChangeProperty(d, r.requestor, r.property, XA_ATOM, 32, PropModeReplace,
                                        (unsigned char *)list, 3);
                    } else if (r.target == utf8 || r.target == XA_STRING) {
                        XChangeProperty(d, r.requestor, r.property, r.target, 8, PropModeReplace,
                                        (const unsigned char *)text.data(), (int)text.size());
                    } else {
                        // A reply without a property tells the requestor that this target is
                        // refused.
                        reply.xselection.property = 0;
                    }
                    XSendEvent(d, r.requestor, False, 0, &reply);
                    XFlush(d);
                } else if (e.type == SelectionNotify && e.xselection.property == prop) {
                    Atom type;
                    int format;
                    unsigned long n, left;
                    unsigned char *data = nullptr;
                    // The length counts 32-bit units, so up to 16384 bytes are read. True deletes
                    // the property once it has been read to its end.
                    XGetWindowProperty(d, w, prop, 0, 4096, True, AnyPropertyType, &type, &format,
                                       &n, &left, &data);
                    std::string got = data ? std::string((char *)data, n) : "(none)";
                    if (data) XFree(data);
                    got += "\n";
                    if (write(out, got.data(), got.size()) != (ssize_t)got.size()) _exit(1);
                }
            }
        }
        XCloseDisplay(d);
    }
    pid_t Pid = -1;
    int To = -1, From = -1;
};

TEST(RealInput, TheXClipboardIsSharedWithOtherClients) {
    ClipboardOwner owner("von außen");
    ASSERT_EQ(owner.Line(5000), "ready");
    TKeysForm *f = new TKeysForm(Application);
    std::vector<std::string> seen;
    std::string read;
    using namespace xinput;
    // The paste gives nine characters, though ß takes two bytes. Typing " x" and copying
    // everything makes this program the owner, so the child's read must be answered by the form's
    // own loop. The last steps therefore call Line with 0 ms: a step that blocked for the answer
    // would keep the loop from giving it.
    RunSteps(f, {
                    [] { Key(XK_v, TShiftState() << ssCtrl); },
                    [&] {
                        seen.push_back(TKeysForm::State(f->E));
                        Type(" x");
                        Key(XK_a, TShiftState() << ssCtrl);
                        Key(XK_c, TShiftState() << ssCtrl);
                    },
                    [&] { owner.AskToRead(); },
                    // The loop answers the owner's request meanwhile.
                    [&] { read += owner.Line(0); },
                    [&] { read += read.empty() ? owner.Line(0) : ""; },
                    [&] { read += read.empty() ? owner.Line(0) : ""; },
                    [&] { read += read.empty() ? owner.Line(0) : ""; },
                });
    EXPECT_EQ(seen, (std::vector<std::string>{"von außen|9|0"}));
    EXPECT_EQ(read, "von außen x");
    delete f;
}

} // namespace

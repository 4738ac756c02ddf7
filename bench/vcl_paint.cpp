// Component layer: the cost of painting a 100-row device grid through its
// owner drawing, headless and into a real window, the delay from a
// message posted by another thread to its handler inside a modal run with
// real windows, and the delay from a key pressed at the X server to the
// edit's paint that shows the text it made.
//   VX_HEADLESS=1 build/normal/bench/bench_vcl_paint headless
//   tests/vcl/xvfb_run.sh build/normal/bench/bench_vcl_paint windowed
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "vcl.h"
#include "vcl_loop.h"
#include "vxwin.h"

// Xlib declares a type called Screen, so the macro renames it while the X and FLTK headers are
// read and keeps it apart from the component layer's names. KeyPress and None are X macros that
// would rewrite later uses of those words; True and False stay defined because the code below
// passes them to X calls.
#define Screen XScreen
#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <X11/extensions/XTest.h>
#undef Screen
#undef KeyPress
#undef None

namespace {

// Monotonic microseconds, unaffected by changes to the wall clock and comparable between threads,
// which the posting benchmark relies on.
double Micros() {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e6 + ts.tv_nsec / 1e3;
}

struct Stats {
    double Median, P99, Max;
};

// Sorts its own copy, so the caller's order survives. Needs at least one sample. With 300 samples
// the median is element 150 and P99 element 297; with 100 samples P99 is element 99, the same as
// the maximum.
Stats Summarise(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v[std::min(v.size() - 1, v.size() * 99 / 100)], v.back()};
}

// A form with the wizard's grid shape: 6 columns, 100 data rows, drawn by
// a handler that fills, writes centred text and draws check boxes.
TForm *MakeGridForm(TStringGrid *&grid, int visibleRows) {
    // The caller deletes the form, and the grid goes with it as an owned component.
    TForm *f = new TForm(Application);
    f->SetBorderStyle(bsDialog);
    f->SetClientWidth(571);
    // Each row is given 19 pixels, one more than the default row height of 18. Ten rows make a
    // grid 190 high in a form 210 high, with the margin of 10 above and below.
    f->SetClientHeight(visibleRows * 19 + 20);
    grid = new TStringGrid(f);
    grid->SetParent(f);
    grid->SetBounds(10, 10, 542, visibleRows * 19);
    grid->SetBorderStyle(bsNone);
    grid->SetColor(RGBToColor(0xDEDFE0));
    grid->SetFixedColor(RGBToColor(0x6BAFE7));
    grid->SetColCount(6);
    grid->SetFixedCols(0);
    // Row 0 is the header and its cells stay empty; data fills rows 1 to 100.
    grid->SetRowCount(101);
    grid->SetDefaultRowHeight(18);
    int widths[] = {18, 101, 105, 106, 71, 136};
    for (int c = 0; c < 6; c++) grid->SetColWidth(c, widths[c]);
    grid->SetOptions(TGridOptions() << goFixedVertLine << goFixedHorzLine << goRowSelect);
    grid->SetScrollBars(ssVertical);
    for (int r = 1; r <= 100; r++) {
        // "1" marks a ticked row for the draw handler: rows 3, 6 and so on up to 99.
        grid->Cells[0][r] = r % 3 == 0 ? "1" : "0";
        grid->Cells[1][r] = "Sensor " + IntToStr(r);
        grid->Cells[2][r] = "00:11:22:33:44:" + IntToStr(r % 100);
        grid->Cells[3][r] = "10.0.0." + IntToStr(r) + ":80";
        grid->Cells[4][r] = "Change IP";
        grid->Cells[5][r] = "Model " + IntToStr(r % 7);
    }
    TStringGrid *g = grid;
    // Font and brush belong to the one canvas that all cells share, so the handler sets them
    // afresh for each cell. The fill has to precede the text, or it would cover it.
    g->OnDrawCell = [g](TObject *, int c, int r, const TRect &rect, TGridDrawState) {
        TCanvas *cv = g->Canvas;
        bool ticked = g->Cells[0][r] == "1";
        cv->Font->SetStyle(ticked && (c == 3 || c == 4) ? TFontStyles() << fsUnderline
                                                        : TFontStyles());
        cv->Font->SetColor(r == 0 ? clBlack : (ticked ? clBlack : RGBToColor(0x888888)));
        cv->Brush->SetColor(r == 0
                                ? RGBToColor(0x6BAFE7)
                                : (r == g->GetRow() ? RGBToColor(0xBEC2CE) : RGBToColor(0xDEDFE0)));
        cv->FillRect(rect);
        String t = g->Cells[c][r];
        // Header cells and columns 2 to 4 are centred: text 85 wide in a cell of 105 starts 10
        // pixels in. Other cells start 2 pixels from the left.
        int x = (c >= 2 && c <= 4) || r == 0 ? rect.Left + (rect.Width() - cv->TextWidth(t)) / 2
                                             : rect.Left + 2;
        cv->TextOut(x, rect.Top + 2, t);
        if (c == 0 && r > 0) {
            TRect box(rect.Left + 3, rect.Top + 3, rect.Right - 3, rect.Bottom - 3);
            cv->Brush->SetColor(clWhite);
            cv->Pen->SetColor(clBlack);
            cv->Rectangle(box);
            // The tick is two crossing strokes. In an 18 by 18 cell at 0,0 the box spans 3 to 15
            // and the strokes run between 6 and 11.
            if (ticked) {
                cv->Pen->SetWidth(2);
                cv->MoveTo(box.Left + 3, box.Top + 3);
                cv->LineTo(box.Right - 4, box.Bottom - 4);
                cv->MoveTo(box.Left + 3, box.Bottom - 4);
                cv->LineTo(box.Right - 4, box.Top + 3);
                // The pen keeps its width between cells, so without this the next box would get a
                // thick border.
                cv->Pen->SetWidth(1);
            }
        }
    };
    return f;
}

void Headless() {
    for (int visible : {101, 10}) {
        TStringGrid *g;
        TForm *f = MakeGridForm(g, visible);
        f->Show();
        std::vector<double> t;
        for (int i = 0; i < 300; i++) {
            double a = Micros();
            g->Repaint();
            t.push_back(Micros() - a);
        }
        Stats s = Summarise(t);
        printf("headless grid paint, %d rows shown (%zu operations): median %.0f us, p99 %.0f us, "
               "max %.0f us\n",
               visible == 101 ? 101 : g->VisibleRowCount() + 1, g->Canvas->GetOps().size(),
               s.Median, s.P99, s.Max);
        delete f;
    }
}

LRESULT CALLBACK Record(HWND, UINT, WPARAM, LPARAM);
// The window procedure receives no context pointer, so its results and the form it must close are
// globals.
std::vector<double> Delays;
// Written by the posting thread and read by the handler, hence atomic. It holds just the latest
// post's time, so a delay is meaningful when the message is handled before the next post.
std::atomic<double> PostedAt{0};
TForm *Running = nullptr;
const int Posts = 200;

LRESULT CALLBACK Record(HWND, UINT msg, WPARAM, LPARAM) {
    if (msg != WM_USER + 1) return 0;
    Delays.push_back(Micros() - PostedAt.load());
    // The last expected sample ends the modal run, so Running must be set before the first post.
    if ((int)Delays.size() == Posts) Running->SetModalResult(mrOk);
    return 0;
}

// An edit that notes when a paint first shows each new text.
class TTimedEdit : public TEdit {
public:
    using TEdit::TEdit;
    double PaintedAt = 0;

protected:
    void Paint() override {
        TEdit::Paint();
        // Stamped after the base class has drawn, and only when the text differs from the last one
        // painted, so repaints of unchanged text leave the time alone.
        if (GetText() != Shown) Shown = GetText(), PaintedAt = Micros();
    }

private:
    String Shown;
};

// Keys alternately add a letter and take it back, each sent once the last
// one's text was painted.
void KeyToPaint() {
    TForm *f = new TForm(Application);
    f->SetBorderStyle(bsDialog);
    f->SetPosition(poScreenCenter);
    f->SetClientWidth(300);
    f->SetClientHeight(60);
    TTimedEdit *e = new TTimedEdit(f);
    e->SetParent(f);
    e->SetBounds(10, 10, 200, 21);
    e->SetText("Sensor");
    const int keys = 200;
    std::vector<double> delays;
    double sent = 0;
    // FLTK sets fl_display when it opens the display, so this must run after that; Windowed calls
    // it last, with windows already shown.
    Display *d = fl_display;
    KeyCode letter = XKeysymToKeycode(d, XK_a), back = XKeysymToKeycode(d, XK_BackSpace);
    TTimer *t = new TTimer(f);
    t->SetInterval(15);
    // Captures locals by reference, which holds because ShowModal keeps this function on the stack
    // while the timer runs.
    t->OnTimer = [&](TObject *) {
        // A paint time older than the key means its text is still pending, so the next tick looks
        // again. The delay comes from the two stamps, so the 15 ms interval is not part of it.
        if (sent > 0 && e->PaintedAt < sent) return; // not painted yet
        if (sent > 0) delays.push_back(e->PaintedAt - sent);
        if ((int)delays.size() == keys) {
            f->SetModalResult(mrOk);
            return;
        }
        // Even counts type the letter and odd counts erase it. Each key therefore changes the
        // text, without which no new paint time would be noted.
        KeyCode k = delays.size() % 2 == 0 ? letter : back;
        sent = Micros();
        XTestFakeKeyEvent(d, k, True, 0);
        XTestFakeKeyEvent(d, k, False, 0);
        // Xlib buffers requests; flushing sends the key events now rather than at some later X
        // call.
        XFlush(d);
    };
    f->OnShow = [e](TObject *) { e->SetFocus(); };
    f->ShowModal();
    Stats s = Summarise(delays);
    printf("X key press to the edit painted with its new text (%d keys): median %.0f us, p99 "
           "%.0f us, max %.0f us\n",
           keys, s.Median, s.P99, s.Max);
    delete f;
}

void Windowed() {
    if (Application->IsHeadless()) {
        fprintf(stderr,
                "bench_vcl_paint windowed: no display (run it under tests/vcl/xvfb_run.sh)\n");
        exit(2);
    }
    for (int visible : {101, 10}) {
        TStringGrid *g;
        TForm *f = MakeGridForm(g, visible);
        f->Show();
        Fl_Window *w = static_cast<Fl_Window *>(f->GetPeer());
        // Gives the new window up to a quarter of a second to handle its first events before
        // timing starts.
        for (int i = 0; i < 5; i++) Fl::wait(0.05);
        std::vector<double> t;
        for (int i = 0; i < 100; i++) {
            double a = Micros();
            // redraw only marks the window as damaged and flush draws it. XSync then waits until
            // the server has processed the requests, so its work is timed too.
            w->redraw();
            Fl::flush();
            XSync(fl_display, False);
            t.push_back(Micros() - a);
        }
        Stats s = Summarise(t);
        printf("FLTK window paint under Xvfb, %d rows shown: median %.0f us, p99 %.0f us, max %.0f "
               "us\n",
               visible == 101 ? 101 : g->VisibleRowCount() + 1, s.Median, s.P99, s.Max);
        delete f;
    }
    WNDCLASSA cls = {};
    cls.lpfnWndProc = Record;
    cls.lpszClassName = "VclBenchWake";
    RegisterClassA(&cls);
    HWND wnd =
        CreateWindowExA(0, "VclBenchWake", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    TStringGrid *g;
    Running = MakeGridForm(g, 10);
    // A ticking timer as in the waiting box, so the loop is not only asleep.
    TTimer *tick = new TTimer(Running);
    tick->SetInterval(100);
    tick->OnTimer = [g](TObject *) { g->Invalidate(); };
    std::thread poster([wnd] {
        // Leaves time for the modal run below to start before the first post.
        Sleep(300);
        for (int i = 0; i < Posts; i++) {
            // Stamped before posting, so the handler cannot run ahead of its own time.
            PostedAt = Micros();
            PostMessageA(wnd, WM_USER + 1, 0, 0);
            // Gaps cycle through 3 to 7 ms, so 200 posts take about a second or more.
            Sleep(3 + i % 5);
        }
    });
    Running->ShowModal();
    // Joined before the window is destroyed, since the thread posts to it.
    poster.join();
    Stats s = Summarise(Delays);
    printf("posted message to its handler in a modal run with real windows (%d posts): median %.0f "
           "us, p99 %.0f us, max %.0f us\n",
           Posts, s.Median, s.P99, s.Max);
    delete Running;
    DestroyWindow(wnd);
    KeyToPaint();
}

} // namespace

int main(int argc, char **argv) {
    const char *mode = argc > 1 ? argv[1] : "headless";
    if (strcmp(mode, "headless") == 0)
        Headless();
    else if (strcmp(mode, "windowed") == 0)
        Windowed();
    else {
        fprintf(stderr, "usage: bench_vcl_paint headless|windowed\n");
        return 2;
    }
    return 0;
}

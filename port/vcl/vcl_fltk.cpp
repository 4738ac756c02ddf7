// The windowed mode: every form an FLTK window drawn through the controls'
// canvases, real input turned into the controls' input entry points, open
// popup menus as menu windows, and the thread's wake-up descriptor watched
// by FLTK's wait so a posted message ends it at once.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "vcl.h"
#include "vcl_loop.h"
#include "vcl_peer.h"

// The X headers name a type Screen and define KeyPress: keep them apart
// from the layer's names.
#define Screen XScreen
#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Menu_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#undef Screen
#undef KeyPress
#undef None

namespace vxvcl {

namespace {

// Windowed() writes 0 here before its first check and 1 after its last, so the decision is made
// once and a failed check stays headless for the rest of the run.
int Mode = -1; // -1 not decided, 0 headless, 1 windowed
// Set by the window handlers just before they call into a control, form or menu;
// PeerEventsHandled() reads and clears it in one step.
bool Handled = false;

// Red sits in the low byte and blue in the third: 0x0000FF is pure red, 0xFF0000 pure blue. Higher
// bits are dropped, which is why Text() passes a font's colour through ColorToRGB() first.
void SetColor(TColor rgb) {
    fl_color((uchar)(rgb & 0xFF), (uchar)((rgb >> 8) & 0xFF), (uchar)((rgb >> 16) & 0xFF));
}

// The forms were laid out for a narrow 8-point face: a condensed sans
// keeps their texts inside their places.
const Fl_Font SansFont = FL_FREE_FONT, SansBoldFont = FL_FREE_FONT + 1;

// The sign of the height is ignored and sizes under 6 are raised: -11 gives 11, 0 gives 6.
// Underline is not part of the face; Text() draws it.
void SetFont(const TFont &f) {
    int h = f.GetHeight() < 0 ? -f.GetHeight() : f.GetHeight();
    fl_font(f.GetStyle().Contains(fsBold) ? SansBoldFont : SansFont, h < 6 ? 6 : h);
}

// Draws a bitmap scaled to r (nearest pixel) with the current clip.
void DrawBitmap(const TRect &r, const TBitmap &b) {
    // A negative size would turn into a huge buffer length in the size_t products below.
    if (r.Width() <= 0 || r.Height() <= 0) return;
    if (r.Width() == b.GetWidth() && r.Height() == b.GetHeight()) {
        fl_draw_image(b.GetPixels(), r.Left, r.Top, r.Width(), r.Height(), 3);
        return;
    }
    std::vector<uchar> buf((size_t)r.Width() * (size_t)r.Height() * 3u);
    for (int y = 0; y < r.Height(); y++) {
        // Integer scaling keeps the source row inside the bitmap: 10 rows drawn 25 high give 24 *
        // 10 / 25 = 9 for the last line. Columns work the same way.
        int sy = y * b.GetHeight() / r.Height();
        for (int x = 0; x < r.Width(); x++) {
            int sx = x * b.GetWidth() / r.Width();
            memcpy(&buf[((size_t)y * (size_t)r.Width() + (size_t)x) * 3u],
                   b.GetPixels() + ((size_t)sy * (size_t)b.GetWidth() + (size_t)sx) * 3u, 3);
        }
    }
    fl_draw_image(buf.data(), r.Left, r.Top, r.Width(), r.Height(), 3);
}

// Draws on whatever FLTK surface is current and keeps no state of its own, so one object serves
// form windows, menu windows and the offscreen image of PeerShot(). Measuring goes through the
// same SetFont() as drawing, so measured and drawn texts agree.
class FltkTarget : public TCanvasTarget, public PeerMetrics {
public:
    void FillRect(const TRect &r, TColor rgb) override {
        SetColor(rgb);
        fl_rectf(r.Left, r.Top, r.Width(), r.Height());
    }
    // Tiles are aligned to o, not to r, so neighbouring areas filled with the same origin join
    // without a seam. The bitmap's width and height are divisors here and must not be zero.
    void FillPattern(const TRect &r, const TBitmap &b, TPoint o) override {
        int bw = b.GetWidth(), bh = b.GetHeight();
        fl_push_clip(r.Left, r.Top, r.Width(), r.Height());
        int x0 = o.x + ((r.Left - o.x) / bw) * bw, y0 = o.y + ((r.Top - o.y) / bh) * bh;
        // Division truncates towards zero, so an area starting left of or above the origin needs
        // one more step back. With o.x 10, bw 8 and r.Left 5, x0 comes out as 10 and is moved to
        // 2.
        if (x0 > r.Left) x0 -= bw;
        if (y0 > r.Top) y0 -= bh;
        for (int y = y0; y < r.Bottom; y += bh)
            for (int x = x0; x < r.Right; x += bw) fl_draw_image(b.GetPixels(), x, y, bw, bh, 3);
        fl_pop_clip();
    }
    void Line(TPoint a, TPoint b, TColor rgb, int width) override {
        SetColor(rgb);
        fl_line_style(FL_SOLID, width);
        fl_line(a.x, a.y, b.x, b.y);
        // The line style is global to FLTK's drawing, so it is put back to the default for
        // whatever is drawn next.
        fl_line_style(0);
    }
    void DottedFrame(const TRect &r, TColor rgb) override {
        SetColor(rgb);
        // Right and Bottom lie just outside the rectangle, so the last column and row are one
        // less. From 0 to 5 the dots fall on 0, 2 and 4.
        int x1 = r.Right - 1, y1 = r.Bottom - 1;
        for (int x = r.Left; x <= x1; x += 2) fl_point(x, r.Top), fl_point(x, y1);
        for (int y = r.Top; y <= y1; y += 2) fl_point(r.Left, y), fl_point(x1, y);
    }
    void FrameRect(const TRect &r, TColor rgb, int width) override {
        SetColor(rgb);
        fl_line_style(FL_SOLID, width);
        fl_rect(r.Left, r.Top, r.Width(), r.Height());
        fl_line_style(0);
    }
    void Text(int x, int y, const String &s, const TFont &f) override {
        SetFont(f);
        SetColor(ColorToRGB(f.GetColor()));
        // y is the top of the text while fl_draw() wants the baseline. With a height of 14 and a
        // descent of 3 the baseline is y + 11.
        int base = y + fl_height() - fl_descent();
        fl_draw(s.c_str(), x, base);
        if (f.GetStyle().Contains(fsUnderline)) {
            int w = (int)fl_width(s.c_str());
            fl_line(x, base + 1, x + w - 1, base + 1);
        }
    }
    void Picture(const TRect &r, const TBitmap &b) override { DrawBitmap(r, b); }
    int TextWidth(const String &s, const TFont &f) override {
        SetFont(f);
        // FLTK measures in fractions; adding a half rounds to the nearest pixel, so 62.4 gives 62
        // and 62.5 gives 63.
        return (int)(fl_width(s.c_str()) + 0.5);
    }
    int TextHeight(const String &, const TFont &f) override {
        SetFont(f);
        return fl_height();
    }
};

FltkTarget &Target() {
    // Created on first use and not destroyed, so it stays valid while static objects are torn down
    // at exit.
    static FltkTarget *t = new FltkTarget;
    return *t;
}

// Paints a control and then its children, depth first. The origin is the control's top-left corner
// in surface coordinates, and clip is the part its ancestors leave visible; each child receives
// the already narrowed area. An invisible control hides its whole subtree.
void PaintTree(TControl *c, TPoint origin, const TRect &clip) {
    if (!c->GetVisible()) return;
    TRect r(origin.x, origin.y, origin.x + c->GetWidth(), origin.y + c->GetHeight());
    // A form's surface covers its client area alone, as FormWindow is created with the client
    // size, so the outer width and height would be too large here.
    if (dynamic_cast<TForm *>(c) != nullptr)
        r = TRect(origin.x, origin.y, origin.x + c->GetClientWidth(),
                  origin.y + c->GetClientHeight());
    TRect k(std::max(r.Left, clip.Left), std::max(r.Top, clip.Top), std::min(r.Right, clip.Right),
            std::min(r.Bottom, clip.Bottom));
    // Nothing of the control is visible, so its children are skipped with it. The return comes
    // before fl_push_clip(), which keeps pushes and pops paired.
    if (k.Width() <= 0 || k.Height() <= 0) return;
    fl_push_clip(k.Left, k.Top, k.Width(), k.Height());
    c->PaintTo(&Target(), origin);
    if (TWinControl *w = dynamic_cast<TWinControl *>(c)) {
        std::vector<TControl *> kids = w->GetControls();
        // The first pass paints the plain controls and the second the TWinControl ones, so
        // windowed children lie over plain siblings whatever their order in the list.
        for (int pass = 0; pass < 2; pass++)
            for (TControl *k2 : kids) {
                bool windowed = dynamic_cast<TWinControl *>(k2) != nullptr;
                if (windowed != (pass == 1)) continue;
                PaintTree(k2, TPoint(origin.x + k2->GetLeft(), origin.y + k2->GetTop()), k);
            }
    }
    fl_pop_clip();
}

// FLTK reports a letter key in lower case whatever Shift does, while virtual keys use the capital:
// 'a' becomes 65. Function keys are moved by offset, so FL_F + 3 becomes VK_F1 + 2. The result 0
// means no virtual key; the key may still carry text.
WORD VirtualKey(int k) {
    switch (k) {
    case FL_Enter:
    case FL_KP_Enter:
        return VK_RETURN;
    case FL_Escape:
        return VK_ESCAPE;
    case FL_Tab:
        return VK_TAB;
    case FL_BackSpace:
        return VK_BACK;
    case FL_Delete:
        return VK_DELETE;
    case FL_Up:
        return VK_UP;
    case FL_Down:
        return VK_DOWN;
    case FL_Left:
        return VK_LEFT;
    case FL_Right:
        return VK_RIGHT;
    case FL_Home:
        return VK_HOME;
    case FL_End:
        return VK_END;
    case FL_Page_Up:
        return VK_PRIOR;
    case FL_Page_Down:
        return VK_NEXT;
    case ' ':
        return VK_SPACE;
    default:
        break;
    }
    if (k >= 'a' && k <= 'z') return (WORD)(k - 'a' + 'A');
    if (k >= '0' && k <= '9') return (WORD)k;
    if (k >= FL_F + 1 && k <= FL_F + 12) return (WORD)(VK_F1 + (k - FL_F - 1));
    if (k == '.') return 0xBE;
    if (k == ';') return 0xBA;
    if (k == '-') return 0xBD;
    return 0;
}

// The modifiers and the mouse buttons held.
TShiftState Shift() {
    TShiftState s;
    int st = Fl::event_state();
    if (st & FL_SHIFT) s << ssShift;
    if (st & FL_CTRL) s << ssCtrl;
    if (st & FL_ALT) s << ssAlt;
    if (st & FL_BUTTON1) s << ssLeft;
    if (st & FL_BUTTON2) s << ssMiddle;
    if (st & FL_BUTTON3) s << ssRight;
    return s;
}

// The text a key gives as the platform's character messages would: the
// control character of Ctrl and a letter, none with Alt (the dialog's
// accelerators) or for Delete, else whatever FLTK composed (a UTF-8 text
// of any length).
String KeyText(WORD k, TShiftState s) {
    // Ctrl is tested before Alt, so with both held a letter still gives its control character.
    // Ctrl+C has k 'C', 67 - 65 + 1 = 3; Ctrl with a key that is no letter gives no text.
    if (s.Contains(ssCtrl)) return k >= 'A' && k <= 'Z' ? String(1, (char)(k - 'A' + 1)) : String();
    if (s.Contains(ssAlt) || k == VK_DELETE) return String();
    if (k == VK_RETURN) return "\r";
    if (k == VK_ESCAPE) return "\x1b";
    return String(Fl::event_text(), (size_t)std::max(0, Fl::event_length()));
}

Fl_Cursor CursorOf(TCursor c) {
    switch (c) {
    case crHandPoint:
        return FL_CURSOR_HAND;
    case crHourGlass:
        return FL_CURSOR_WAIT;
    default:
        return FL_CURSOR_DEFAULT;
    }
}

// The FLTK window of one form. It can outlive the form, because PeerDestroyForm() clears Form and
// leaves the deletion to FLTK, so the entry points check Form before using it.
class FormWindow : public Fl_Double_Window {
public:
    explicit FormWindow(TForm *f)
        : Fl_Double_Window(f->GetLeft(), f->GetTop(), f->GetClientWidth(), f->GetClientHeight()),
          Form(f) {
        // An FLTK group makes itself the current parent on construction; end() stops widgets
        // created later from being added to this window.
        end();
        callback(OnCloseBox, this);
    }
    TForm *Form;
    // The control that took the last press. It gets the drags and the release even when the
    // pointer has left it; if it is destroyed meanwhile, the reference reads as null and the
    // control under the pointer is used.
    TWeak<TControl> Capture;
    // Set by the first draw() and cleared by PeerHideForm(); PeerShowForm() polls it to learn that
    // the window really appeared.
    bool Drawn = false;
    TWeak<TControl> PasteTarget;
    // The one pending paste request. A new request replaces it, and FL_PASTE takes it out before
    // running it.
    std::function<void(const String &)> PasteFn;

    void draw() override {
        Drawn = true;
        if (Form == nullptr) return;
        PaintTree(Form, TPoint(0, 0), TRect(0, 0, w(), h()));
    }

    int handle(int event) override {
        if (Form == nullptr) return Fl_Double_Window::handle(event);
        switch (event) {
        case FL_PUSH: {
            TPoint p(Fl::event_x(), Fl::event_y());
            TControl *c = Form->ControlAtPos(p, true);
            // Events carry window coordinates, controls expect their own. A press at (120, 45) on
            // a control whose origin is (100, 30) is passed on as (20, 15).
            TPoint o = c->ClientOrigin();
            TMouseButton b = Fl::event_button() == FL_RIGHT_MOUSE
                                 ? mbRight
                                 : (Fl::event_button() == FL_MIDDLE_MOUSE ? mbMiddle : mbLeft);
            Capture = c;
            // As the platform counts: every second press of a quick run is
            // a double click, the third a press again.
            bool dbl = Fl::event_clicks() % 2 == 1;
            Handled = true;
            Guard([&] { c->InputMouseDown(b, Shift(), p.x - o.x, p.y - o.y, dbl); });
            return 1;
        }
        case FL_RELEASE: {
            TPoint p(Fl::event_x(), Fl::event_y());
            TControl *c = Capture.Get();
            if (c == nullptr) c = Form->ControlAtPos(p, true);
            // Released before the control's code runs, so a dialog or menu opened by that code
            // does not find a stale capture.
            Capture = nullptr;
            TPoint o = c->ClientOrigin();
            TMouseButton b = Fl::event_button() == FL_RIGHT_MOUSE
                                 ? mbRight
                                 : (Fl::event_button() == FL_MIDDLE_MOUSE ? mbMiddle : mbLeft);
            Handled = true;
            Guard([&] { c->InputMouseUp(b, Shift(), p.x - o.x, p.y - o.y); });
            return 1;
        }
        case FL_MOVE:
        case FL_DRAG: {
            TPoint p(Fl::event_x(), Fl::event_y());
            // A press whose release went elsewhere (a menu or a dialog
            // opened by it) holds the pointer no longer.
            if (event == FL_MOVE) Capture = nullptr;
            TControl *c = Capture.Get();
            if (c == nullptr) c = Form->ControlAtPos(p, true);
            TPoint o = c->ClientOrigin();
            // The move handler may destroy the control; the cursor is then left as it is.
            TWeak<TControl> self(c);
            Handled = true;
            Guard([&] { c->InputMouseMove(Shift(), p.x - o.x, p.y - o.y); });
            if (self) UpdateCursor(p);
            return 1;
        }
        case FL_MOUSEWHEEL: {
            TPoint p(Fl::event_x(), Fl::event_y());
            if (TStringGrid *g = dynamic_cast<TStringGrid *>(Form->ControlAtPos(p, true))) {
                Handled = true;
                // Three rows for each wheel step, downwards for a positive step: from top row 10,
                // a step of 1 asks for 13 and a step of -1 for 7.
                g->SetTopRow(g->GetTopRow() + 3 * Fl::event_dy());
            }
            return 1;
        }
        case FL_KEYBOARD:
        // Without a focused widget the window gets its keys as shortcuts.
        case FL_SHORTCUT: {
            WORD k = VirtualKey(Fl::event_key());
            TShiftState sh = Shift();
            String text = KeyText(k, sh);
            // A key with neither code nor text, such as Shift pressed alone, is reported as unused
            // so FLTK may offer it elsewhere.
            if (k == 0 && text.empty()) return 0;
            TWinControl *target = Form->GetActiveControl();
            if (target == nullptr) target = Form;
            Handled = true;
            Guard([&] { target->InputKey(k, text, sh); });
            return 1;
        }
        case FL_PASTE: {
            // The clipboard's text a paste asked for.
            std::function<void(const String &)> fn;
            // Swapping empties PasteFn first, so a callback that asks for another paste can store
            // its new request without it being overwritten here.
            fn.swap(PasteFn);
            if (fn && PasteTarget) {
                String text(Fl::event_text(), (size_t)std::max(0, Fl::event_length()));
                Handled = true;
                Guard([&] { fn(text); });
            }
            return 1;
        }
        // Accepting FL_ENTER is what makes FLTK send the move events, and accepting FL_FOCUS is
        // what lets the window hold the keyboard.
        case FL_ENTER:
        case FL_LEAVE:
        case FL_FOCUS:
        case FL_UNFOCUS:
            return 1;
        default:
            return Fl_Double_Window::handle(event);
        }
    }

    void UpdateCursor(TPoint p) {
        if (Form == nullptr) return;
        TControl *c = Form->ControlAtPos(p, false);
        TPoint o = c->ClientOrigin();
        // A cursor set on the screen object wins over every control's; after it come the scroll
        // bar, the edit's default and the control's own cursor.
        if (Screen->GetCursor() != crDefault) {
            cursor(CursorOf(Screen->GetCursor()));
        } else if (c->InNonClient(p.x - o.x, p.y - o.y)) {
            // A scroll bar shows the arrow, whatever the control's cursor.
            cursor(FL_CURSOR_DEFAULT);
        } else if (c->GetCursor() == crDefault && dynamic_cast<TEdit *>(c) != nullptr) {
            cursor(FL_CURSOR_INSERT); // the edit's own cursor
        } else {
            cursor(CursorOf(c->GetCursor()));
        }
    }

    // Where the window manager put it is where the form is.
    void resize(int x, int y, int w, int h) override {
        Fl_Double_Window::resize(x, y, w, h);
        // Before the window is shown, ApplyFrame() places it from the form, and that position must
        // not be fed back.
        if (Form == nullptr || !shown()) return;
        int side, top, bottom;
        Form->FrameSize(side, top, bottom);
        // The form's position is the outer corner of its frame, the window's that of the client
        // area. With a side of 4 and a top of 23, a window at (104, 123) means a form at (100,
        // 100). An unmoved form is left alone.
        if (Form->GetLeft() != x - side || Form->GetTop() != y - top)
            Form->SetBounds(x - side, y - top, Form->GetWidth(), Form->GetHeight());
    }

    static void OnCloseBox(Fl_Widget *, void *self) {
        FormWindow *w = static_cast<FormWindow *>(self);
        if (w->Form == nullptr) return;
        Handled = true;
        // Close() decides what happens to the form; the close box itself does not hide the window.
        TForm *f = w->Form;
        Guard([f] { f->Close(); });
    }
};

// The window of one open popup menu. PeerShowPopup() gives it the FLTK grab, so it also receives
// the mouse events outside its area. Choosing or closing can lead to PeerHidePopup(), which clears
// Menu while a handler is still running.
class MenuWindow : public Fl_Menu_Window {
public:
    explicit MenuWindow(TPopupMenu *m)
        : Fl_Menu_Window(m->GetPopupPoint().x, m->GetPopupPoint().y, m->MenuWidth(),
                         m->MenuHeight()),
          Menu(m) {
        end();
        clear_border();
    }
    TPopupMenu *Menu;
    TCanvas Canvas;
    // Index of the item under the pointer, -1 for none; PaintMenu() receives it both on the screen
    // and in PeerShot().
    int Hot = -1;

    void draw() override {
        if (Menu == nullptr) return;
        Canvas.BeginPaint(&Target(), TPoint(0, 0));
        Menu->PaintMenu(&Canvas, Hot);
        Canvas.EndPaint();
    }

    int ItemAt(int x, int y) const {
        for (int i = 0; i < Menu->GetCount(); i++)
            if (Menu->ItemRect(i).Contains(TPoint(x, y))) return i;
        return -1;
    }

    int handle(int event) override {
        if (Menu == nullptr) return 1;
        int x = Fl::event_x(), y = Fl::event_y();
        switch (event) {
        case FL_MOVE:
        case FL_DRAG: {
            int h = ItemAt(x, y);
            if (h != Hot) Hot = h, redraw();
            return 1;
        }
        // Presses are swallowed: the release is what chooses an item or closes the menu.
        case FL_PUSH:
            return 1;
        case FL_RELEASE: {
            Handled = true;
            // The grab delivers releases from anywhere on the screen, so coordinates can be
            // negative or beyond the size. Outside, the left and right buttons close the menu and
            // others leave it open.
            if (x < 0 || y < 0 || x >= w() || y >= h()) {
                if (Fl::event_button() == FL_LEFT_MOUSE || Fl::event_button() == FL_RIGHT_MOUSE)
                    Menu->CloseUp();
                return 1;
            }
            int i = ItemAt(x, y);
            if (i >= 0) Menu->Choose(Menu->GetItem(i));
            return 1;
        }
        case FL_KEYBOARD:
            if (Fl::event_key() == FL_Escape) Handled = true, Menu->CloseUp();
            return 1;
        default:
            return Fl_Menu_Window::handle(event);
        }
    }
};

std::vector<MenuWindow *> &Menus() {
    static std::vector<MenuWindow *> *m = new std::vector<MenuWindow *>;
    return *m;
}

// Null until PeerShowForm() has created the window and again after PeerDestroyForm(). The cast
// relies on SetPeer() being given nothing but a FormWindow.
FormWindow *WindowOf(TForm *f) {
    return static_cast<FormWindow *>(f->GetPeer());
}

void WakeReadable(FL_SOCKET, void *) {
    // The loop that called Fl::wait dispatches the messages.
}

// FLTK's wait watches the wake-up descriptor of the thread whose loop runs.
void WatchWakeFd() {
    static int watched = -1;
    int fd = vx_msg_wake_fd();
    if (fd == watched) return;
    if (watched >= 0) Fl::remove_fd(watched);
    watched = fd;
    if (fd >= 0) Fl::add_fd(fd, FL_READ, WakeReadable, nullptr);
}

// Carries the form's caption, geometry, size limits and opacity over to its window. Opacity needs
// an X window, which exists once the window is shown, so PeerShowForm() calls this both before and
// after show().
void ApplyFrame(TForm *f, FormWindow *w) {
    w->copy_label(f->GetCaption().c_str());
    int side, top, bottom;
    f->FrameSize(side, top, bottom);
    int cw = f->GetClientWidth(), ch = f->GetClientHeight();
    // A shown window is not moved back for its position alone, since the window manager may have
    // placed it elsewhere; a changed client size still resizes it.
    if (w->w() != cw || w->h() != ch ||
        (!w->shown() && (w->x() != f->GetLeft() + side || w->y() != f->GetTop() + top)))
        w->resize(f->GetLeft() + side, f->GetTop() + top, cw, ch);
    if (f->GetBorderStyle() == bsSizeable)
        w->size_range(50, 30);
    else
        w->size_range(cw, ch, cw, ch);
    if (w->shown()) {
        Atom opacity = XInternAtom(fl_display, "_NET_WM_WINDOW_OPACITY", False);
        if (f->GetAlphaBlend()) {
            // Spreads 0..255 over the full 32 bits: 0xFFFFFFFF / 255 is 16843009, so 128 gives
            // 2155905152 and 255 gives 4294967295. Xlib takes 32-bit properties as an array of
            // long, hence the type even where long has 64 bits.
            unsigned long v =
                (unsigned long)(0xFFFFFFFFul / 255u * (unsigned)f->GetAlphaBlendValue());
            XChangeProperty(fl_display, fl_xid(w), opacity, XA_CARDINAL, 32, PropModeReplace,
                            (unsigned char *)&v, 1);
        } else {
            XDeleteProperty(fl_display, fl_xid(w), opacity);
        }
    }
}

} // namespace

bool Windowed() {
    if (Mode >= 0) return Mode == 1;
    // Stored ahead of the checks, so each early return below leaves the mode decided as headless.
    Mode = 0;
    const char *h = getenv("VX_HEADLESS");
    if (h != nullptr && strcmp(h, "1") == 0) return false;
    const char *d = getenv("DISPLAY");
    if (d == nullptr || *d == 0) return false;
    Display *dpy = XOpenDisplay(nullptr);
    if (dpy == nullptr) return false;
    // Hands the connection just tested to FLTK, so the program does not open a second one.
    fl_open_display(dpy);
    Fl::visual(FL_RGB);
    // The first character of an FLTK font name is its style: a space for plain, B for bold.
    Fl::set_font(SansFont, " DejaVu Sans Condensed");
    Fl::set_font(SansBoldFont, "BDejaVu Sans Condensed");
    Mode = 1;
    WatchWakeFd();
    return true;
}

PeerMetrics *Metrics() {
    return Windowed() ? &Target() : nullptr;
}

void PeerShowForm(TForm *f) {
    if (!Windowed()) return;
    FormWindow *w = WindowOf(f);
    // A hidden form keeps its window, so a later show reuses it.
    if (w == nullptr) {
        w = new FormWindow(f);
        f->SetPeer(w);
    }
    if (f->GetBorderStyle() == bsNone)
        w->clear_border();
    else
        w->border(1);
    if (f->IsModal())
        w->set_modal();
    else
        w->set_non_modal();
    ApplyFrame(f, w);
    w->show();
    ApplyFrame(f, w);
    // Drawable once it returns, so a repaint right after it draws; a window
    // that never shows (off the screen) is not waited for long.
    w->redraw();
    // Each wait lasts at most 10 ms, and up to 300 ms in total. Events are dispatched meanwhile,
    // so control code may run before this returns.
    uint64_t until = NowMs() + 300;
    while (!w->Drawn && NowMs() < until) Fl::wait(0.01);
    // Shown, a form is the active window and takes the keyboard, as the
    // platform's do (without a window manager nothing else would give it).
    if (w->Drawn && w->shown() && f->GetVisible())
        XSetInputFocus(fl_display, fl_xid(w), RevertToParent, CurrentTime);
    Fl::flush();
}

void PeerHideForm(TForm *f) {
    if (FormWindow *w = WindowOf(f)) {
        w->hide();
        w->Drawn = false;
    }
}

void PeerDestroyForm(TForm *f) {
    FormWindow *w = WindowOf(f);
    if (w == nullptr) return;
    // The links are cut in both directions before hiding, so neither a call from the form nor a
    // late event reaches the other side.
    f->SetPeer(nullptr);
    w->Form = nullptr;
    w->hide();
    // The window may be inside its own event handler.
    Fl::delete_widget(w);
}

void PeerRedraw(TForm *f) {
    FormWindow *w = WindowOf(f);
    if (w == nullptr) return;
    if (w->w() != f->GetClientWidth() || w->h() != f->GetClientHeight()) ApplyFrame(f, w);
    w->redraw();
}

void PeerUpdateFrame(TForm *f) {
    FormWindow *w = WindowOf(f);
    if (w == nullptr) return;
    ApplyFrame(f, w);
    if (w->shown()) {
        // A cursor change shows at once where the pointer is.
        int x, y;
        Fl::get_mouse(x, y);
        // Turns the pointer's screen position into window coordinates; a pointer outside the
        // window leaves the cursor untouched.
        TPoint p(x - w->x_root(), y - w->y_root());
        if (p.x >= 0 && p.y >= 0 && p.x < w->w() && p.y < w->h()) w->UpdateCursor(p);
    }
    w->redraw();
}

void PeerShowPopup(TPopupMenu *m) {
    if (!Windowed()) return;
    MenuWindow *w = new MenuWindow(m);
    // Kept on the screen, as the platform's menus are.
    int x = std::min(w->x(), Fl::w() - w->w()), y = std::min(w->y(), Fl::h() - w->h());
    w->position(std::max(x, 0), std::max(y, 0));
    Menus().push_back(w);
    w->show();
    Fl::grab(w);
    Fl::flush();
}

void PeerHidePopup(TPopupMenu *m) {
    auto &all = Menus();
    for (size_t i = 0; i < all.size(); i++) {
        if (all[i]->Menu != m) continue;
        MenuWindow *w = all[i];
        all.erase(all.begin() + (long)i);
        // Another menu may have taken the grab since, and it must keep it.
        if (Fl::grab() == w) Fl::grab(nullptr);
        w->Menu = nullptr;
        w->hide();
        // Deletion is deferred because this can be reached from the window's own handle(), through
        // Choose() or CloseUp().
        Fl::delete_widget(w);
        return;
    }
}

bool PeerEventsHandled() {
    bool h = Handled;
    Handled = false;
    return h;
}

void PeerFlush() {
    if (Windowed()) Fl::flush();
}

void PeerPump(int timeout_ms) {
    if (!Windowed()) return;
    WatchWakeFd();
    // Zero or less handles what is pending without blocking; 250 waits up to a quarter of a second
    // and ends early on an event or a wake-up.
    if (timeout_ms <= 0)
        Fl::check();
    else
        Fl::wait(timeout_ms / 1000.0);
}

int PeerScreenWidth() {
    return Windowed() ? Fl::w() : 1024;
}

int PeerScreenHeight() {
    return Windowed() ? Fl::h() : 768;
}

void PeerCopyText(const String &s) {
    // The last argument selects the clipboard instead of the mouse selection; PeerPasteText()
    // reads from the same place.
    if (Windowed()) Fl::copy(s.data(), (int)s.size(), 1);
}

void PeerPasteText(TControl *target, std::function<void(const String &)> fn) {
    TForm *f = target->GetParentForm();
    FormWindow *w = f != nullptr ? WindowOf(f) : nullptr;
    // Without a shown window, as in headless mode, the request is dropped and fn is not called.
    if (w == nullptr || !w->shown()) return;
    w->PasteTarget = target;
    w->PasteFn = std::move(fn);
    // The text arrives later as an FL_PASTE event, possibly after this returns, so target and
    // callback are stored first.
    Fl::paste(*w, 1);
}

bool PeerShot(TForm *f, TPopupMenu *menu, const String &file, String &why) {
    FormWindow *w = WindowOf(f);
    if (w == nullptr || !w->shown()) return why = "the form has no window", false;
    MenuWindow *mw = nullptr;
    for (MenuWindow *m : Menus())
        if (menu != nullptr && m->Menu == menu && m->shown()) mw = m;
    Fl::flush();
    XSync(fl_display, False);
    // The screen area of the window and of the menu over it.
    TRect all(w->x(), w->y(), w->x() + w->w(), w->y() + w->h());
    if (mw != nullptr) {
        all.Left = std::min(all.Left, mw->x());
        all.Top = std::min(all.Top, mw->y());
        all.Right = std::max(all.Right, mw->x() + mw->w());
        all.Bottom = std::max(all.Bottom, mw->y() + mw->h());
    }
    int cw = all.Width(), ch = all.Height();
    // Painted afresh into an image through the same paint as the windows
    // themselves, so no overlapping window can spoil it.
    w->make_current();
    Fl_Offscreen off = fl_create_offscreen(cw, ch);
    std::unique_ptr<uchar[]> pixels;
    {
        fl_begin_offscreen(off);
        // Grey shows where the union is covered by neither the form nor the menu.
        fl_color(0x40, 0x40, 0x40);
        fl_rectf(0, 0, cw, ch);
        TPoint at(w->x() - all.Left, w->y() - all.Top);
        PaintTree(f, at, TRect(at.x, at.y, at.x + w->w(), at.y + w->h()));
        if (mw != nullptr) {
            TPoint m(mw->x() - all.Left, mw->y() - all.Top);
            fl_push_clip(m.x, m.y, mw->w(), mw->h());
            mw->Canvas.BeginPaint(&Target(), m);
            mw->Menu->PaintMenu(&mw->Canvas, mw->Hot);
            mw->Canvas.EndPaint();
            fl_pop_clip();
        }
        // Must happen while the offscreen is still the drawing surface. FLTK allocates the array
        // with new[], which the unique_ptr releases, and with no alpha asked for it holds three
        // bytes a pixel.
        pixels.reset(fl_read_image(nullptr, 0, 0, cw, ch));
        fl_end_offscreen();
    }
    fl_delete_offscreen(off);
    if (!pixels) return why = "cannot read the window", false;
    return WritePng(file, pixels.get(), cw, ch, why);
}

} // namespace vxvcl

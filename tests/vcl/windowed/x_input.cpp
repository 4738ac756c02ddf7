// XTest input and PNG reading for the windowed tests.
#include "x_input.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <memory>

#include "x_headers.h"

namespace xinput {

// Sends keys, pointer moves and button presses through XTest to the display that FLTK has open,
// runs test steps inside a modal run and reads screenshots back as RGB bytes. Type works through
// Key, and Click through Button. The senders flush but don't wait for the application to react, so
// a check of their effect belongs in a later step of RunSteps.
std::string OutDir() {
    const char *d = getenv("VX_SHOT_DIR");
    return d ? d : testing::TempDir();
}

bool ReadPng(const std::string &file, int &w, int &h, std::vector<unsigned char> &rgb) {
    png_image img;
    memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, file.c_str())) return false;
    // The format has to be chosen between the two read calls: PNG_IMAGE_SIZE below depends on it,
    // and the second call converts the pixels to it.
    img.format = PNG_FORMAT_RGB;
    rgb.resize(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, rgb.data(), 0, nullptr)) return false;
    w = (int)img.width;
    h = (int)img.height;
    return true;
}

int PixelAt(const std::vector<unsigned char> &rgb, int w, int x, int y) {
    // Three bytes per pixel and no padding between rows: x 2, y 1 at width 360 starts at byte
    // 1086. The point must lie inside the picture.
    const unsigned char *p = &rgb[((size_t)y * (size_t)w + (size_t)x) * 3u];
    return (p[0] << 16) | (p[1] << 8) | p[2];
}

namespace {

KeyCode CodeOf(Display *d, KeySym sym) {
    KeyCode code = XKeysymToKeycode(d, sym);
    if (code != 0) return code;
    // No key has it (a letter of another layout): put it on a spare one.
    int lo, hi, per;
    XDisplayKeycodes(d, &lo, &hi);
    std::unique_ptr<KeySym, int (*)(void *)> map(
        XGetKeyboardMapping(d, (KeyCode)lo, hi - lo + 1, &per), XFree);
    // Searches from the highest code down for one with no keysym in any of its per columns.
    for (int k = hi; k >= lo; k--) {
        bool empty = true;
        for (int i = 0; i < per; i++) empty = empty && map.get()[(k - lo) * per + i] == NoSymbol;
        if (!empty) continue;
        XChangeKeyboardMapping(d, k, 1, &sym, 1);
        // Waits until the server has taken the new mapping, so that the key event sent next uses
        // it.
        XSync(d, False);
        return (KeyCode)k;
    }
    return 0;
}

} // namespace

void Key(unsigned long keysym, TShiftState mods) {
    Display *d = fl_display;
    KeyCode code = CodeOf(d, keysym);
    ASSERT_NE(code, 0) << "no key for keysym " << keysym;
    std::vector<KeyCode> held;
    if (mods.Contains(ssCtrl)) held.push_back(XKeysymToKeycode(d, XK_Control_L));
    if (mods.Contains(ssShift)) held.push_back(XKeysymToKeycode(d, XK_Shift_L));
    if (mods.Contains(ssAlt)) held.push_back(XKeysymToKeycode(d, XK_Alt_L));
    for (KeyCode m : held) XTestFakeKeyEvent(d, m, True, 0);
    XTestFakeKeyEvent(d, code, True, 0);
    XTestFakeKeyEvent(d, code, False, 0);
    // Modifiers are released in reverse order, as nested key presses would be.
    for (auto it = held.rbegin(); it != held.rend(); ++it) XTestFakeKeyEvent(d, *it, False, 0);
    XFlush(d);
}

void Type(const std::string &text) {
    for (char c : text) Key(c == ' ' ? XK_space : c == '.' ? XK_period : (unsigned long)c);
}

void MoveTo(TControl *c, int x, int y) {
    TPoint p = c->ClientToScreen(TPoint(x, y));
    XTestFakeMotionEvent(fl_display, -1, p.x, p.y, 0);
    XFlush(fl_display);
}

void Button(int button, bool down) {
    XTestFakeButtonEvent(fl_display, (unsigned)button, down ? True : False, 0);
    XFlush(fl_display);
}

void Click(int button, int count) {
    for (int i = 0; i < count; i++) {
        Button(button, true);
        Button(button, false);
    }
}

// The timer captures locals by reference, so it is deleted before they go out of scope. The tick
// that runs the last step also ends the run; an empty list ends it on the first tick.
void RunSteps(TForm *f, std::vector<std::function<void()>> steps, int intervalMs) {
    size_t next = 0;
    TTimer *t = new TTimer(f);
    t->SetInterval((unsigned)intervalMs);
    t->OnTimer = [&](TObject *) {
        if (next < steps.size()) steps[next++]();
        if (next >= steps.size()) f->SetModalResult(mrOk);
    };
    f->ShowModal();
    delete t;
}

} // namespace xinput

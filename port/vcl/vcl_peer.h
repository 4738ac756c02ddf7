// The windowed mode as the rest of the layer sees it: real windows for
// forms and open popup menus, and waiting on window events together with
// the thread's messages. Every function does nothing headless.
#ifndef VX_VCL_PEER_H
#define VX_VCL_PEER_H

#include <functional>

#include "vcl_forms.h"
#include "vcl_menus.h"

namespace vxvcl {

class PeerMetrics {
public:
    virtual ~PeerMetrics() = default;
    virtual int TextWidth(const String &s, const TFont &f) = 0;
    virtual int TextHeight(const String &s, const TFont &f) = 0;
};

// Opens the display once (VX_HEADLESS=1 or no display: headless).
bool Windowed();
// Font metrics of the display; null headless.
PeerMetrics *Metrics();

void PeerShowForm(TForm *f);
void PeerHideForm(TForm *f);
void PeerDestroyForm(TForm *f);
// The form's look or frame changed: redraw, caption, size, border, alpha.
void PeerRedraw(TForm *f);
void PeerUpdateFrame(TForm *f);
void PeerShowPopup(TPopupMenu *m);
void PeerHidePopup(TPopupMenu *m);
// True once when window events were handled since the last call.
bool PeerEventsHandled();
// Handles pending window events, waiting up to timeout_ms (0: none) for
// one or for a posted message of the thread.
void PeerPump(int timeout_ms);
// Draws what is waiting to be drawn, handling no input.
void PeerFlush();
// Writes a PNG of the form's window, and of the open popup menu when one
// is given (the screen area both cover); false with a reason.
bool PeerShot(TForm *f, TPopupMenu *menu, const String &file, String &why);
inline bool PeerShot(TForm *f, const String &file, String &why) {
    return PeerShot(f, nullptr, file, why);
}
// The X clipboard: a text copied to it; a request for its text, answered
// to fn through the window of target's form while target lives.
void PeerCopyText(const String &s);
void PeerPasteText(TControl *target, std::function<void(const String &)> fn);
// Writes 8-bit RGB rows as a PNG file; false with a reason.
bool WritePng(const String &file, const unsigned char *rgb, int w, int h, String &why);
int PeerScreenWidth();
int PeerScreenHeight();

} // namespace vxvcl

#endif

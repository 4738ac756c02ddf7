// The windowed mode (being written): headless for now.
#include "vcl_peer.h"

namespace vxvcl {
bool Windowed() {
    return false;
}
PeerMetrics *Metrics() {
    return nullptr;
}
void PeerShowForm(TForm *) {}
void PeerHideForm(TForm *) {}
void PeerDestroyForm(TForm *) {}
void PeerRedraw(TForm *) {}
void PeerUpdateFrame(TForm *) {}
void PeerShowPopup(TPopupMenu *) {}
void PeerHidePopup(TPopupMenu *) {}
bool PeerEventsHandled() {
    return false;
}
void PeerPump(int) {}
bool PeerShot(TForm *, const String &, String &why) {
    why = "headless, no picture";
    return false;
}
int PeerScreenWidth() {
    return 1024;
}
int PeerScreenHeight() {
    return 768;
}
} // namespace vxvcl

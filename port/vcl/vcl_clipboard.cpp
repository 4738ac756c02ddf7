// The text clipboard: the windowed mode's, or a text of the process.
#include "vcl_clipboard.h"

#include "vcl_peer.h"

namespace vxvcl {

namespace {

String &Own() {
    static String *s = new String;
    return *s;
}

} // namespace

void ClipboardSetText(const String &s) {
    if (Windowed())
        PeerCopyText(s);
    else
        Own() = s;
}

void ClipboardRequestText(TControl *target, std::function<void(const String &)> fn) {
    if (target == nullptr) return;
    if (Windowed()) {
        PeerPasteText(target, std::move(fn));
        return;
    }
    fn(Own());
}

} // namespace vxvcl

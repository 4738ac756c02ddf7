// Text metrics.
#include <cstring>

#include "vcl_text.h"

#include "vcl_peer.h"

namespace vxvcl {

int FixedTextWidth(const String &text, const TFont &font) {
    int h = font.GetHeight() < 0 ? -font.GetHeight() : font.GetHeight();
    bool bold = font.GetStyle().Contains(fsBold);
    int w = 0;
    for (unsigned char c : text) {
        if (c >= 0x80 && c < 0xC0) continue; // UTF-8 continuation byte
        int cw;
        if (strchr("il.,:;'|!", c))
            cw = 2;
        else if (strchr("frtjI ()[]-", c))
            cw = 4;
        else if (strchr("mwMW", c))
            cw = 9;
        else if (c >= 'A' && c <= 'Z')
            cw = 7;
        else
            cw = 6;
        w += (cw * h + 5) / 11 + (bold ? 1 : 0);
    }
    return w;
}

int FixedTextHeight(const TFont &font) {
    int h = font.GetHeight() < 0 ? -font.GetHeight() : font.GetHeight();
    return h + 2;
}

int MeasureText(const String &text, const TFont &font) {
    if (PeerMetrics *m = Metrics()) return m->TextWidth(text, font);
    return FixedTextWidth(text, font);
}

int MeasureTextHeight(const TFont &font) {
    if (PeerMetrics *m = Metrics()) return m->TextHeight("Xg", font);
    return FixedTextHeight(font);
}

} // namespace vxvcl

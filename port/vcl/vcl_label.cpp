// TLabel.
#include <cctype>

#include "vcl_reader.h"
#include "vcl_stdctrls.h"
#include "vcl_text.h"

// Draws a caption and, with AutoSize on, keeps the control's bounds fitted to it. Changes of
// caption and font go through AdjustSize, which measures the text without its hotkey marks, and
// then ask for a repaint. StripHotkey and HotkeyOf read the same '&' marking: one gives the text
// to draw, the other the key.
TLabel::TLabel(TComponent *AOwner) : TControl(AOwner) {
    Width = 65, Height = 13;
}

void TLabel::SetCaption(const String &s) {
    if (s == Caption) return;
    // Comes first, while the label still has its old bounds, so the area the old text covered is
    // repainted.
    InvalidateParent();
    Caption = s;
    AdjustSize();
    Invalidate();
}

void TLabel::SetTransparent(bool v) {
    if (v == Transparent) return;
    Transparent = v;
    InvalidateParent();
    Invalidate();
}

void TLabel::SetAutoSize(bool v) {
    AutoSize = v;
    AdjustSize();
}

void TLabel::FontChanged() {
    AdjustSize();
    Invalidate();
}

void TLabel::AdjustSize() {
    if (!AutoSize) return;
    String text = StripHotkey(Caption);
    SetBounds(Left, Top, vxvcl::MeasureText(text, *Font), vxvcl::MeasureTextHeight(*Font));
}

void TLabel::Paint() {
    if (!Transparent) {
        Canvas->Brush->SetColor(Color);
        Canvas->FillRect(GetClientRect());
    }
    // A clear brush keeps TextOut from filling behind the letters.
    Canvas->Brush->SetStyle(bsClear);
    Canvas->TextOut(0, 0, StripHotkey(Caption));
}

bool TLabel::GetPropText(const String &p, String &v) const {
    if (p == "Transparent")
        v = VxBoolText(Transparent);
    else if (p == "AutoSize")
        v = VxBoolText(AutoSize);
    else
        return TControl::GetPropText(p, v);
    return true;
}

bool TLabel::SetProp(const String &p, const TPropArgs &a, TFormReader &r) {
    if (p == "Transparent")
        SetTransparent(a.Bool());
    else if (p == "AutoSize")
        SetAutoSize(a.Bool());
    else
        return TControl::SetProp(p, a, r);
    return true;
}

String StripHotkey(const String &caption) {
    String out;
    for (size_t i = 0; i < caption.size(); i++) {
        if (caption[i] == '&') {
            // "A && &B" becomes "A & B"; a lone '&' at the end is dropped.
            if (i + 1 < caption.size() && caption[i + 1] == '&') out += '&', i++;
            continue;
        }
        out += caption[i];
    }
    return out;
}

char HotkeyOf(const String &caption) {
    for (size_t i = 0; i + 1 < caption.size(); i++) {
        if (caption[i] != '&') continue;
        if (caption[i + 1] != '&') return (char)toupper((unsigned char)caption[i + 1]);
        // Steps over the second '&' of a pair: "A&&&b" gives 'B'.
        i++;
    }
    return 0;
}

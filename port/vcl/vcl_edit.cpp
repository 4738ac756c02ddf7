// TEdit.
#include <algorithm>

#include "vcl_forms.h"
#include "vcl_reader.h"
#include "vcl_stdctrls.h"

TEdit::TEdit(TComponent *AOwner) : TWinControl(AOwner) {
    Width = 121, Height = 21;
    SetColor(clWindow);
    SetTabStop(true);
    Cursor = crDefault;
}

namespace {

int Chars(const String &s, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from; i < to && i < s.size(); i++)
        if (((unsigned char)s[i] & 0xC0) != 0x80) n++;
    return n;
}

} // namespace

int TEdit::GetSelStart() const {
    return Chars(Caption, 0, std::min(Anchor, Caret));
}

int TEdit::GetSelLength() const {
    return Chars(Caption, std::min(Anchor, Caret), std::max(Anchor, Caret));
}

String TEdit::GetSelText() const {
    size_t a = std::min(Anchor, Caret), b = std::max(Anchor, Caret);
    return Caption.substr(a, b - a);
}

void TEdit::SelectAll() {
    Anchor = 0;
    Caret = Caption.size();
    Invalidate();
}

void TEdit::SetText(const String &s) {
    if (s == Caption) return;
    Caption = s;
    Anchor = Caret = 0;
    Invalidate();
    if (CanFire() && OnChange) OnChange(this);
}

void TEdit::KeyPress(char &key) {
    TWinControl::KeyPress(key);
    if (key == 0 || ReadOnly) return;
    if (key == '\b') {
        String t = Caption;
        if (!t.empty()) {
            // Drop the last character (whole UTF-8 sequence).
            size_t n = t.size() - 1;
            while (n > 0 && ((unsigned char)t[n] & 0xC0) == 0x80) n--;
            t.erase(n);
        }
        SetText(t);
        Anchor = Caret = Caption.size();
    } else if ((unsigned char)key >= ' ' && key != 127) {
        SetText(Caption + key);
        Anchor = Caret = Caption.size();
    }
}

void TEdit::Paint() {
    TRect r = GetClientRect();
    Canvas->Brush->SetColor(Color);
    Canvas->FillRect(r);
    // Sunken frame.
    Canvas->Pen->SetColor(clBtnShadow);
    Canvas->MoveTo(0, Height - 1);
    Canvas->LineTo(0, 0);
    Canvas->LineTo(Width - 1, 0);
    Canvas->Pen->SetColor(clBtnHighlight);
    Canvas->LineTo(Width - 1, Height - 1);
    Canvas->LineTo(0, Height - 1);
    Canvas->Brush->SetStyle(bsClear);
    int th = Canvas->TextHeight(Caption);
    Canvas->TextOut(4, (Height - th) / 2, Caption);
    if (Focused() && !ReadOnly) {
        int x = 4 + Canvas->TextWidth(Caption);
        Canvas->Pen->SetColor(clBlack);
        Canvas->MoveTo(x, (Height - th) / 2);
        Canvas->LineTo(x, (Height + th) / 2);
    }
}

bool TEdit::GetPropText(const String &p, String &v) const {
    if (p == "Text")
        v = Caption;
    else if (p == "ReadOnly")
        v = VxBoolText(ReadOnly);
    else if (p == "SelStart")
        v = IntToStr(GetSelStart());
    else if (p == "SelLength")
        v = IntToStr(GetSelLength());
    else if (p == "SelText")
        v = GetSelText();
    else
        return TWinControl::GetPropText(p, v);
    return true;
}

bool TEdit::SetProp(const String &p, const TPropArgs &a, TFormReader &r) {
    if (p == "Text")
        SetText(a.Words.empty() ? String() : a.Text());
    else if (p == "ReadOnly")
        SetReadOnly(a.Bool());
    else if (p == "OnChange")
        r.Event(a, OnChange);
    else
        return TWinControl::SetProp(p, a, r);
    return true;
}

// TEdit.
#include "vcl_forms.h"
#include "vcl_reader.h"
#include "vcl_stdctrls.h"

TEdit::TEdit(TComponent *AOwner) : TWinControl(AOwner) {
    Width = 121, Height = 21;
    SetColor(clWindow);
    SetTabStop(true);
    Cursor = crDefault;
}

void TEdit::SetText(const String &s) {
    if (s == Caption) return;
    Caption = s;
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
    } else if ((unsigned char)key >= ' ' && key != 127) {
        SetText(Caption + key);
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

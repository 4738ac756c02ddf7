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
    if (SelLength > 0) Invalidate();
    SelStart = (int)s.size();
    SelLength = 0;
    if (s == Caption) return;
    Caption = s;
    Invalidate();
    if (CanFire() && OnChange) OnChange(this);
}

void TEdit::SelectAll() {
    SelStart = 0;
    SelLength = (int)Caption.size();
    Invalidate();
}

void TEdit::KeyPress(char &key) {
    TWinControl::KeyPress(key);
    if (key == 0 || ReadOnly) return;
    if (SelLength > 0 && (key == '\b' || ((unsigned char)key >= ' ' && key != 127))) {
        // A typed character takes the selection's place; backspace drops it.
        String t = Caption;
        t.erase((size_t)SelStart, (size_t)SelLength);
        if (key != '\b') t.insert((size_t)SelStart, 1, key);
        SetText(t);
    } else if (key == '\b') {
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
    if (SelLength > 0 && Focused()) {
        String before = Caption.substr(0, (size_t)SelStart);
        int x = 4 + Canvas->TextWidth(before);
        int w = Canvas->TextWidth(GetSelText());
        Canvas->Brush->SetStyle(bsSolid);
        Canvas->Brush->SetColor(clHighlight);
        Canvas->FillRect(TRect(x, (Height - th) / 2, x + w, (Height + th) / 2));
        Canvas->Brush->SetStyle(bsClear);
        TColor text = Canvas->Font->GetColor();
        Canvas->TextOut(4, (Height - th) / 2, before);
        Canvas->Font->SetColor(clHighlightText);
        Canvas->TextOut(x, (Height - th) / 2, GetSelText());
        Canvas->Font->SetColor(text);
        Canvas->TextOut(x + w, (Height - th) / 2, Caption.substr((size_t)(SelStart + SelLength)));
        return;
    }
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
        v = IntToStr(SelStart);
    else if (p == "SelLength")
        v = IntToStr(SelLength);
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

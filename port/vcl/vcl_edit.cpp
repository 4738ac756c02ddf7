// TEdit and TCheckBox.
#include "vcl_forms.h"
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

TCheckBox::TCheckBox(TComponent *AOwner) : TWinControl(AOwner) {
    Width = 97, Height = 17;
    SetTabStop(true);
}

void TCheckBox::SetChecked(bool v) {
    if (v == Checked) return;
    Checked = v;
    Invalidate();
    if (!Toggling) TControl::Click();
}

void TCheckBox::Click() {
    Toggling = true;
    SetChecked(!Checked);
    Toggling = false;
    TControl::Click();
}

void TCheckBox::KeyPress(char &key) {
    TWinControl::KeyPress(key);
    if (key == ' ') Click();
}

void TCheckBox::Paint() {
    TRect r = GetClientRect();
    Canvas->Brush->SetColor(Color);
    Canvas->FillRect(r);
    int box = 13, y = (Height - box) / 2;
    Canvas->Brush->SetColor(IsEnabledChain() ? clWhite : clBtnFace);
    Canvas->Pen->SetColor(clBtnShadow);
    Canvas->Rectangle(0, y, box, y + box);
    if (Checked) {
        Canvas->Pen->SetColor(clBlack);
        Canvas->Pen->SetWidth(2);
        Canvas->MoveTo(3, y + 6);
        Canvas->LineTo(5, y + 9);
        Canvas->LineTo(10, y + 3);
        Canvas->Pen->SetWidth(1);
    }
    Canvas->Brush->SetStyle(bsClear);
    Canvas->TextOut(box + 4, (Height - Canvas->TextHeight(Caption)) / 2, StripHotkey(Caption));
}

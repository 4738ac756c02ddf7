// TCheckBox.
#include <algorithm>

#include "vcl_reader.h"
#include "vcl_stdctrls.h"

// A check box whose state changes by Click, by the space key or from code through SetChecked.
// Either way TControl::Click runs once per change, with Toggling keeping the two paths from both
// calling it. Reading a form definition writes the state directly.
TCheckBox::TCheckBox(TComponent *AOwner) : TWinControl(AOwner) {
    Width = 97, Height = 17;
    SetTabStop(true);
}

void TCheckBox::SetChecked(bool v) {
    if (v == Checked) return;
    Checked = v;
    Invalidate();
    // A change made by code counts as a click too; during Click the call is left to that method.
    if (!Toggling) TControl::Click();
}

void TCheckBox::Click() {
    // Without the flag, SetChecked would call TControl::Click and the line below would call it
    // again.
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
    String text = StripHotkey(Caption);
    int th = Canvas->TextHeight(text), ty = (Height - th) / 2;
    Canvas->TextOut(box + 4, ty, text);
    if (Focused()) {
        // The focus rectangle follows the text but is cut to the control, so a long caption cannot
        // push it past the right edge.
        int right = std::min(Width, box + 4 + Canvas->TextWidth(text) + 2);
        Canvas->DrawFocusRect(
            TRect(box + 2, std::max(0, ty - 1), right, std::min(Height, ty + th + 1)));
    }
}

bool TCheckBox::GetPropText(const String &p, String &v) const {
    if (p == "Checked")
        v = VxBoolText(Checked);
    else
        return TWinControl::GetPropText(p, v);
    return true;
}

bool TCheckBox::SetProp(const String &p, const TPropArgs &a, TFormReader &r) {
    if (p == "Checked") {
        Checked = a.Bool(); // no click while reading
        Invalidate();
    } else
        return TWinControl::SetProp(p, a, r);
    return true;
}

// TBitBtnWithColor: face colour, glyph, cancel and default, modal result.
#include "vcl_forms.h"
#include "vcl_loop.h"
#include "vcl_reader.h"
#include "vcl_stdctrls.h"

// A push button that paints its own face, glyph and caption. Mouse presses only switch the sunken
// look through Down, while a space or return key leads to Click, which hands ModalResult to the
// parent form. The button owns its Glyph bitmap from construction to destruction, and reading a
// form definition fills that same bitmap.
TBitBtnWithColor::TBitBtnWithColor(TComponent *AOwner) : TWinControl(AOwner), Glyph(new TBitmap) {
    Width = 75, Height = 25;
    SetTabStop(true);
}

void TBitBtnWithColor::Click() {
    if (!CanFire()) return;
    TForm *f = GetParentForm();
    // Set before TControl::Click, so code run from there finds the form's result in place and can
    // still replace it.
    if (f != nullptr && ModalResult != mrNone) f->SetModalResult(ModalResult);
    TControl::Click();
}

void TBitBtnWithColor::KeyPress(char &key) {
    TWinControl::KeyPress(key);
    // The key is passed by reference, so this tests what the inherited call left in it.
    if (key == ' ' || key == '\r') Click();
}

void TBitBtnWithColor::MouseDown(TMouseButton b, TShiftState s, int x, int y) {
    if (b == mbLeft) Down = true, Invalidate();
    TWinControl::MouseDown(b, s, x, y);
}

void TBitBtnWithColor::MouseUp(TMouseButton b, TShiftState s, int x, int y) {
    if (b == mbLeft) Down = false, Invalidate();
    TWinControl::MouseUp(b, s, x, y);
}

void TBitBtnWithColor::Paint() {
    TRect r = GetClientRect();
    Canvas->Brush->SetColor(Color);
    Canvas->FillRect(r);
    // Raised (or, pressed, sunken) frame.
    TColor hi = Down ? clBtnShadow : clWhite, lo = Down ? clWhite : (TColor)0x404040;
    Canvas->Pen->SetColor(hi);
    Canvas->MoveTo(0, Height - 1);
    Canvas->LineTo(0, 0);
    Canvas->LineTo(Width - 1, 0);
    // The pen changes halfway along one path: LineTo goes on from the top right corner, giving the
    // other two edges the second colour.
    Canvas->Pen->SetColor(lo);
    Canvas->LineTo(Width - 1, Height - 1);
    Canvas->LineTo(0, Height - 1);
    String text = StripHotkey(Caption);
    int tw = Canvas->TextWidth(text), th = Canvas->TextHeight(text);
    int gw = Glyph->Empty() ? 0 : Glyph->GetWidth() + 4;
    // Glyph, a gap of 4 and text are centred as one group. At width 75, with a 16 pixel glyph and
    // text 20 wide, x is (75 - 20 - 20) / 2 = 17 and the text starts at 37; pressed, both move by
    // one.
    int x = (Width - tw - gw) / 2 + (Down ? 1 : 0), y = (Height - th) / 2 + (Down ? 1 : 0);
    if (gw > 0) Canvas->Draw(x, (Height - Glyph->GetHeight()) / 2 + (Down ? 1 : 0), Glyph);
    Canvas->Brush->SetStyle(bsClear);
    if (!IsEnabledChain()) Canvas->Font->SetColor(clBtnShadow);
    Canvas->TextOut(x + gw, y, text);
    // The accelerator's underline.
    size_t amp = Caption.find('&');
    // "&Yes" underlines the Y; a trailing ampersand or a doubled one draws no line.
    if (amp != String::npos && amp + 1 < Caption.size() && Caption[amp + 1] != '&') {
        String before = StripHotkey(Caption.substr(0, amp));
        int ux = x + gw + Canvas->TextWidth(before);
        int uw = Canvas->TextWidth(Caption.substr(amp + 1, 1));
        Canvas->Pen->SetColor(Canvas->Font->GetColor());
        Canvas->MoveTo(ux, y + th - 2);
        Canvas->LineTo(ux + uw, y + th - 2);
    }
    if (Focused()) Canvas->DrawFocusRect(TRect(3, 3, Width - 3, Height - 3));
}

TBitBtnWithColor::~TBitBtnWithColor() {
    delete Glyph;
}

bool TBitBtnWithColor::GetPropText(const String &p, String &v) const {
    if (p == "Cancel")
        v = VxBoolText(Cancel);
    else if (p == "Default")
        v = VxBoolText(Default);
    else if (p == "ModalResult")
        v = IntToStr(ModalResult);
    else if (p == "Glyph.Width")
        v = IntToStr(Glyph->GetWidth());
    else
        return TWinControl::GetPropText(p, v);
    return true;
}

bool TBitBtnWithColor::SetProp(const String &p, const TPropArgs &a, TFormReader &r) {
    if (p == "Cancel")
        Cancel = a.Bool();
    else if (p == "Default")
        Default = a.Bool();
    else if (p == "ModalResult")
        ModalResult = a.Int();
    else if (p == "Glyph") {
        r.LoadPicture(a, Glyph);
        Invalidate();
    } else
        return TWinControl::SetProp(p, a, r);
    return true;
}

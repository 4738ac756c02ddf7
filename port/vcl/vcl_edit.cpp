// TEdit: the caret and the selection, keys, mouse, clipboard, painting and
// properties by name.
#include <algorithm>

#include "vcl_clipboard.h"
#include "vcl_forms.h"
#include "vcl_reader.h"
#include "vcl_stdctrls.h"
#include "vcl_text.h"
#include "vcl_utf8.h"

using vxvcl::Utf8Count;
using vxvcl::Utf8Next;
using vxvcl::Utf8Offset;
using vxvcl::Utf8Prev;

namespace {

// Words are what lies between blanks, as the platform's edit sees them.
bool Blank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

TEdit::TEdit(TComponent *AOwner) : TWinControl(AOwner) {
    Width = 121, Height = 21;
    SetColor(clWindow);
    SetTabStop(true);
    Cursor = crDefault;
}

void TEdit::SetText(const String &s) {
    if (s == Caption) return;
    Caption = s;
    Anchor = Caret = 0;
    ScrollX = 0;
    Changed();
}

void TEdit::SetReadOnly(bool v) {
    ReadOnly = v;
    Invalidate();
}

int TEdit::GetSelStart() const {
    return Utf8Count(Caption, 0, SelFrom());
}

void TEdit::SetSelStart(int v) {
    Anchor = Caret = Utf8Offset(Caption, v < 0 ? 0 : v);
    ScrollToCaret();
    Invalidate();
}

int TEdit::GetSelLength() const {
    return Utf8Count(Caption, SelFrom(), SelTo());
}

void TEdit::SetSelLength(int v) {
    Anchor = SelFrom();
    Caret = Utf8Offset(Caption, v, Anchor);
    ScrollToCaret();
    Invalidate();
}

String TEdit::GetSelText() const {
    return Caption.substr(SelFrom(), SelTo() - SelFrom());
}

void TEdit::SetSelText(const String &s) {
    Replace(s);
}

int TEdit::GetCaretPos() const {
    return Utf8Count(Caption, 0, Caret);
}

void TEdit::SelectAll() {
    Anchor = 0;
    Caret = Caption.size();
    ScrollToCaret();
    Invalidate();
}

void TEdit::ClearSelection() {
    if (!ReadOnly && Anchor != Caret) Replace(String());
}

void TEdit::CopyToClipboard() {
    if (Anchor != Caret) vxvcl::ClipboardSetText(GetSelText());
}

void TEdit::CutToClipboard() {
    CopyToClipboard();
    ClearSelection();
}

void TEdit::PasteFromClipboard() {
    if (ReadOnly) return;
    vxvcl::ClipboardRequestText(this, [this](const String &text) {
        // A one-line edit takes the first line.
        size_t end = text.find_first_of("\r\n");
        String line = text.substr(0, end);
        if (!ReadOnly && vxvcl::Utf8Valid(line)) Replace(line);
    });
}

void TEdit::Changed() {
    Invalidate();
    if (CanFire() && OnChange) OnChange(this);
}

void TEdit::Replace(const String &s) {
    size_t from = SelFrom(), to = SelTo();
    String in = s;
    if (MaxLength > 0) {
        int kept = Utf8Count(Caption, 0, Caption.size()) - Utf8Count(Caption, from, to);
        int room = MaxLength - kept;
        in = in.substr(0, Utf8Offset(in, room < 0 ? 0 : room));
        // At the limit with nothing selected, a key changes nothing.
        if (in.empty() && from == to) return;
    }
    String text = Caption.substr(0, from) + in + Caption.substr(to);
    Anchor = Caret = from + in.size();
    bool differs = text != Caption;
    Caption = text;
    ScrollToCaret();
    if (differs)
        Changed();
    else
        Invalidate();
}

void TEdit::MoveCaret(size_t to, bool extend) {
    Caret = std::min(to, Caption.size());
    if (!extend) Anchor = Caret;
    ScrollToCaret();
    Invalidate();
}

size_t TEdit::WordStart(size_t i) const {
    // Back over blanks, then over the word.
    while (i > 0 && Blank(Caption[i - 1])) i--;
    while (i > 0 && !Blank(Caption[i - 1])) i--;
    return i;
}

size_t TEdit::WordEnd(size_t i) const {
    // Over the word, then over the blanks after it: the next word's start.
    while (i < Caption.size() && !Blank(Caption[i])) i++;
    while (i < Caption.size() && Blank(Caption[i])) i++;
    return i;
}

void TEdit::KeyDown(WORD &key, TShiftState shift) {
    TWeak<TEdit> self(this);
    TWinControl::KeyDown(key, shift);
    if (!self) return;
    bool extend = shift.Contains(ssShift), words = shift.Contains(ssCtrl);
    switch (key) {
    case VK_LEFT:
        MoveCaret(words ? WordStart(Caret) : Utf8Prev(Caption, Caret), extend);
        break;
    case VK_RIGHT:
        MoveCaret(words ? WordEnd(Caret) : Utf8Next(Caption, Caret), extend);
        break;
    case VK_HOME:
        MoveCaret(0, extend);
        break;
    case VK_END:
        MoveCaret(Caption.size(), extend);
        break;
    case VK_DELETE:
        if (extend) {
            if (!ReadOnly) CutToClipboard();
        } else if (!ReadOnly) {
            if (Anchor == Caret) Caret = Utf8Next(Caption, Caret);
            ClearSelection();
        }
        break;
    case VK_INSERT:
        if (words)
            CopyToClipboard();
        else if (extend)
            PasteFromClipboard();
        break;
    default:
        break;
    }
}

void TEdit::KeyPress(char &key) {
    TWeak<TEdit> self(this);
    TWinControl::KeyPress(key);
    if (!self) return;
    unsigned char c = (unsigned char)key;
    // Ctrl+A, Ctrl+C, Ctrl+V and Ctrl+X come as their control characters.
    if (c == 1) {
        SelectAll();
    } else if (c == 3) {
        CopyToClipboard();
    } else if (c == 22) {
        PasteFromClipboard();
    } else if (c == 24) {
        if (!ReadOnly) CutToClipboard();
    } else if (c == '\b') {
        if (ReadOnly) return;
        if (Anchor == Caret) Anchor = Utf8Prev(Caption, Caret);
        ClearSelection();
    } else if (c >= ' ' && c < 0x7F) {
        if (!ReadOnly) Replace(String(1, key));
    }
    // A lone byte of a longer character, and other control characters:
    // nothing.
}

void TEdit::KeyPressText(const String &text) {
    TWeak<TEdit> self(this);
    String in;
    bool refused = false;
    for (char ch : text) {
        char c = ch;
        TWinControl::KeyPress(c);
        if (!self) return;
        refused = refused || c == 0;
        in += c;
    }
    if (refused || ReadOnly || !vxvcl::Utf8Valid(in)) return;
    for (unsigned char c : in)
        if (c < ' ' || c == 0x7F) return;
    Replace(in);
}

int TEdit::TextLeftOf(size_t bytes) const {
    // The metric the canvas draws with, without touching the canvas's font
    // (a paint has set its ink there).
    return vxvcl::MeasureText(Caption.substr(0, bytes), *Font);
}

size_t TEdit::OffsetAt(int x) const {
    // The character boundary nearest to x.
    int rel = x - TextLeft() + ScrollX;
    size_t best = 0;
    int bestDist = rel < 0 ? -rel : rel;
    for (size_t i = Utf8Next(Caption, 0); i <= Caption.size(); i = Utf8Next(Caption, i)) {
        int d = TextLeftOf(i) - rel;
        if (d < 0) d = -d;
        if (d < bestDist) best = i, bestDist = d;
        if (i == Caption.size()) break;
    }
    return best;
}

size_t TEdit::CharUnder(int x) const {
    int rel = x - TextLeft() + ScrollX;
    size_t i = 0;
    while (i < Caption.size()) {
        size_t next = Utf8Next(Caption, i);
        if (next >= Caption.size() || TextLeftOf(next) > rel) break;
        i = next;
    }
    return i;
}

void TEdit::MouseDown(TMouseButton b, TShiftState s, int x, int y) {
    if (b == mbLeft) {
        if (s.Contains(ssDouble)) {
            // The word (or the run of blanks) under the pointer.
            size_t at = CharUnder(x), from = at, to = at;
            bool blank = at < Caption.size() && Blank(Caption[at]);
            while (from > 0 && Blank(Caption[from - 1]) == blank) from--;
            while (to < Caption.size() && Blank(Caption[to]) == blank) to++;
            Anchor = from;
            MoveCaret(to, true);
            Selecting = false;
        } else {
            MoveCaret(OffsetAt(x), s.Contains(ssShift));
            Selecting = true;
        }
    }
    TWinControl::MouseDown(b, s, x, y);
}

void TEdit::MouseMove(TShiftState s, int x, int y) {
    if (Selecting) MoveCaret(OffsetAt(x), true);
    TWinControl::MouseMove(s, x, y);
}

void TEdit::MouseUp(TMouseButton b, TShiftState s, int x, int y) {
    if (b == mbLeft) Selecting = false;
    TWinControl::MouseUp(b, s, x, y);
}

void TEdit::DoEnter() {
    if (AutoSelect && !EnteringByMouse) SelectAll();
    Invalidate();
}

void TEdit::DoExit() {
    Selecting = false;
    Invalidate();
}

void TEdit::ScrollToCaret() {
    ScrollToCaret(TextLeftOf(Caret), TextLeftOf(Caption.size()));
}

void TEdit::ScrollToCaret(int caret, int all) {
    int view = std::max(1, TextRight() - TextLeft());
    if (caret - ScrollX > view) ScrollX = caret - view;
    if (caret - ScrollX < 0) ScrollX = caret;
    // No empty room after the text while some of it is scrolled away.
    if (all - ScrollX < view) ScrollX = std::max(0, all - view);
}

void TEdit::Paint() {
    Canvas->Brush->SetColor(Color);
    Canvas->FillRect(GetClientRect());
    // Measured once: the scroll, the margins and the caret use them.
    int caret = TextLeftOf(Caret), all = TextLeftOf(Caption.size());
    ScrollToCaret(caret, all);
    bool focused = Focused();
    int th = Canvas->TextHeight(Caption), ty = (Height - th) / 2;
    int x0 = TextLeft() - ScrollX;
    TColor ink = IsEnabledChain() ? Font->GetColor() : clBtnShadow;
    Canvas->Font->SetColor(ink);
    Canvas->Brush->SetStyle(bsClear);
    if (focused && Anchor != Caret) {
        // The selection in the highlight colours; it shows while focused.
        size_t a = SelFrom(), b = SelTo();
        int xa = x0 + TextLeftOf(a), xb = x0 + TextLeftOf(b);
        Canvas->Brush->SetStyle(bsSolid);
        Canvas->Brush->SetColor(clHighlight);
        Canvas->FillRect(TRect(std::max(xa, TextLeft()), ty, std::min(xb, TextRight()), ty + th));
        Canvas->Brush->SetStyle(bsClear);
        if (a > 0) Canvas->TextOut(x0, ty, Caption.substr(0, a));
        Canvas->Font->SetColor(clHighlightText);
        Canvas->TextOut(xa, ty, Caption.substr(a, b - a));
        Canvas->Font->SetColor(ink);
        if (b < Caption.size()) Canvas->TextOut(xb, ty, Caption.substr(b));
    } else {
        Canvas->TextOut(x0, ty, Caption);
    }
    if (x0 < TextLeft() || x0 + all > TextRight()) {
        // A scrolled text ends at the margins.
        Canvas->Brush->SetStyle(bsSolid);
        Canvas->Brush->SetColor(Color);
        Canvas->FillRect(TRect(0, 0, TextLeft(), Height));
        Canvas->FillRect(TRect(TextRight(), 0, Width, Height));
    }
    // The sunken frame of two lines a side, as the platform's edits have.
    const struct {
        int In;
        TColor TopLeft, BottomRight;
    } frame[] = {{0, clBtnShadow, clBtnHighlight}, {1, (TColor)0x404040, clBtnFace}};
    for (const auto &l : frame) {
        int l0 = l.In, r0 = Width - 1 - l.In, b0 = Height - 1 - l.In;
        Canvas->Pen->SetColor(l.TopLeft);
        Canvas->MoveTo(l0, b0);
        Canvas->LineTo(l0, l0);
        Canvas->LineTo(r0, l0);
        Canvas->Pen->SetColor(l.BottomRight);
        Canvas->LineTo(r0, b0);
        Canvas->LineTo(l0, b0);
    }
    if (focused) {
        int x = x0 + caret;
        Canvas->Pen->SetColor(clWindowText);
        Canvas->MoveTo(x, ty);
        Canvas->LineTo(x, ty + th);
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
    else if (p == "MaxLength")
        v = IntToStr(MaxLength);
    else if (p == "AutoSelect")
        v = VxBoolText(AutoSelect);
    else
        return TWinControl::GetPropText(p, v);
    return true;
}

bool TEdit::SetProp(const String &p, const TPropArgs &a, TFormReader &r) {
    if (p == "Text")
        SetText(a.Words.empty() ? String() : a.Text());
    else if (p == "ReadOnly")
        SetReadOnly(a.Bool());
    else if (p == "MaxLength")
        SetMaxLength(a.Int());
    else if (p == "AutoSelect")
        SetAutoSelect(a.Bool());
    else if (p == "OnChange")
        r.Event(a, OnChange);
    else
        return TWinControl::SetProp(p, a, r);
    return true;
}

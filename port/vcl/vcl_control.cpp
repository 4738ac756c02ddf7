// TControl: geometry, state, painting, mouse input and properties by name.
#include "vcl_controls.h"
#include "vcl_forms.h"
#include "vcl_loop.h"
#include "vcl_menus.h"
#include "vcl_peer.h"
#include "vcl_reader.h"

TControl::TControl(TComponent *AOwner) : TComponent(AOwner), Font(new TFont), Canvas(new TCanvas) {
    Font->OnChange = [this] {
        ParentFont = false;
        FontChanged();
    };
}

TControl::~TControl() {
    MarkDestroying();
    if (Parent != nullptr) Parent->RemoveControl(this);
    Font->OnChange = nullptr;
    delete Font;
    delete Canvas;
}

void TControl::SetParent(TWinControl *p) {
    if (p == Parent) return;
    if (p == this) throw EInvalidOperation("A control cannot have itself as its parent");
    if (Parent != nullptr) {
        InvalidateParent();
        Parent->RemoveControl(this);
    }
    Parent = nullptr;
    if (p != nullptr) {
        p->InsertControl(this);
        Parent = p;
        if (ParentFont) {
            Font->OnChange = nullptr;
            Font->Assign(*p->Font);
            Font->OnChange = [this] {
                ParentFont = false;
                FontChanged();
            };
            FontChanged();
        }
        if (Align != alNone) p->Realign();
    }
    Invalidate();
}

TForm *TControl::GetParentForm() const {
    const TControl *c = this;
    while (c != nullptr) {
        if (const TForm *f = dynamic_cast<const TForm *>(c)) return const_cast<TForm *>(f);
        c = c->Parent;
    }
    return nullptr;
}

void TControl::SetBounds(int l, int t, int w, int h) {
    if (w < 0) w = 0;
    if (h < 0) h = 0;
    if (l == Left && t == Top && w == Width && h == Height) return;
    InvalidateParent();
    Left = l, Top = t, Width = w, Height = h;
    Invalidate();
}

TPoint TControl::ClientOrigin() const {
    TPoint p;
    for (const TControl *c = this; c != nullptr && dynamic_cast<const TForm *>(c) == nullptr;
         c = c->Parent)
        p.x += c->Left, p.y += c->Top;
    return p;
}

TPoint TControl::ClientToScreen(const TPoint &p) const {
    TPoint o = ClientOrigin();
    TPoint s(p.x + o.x, p.y + o.y);
    if (TForm *f = GetParentForm()) {
        int side, top, bottom;
        f->FrameSize(side, top, bottom);
        s.x += f->GetLeft() + side;
        s.y += f->GetTop() + top;
    }
    return s;
}

TPoint TControl::ScreenToClient(const TPoint &p) const {
    TPoint z = ClientToScreen(TPoint(0, 0));
    return TPoint(p.x - z.x, p.y - z.y);
}

void TControl::SetAlign(TAlign a) {
    if (a == Align) return;
    Align = a;
    if (Parent != nullptr) Parent->Realign();
}

void TControl::SetVisible(bool v) {
    if (v == Visible) return;
    Visible = v;
    InvalidateParent();
    Invalidate();
}

bool TControl::Showing() const {
    return Visible && Parent != nullptr && Parent->Showing();
}

void TControl::SetEnabled(bool v) {
    if (v == Enabled) return;
    Enabled = v;
    Invalidate();
}

bool TControl::IsEnabledChain() const {
    for (const TControl *c = this; c != nullptr; c = c->Parent)
        if (!c->Enabled) return false;
    return true;
}

void TControl::SetColor(TColor c) {
    if (c == Color) return;
    Color = c;
    if (TWinControl *w = dynamic_cast<TWinControl *>(this)) w->Brush->SetColor(c);
    Invalidate();
}

void TControl::SetParentFont(bool v) {
    ParentFont = v;
    if (v && Parent != nullptr) {
        Font->Assign(*Parent->Font);
        ParentFont = true;
    }
}

void TControl::SetCursor(TCursor c) {
    if (c == Cursor) return;
    Cursor = c;
    if (TForm *f = GetParentForm()) vxvcl::PeerUpdateFrame(f);
}

TPopupMenu *TControl::GetPopupMenu() const {
    return Popup.Get();
}

void TControl::SetPopupMenu(TPopupMenu *m) {
    Popup = m;
}

void TControl::SetCaption(const String &s) {
    if (s == Caption) return;
    Caption = s;
    Invalidate();
}

void TControl::Invalidate() {
    Dirty = true;
    if (TForm *f = GetParentForm()) vxvcl::PeerRedraw(f);
}

void TControl::InvalidateParent() {
    if (Parent != nullptr) Parent->Invalidate();
}

void TControl::Repaint() {
    Invalidate();
    if (vxvcl::Windowed()) {
        // The window draws every control through its canvas; no input is
        // handled here, inside the caller's handler.
        vxvcl::PeerFlush();
        return;
    }
    if (Showing() || dynamic_cast<TForm *>(this) != nullptr) PaintTo(nullptr, TPoint(0, 0));
}

void TControl::PaintTo(TCanvasTarget *target, TPoint origin) {
    Dirty = false;
    Canvas->Font->Assign(*Font);
    Canvas->Brush->SetColor(Color);
    Canvas->Brush->SetStyle(bsSolid);
    Canvas->Pen->SetColor(clBlack);
    Canvas->Pen->SetWidth(1);
    Canvas->SetPatternOrigin(TPoint(0, 0));
    Canvas->BeginPaint(target, origin);
    try {
        Paint();
    } catch (const std::exception &e) {
        // Shown from the loop: a paint (inside a window's draw) opens no box.
        String text = e.what();
        vxvcl::Defer(nullptr, [text] { Application->ShowException(Exception(text)); });
    } catch (...) {
        vxvcl::Defer(nullptr, [] { Application->ShowException(Exception("Unknown exception")); });
    }
    Canvas->EndPaint();
}

void TControl::Paint() {}

bool TControl::CanFire() const {
    if (IsDestroying()) return false;
    TForm *f = GetParentForm();
    return f == nullptr || !f->IsDestroying();
}

void TControl::Click() {
    if (CanFire() && OnClick) OnClick(this);
}

void TControl::DblClick() {
    if (CanFire() && OnDblClick) OnDblClick(this);
}

void TControl::MouseDown(TMouseButton b, TShiftState s, int x, int y) {
    if (CanFire() && OnMouseDown) OnMouseDown(this, b, s, x, y);
}

void TControl::MouseUp(TMouseButton b, TShiftState s, int x, int y) {
    if (CanFire() && OnMouseUp) OnMouseUp(this, b, s, x, y);
}

void TControl::MouseMove(TShiftState s, int x, int y) {
    if (CanFire() && OnMouseMove) OnMouseMove(this, s, x, y);
}

bool TControl::InNonClient(int x, int y) const {
    (void)x, (void)y;
    return false;
}

void TControl::NonClientMouseDown(TMouseButton b, int x, int y) {
    (void)b, (void)x, (void)y;
}

void TControl::NonClientMouseMove(int x, int y) {
    (void)x, (void)y;
}

void TControl::NonClientMouseUp(TMouseButton b, int x, int y) {
    (void)b, (void)x, (void)y;
}

void TControl::InputMouseDown(TMouseButton b, TShiftState s, int x, int y, bool dbl) {
    if (!IsEnabledChain() || !CanFire()) return;
    TWeak<TControl> self(this);
    if (InNonClient(x, y)) {
        // As the platform's scroll bar: the second press of a double click
        // is one more press, and the control takes no focus.
        Clicked = false;
        if (b == mbLeft) NonClientPressed = true;
        NonClientMouseDown(b, x, y);
        return;
    }
    if (b == mbLeft) {
        if (TWinControl *w = dynamic_cast<TWinControl *>(this)) {
            w->EnteringByMouse = true;
            w->SetFocus();
            if (!self) return;
            w->EnteringByMouse = false;
        }
        s << ssLeft;
        if (dbl) {
            s << ssDouble;
            Clicked = false;
            DblClick();
            if (!self) return;
        } else {
            Clicked = true;
        }
    } else if (b == mbRight) {
        s << ssRight;
    } else {
        s << ssMiddle;
    }
    MouseDown(b, s, x, y);
}

void TControl::InputMouseUp(TMouseButton b, TShiftState s, int x, int y) {
    if (!CanFire()) return;
    if (NonClientPressed) {
        if (b == mbLeft) {
            NonClientPressed = false;
            NonClientMouseUp(b, x, y);
        }
        return;
    }
    TWeak<TControl> self(this);
    if (b == mbLeft && Clicked) {
        Clicked = false;
        if (GetClientRect().Contains(TPoint(x, y)) && !InNonClient(x, y)) Click();
        if (!self) return;
    } else if (InNonClient(x, y)) {
        return;
    }
    MouseUp(b, s, x, y);
}

void TControl::InputMouseMove(TShiftState s, int x, int y) {
    if (!CanFire()) return;
    if (NonClientPressed) {
        NonClientMouseMove(x, y);
        return;
    }
    // Over the non-client area only a held press still follows the pointer.
    if (InNonClient(x, y) && !Clicked) return;
    MouseMove(s, x, y);
}

namespace {

const char *CursorName(TCursor c) {
    switch (c) {
    case crHandPoint:
        return "hand";
    case crHourGlass:
        return "hourglass";
    case crArrow:
        return "arrow";
    default:
        return "default";
    }
}

} // namespace

bool TControl::GetPropText(const String &p, String &v) const {
    if (p == "Left")
        v = IntToStr(Left);
    else if (p == "Top")
        v = IntToStr(Top);
    else if (p == "Width")
        v = IntToStr(Width);
    else if (p == "Height")
        v = IntToStr(Height);
    else if (p == "ClientWidth")
        v = IntToStr(GetClientWidth());
    else if (p == "ClientHeight")
        v = IntToStr(GetClientHeight());
    else if (p == "Visible")
        v = VxBoolText(Visible);
    else if (p == "Showing")
        v = VxBoolText(Showing());
    else if (p == "Enabled")
        v = VxBoolText(Enabled);
    else if (p == "Color")
        v = ColorToText(Color);
    else if (p == "Caption")
        v = Caption;
    else if (p == "Cursor")
        v = CursorName(Cursor);
    else if (p == "Font.Name")
        v = Font->GetName();
    else if (p == "Font.Height")
        v = IntToStr(Font->GetHeight());
    else if (p == "Font.Size")
        v = IntToStr(Font->GetSize());
    else if (p == "Font.Color")
        v = ColorToText(Font->GetColor());
    else if (p == "Font.Bold")
        v = VxBoolText(Font->GetStyle().Contains(fsBold));
    else if (p == "Font.Underline")
        v = VxBoolText(Font->GetStyle().Contains(fsUnderline));
    else if (p == "Parent")
        v = Parent ? Parent->GetName() : String();
    else
        return TComponent::GetPropText(p, v);
    return true;
}

bool TControl::SetProp(const String &p, const TPropArgs &a, TFormReader &r) {
    if (p == "Left")
        SetLeft(a.Int());
    else if (p == "Top")
        SetTop(a.Int());
    else if (p == "Width")
        SetWidth(a.Int());
    else if (p == "Height")
        SetHeight(a.Int());
    else if (p == "ClientWidth")
        SetClientWidth(a.Int());
    else if (p == "ClientHeight")
        SetClientHeight(a.Int());
    else if (p == "Bounds") {
        std::vector<int> b = a.Ints();
        if (b.size() != 4) throw EReadError("line " + IntToStr(a.Line) + ": four numbers expected");
        SetBounds(b[0], b[1], b[2], b[3]);
    } else if (p == "Visible")
        SetVisible(a.Bool());
    else if (p == "Enabled")
        SetEnabled(a.Bool());
    else if (p == "Color")
        SetColor(a.Color());
    else if (p == "Caption")
        SetCaption(a.Text());
    else if (p == "Cursor") {
        int c = a.Enum({"crDefault", "crHandPoint", "crHourGlass", "crArrow"});
        SetCursor(c == 1 ? crHandPoint : c == 2 ? crHourGlass : c == 3 ? crArrow : crDefault);
    } else if (p == "Align")
        SetAlign((TAlign)a.Enum({"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"}));
    else if (p == "Font.Name")
        Font->SetName(a.Text());
    else if (p == "Font.Height")
        Font->SetHeight(a.Int());
    else if (p == "Font.Size")
        Font->SetSize(a.Int());
    else if (p == "Font.Color")
        Font->SetColor(a.Color());
    else if (p == "Font.Style") {
        uint32_t bits = a.Set({"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"});
        TFontStyles s;
        for (int i = 0; i < 4; i++)
            if (bits & (1u << i)) s << (TFontStyle)i;
        Font->SetStyle(s);
        ParentFont = false;
    } else if (p == "ParentFont")
        SetParentFont(a.Bool());
    else if (p == "PopupMenu") {
        String name = a.Text();
        int line = a.Line;
        r.AddFixup([this, name, line, &r] {
            TPopupMenu *m = dynamic_cast<TPopupMenu *>(r.GetForm()->FindComponent(name));
            if (m == nullptr) r.Fail(line, "no popup menu " + name);
            SetPopupMenu(m);
        });
    } else if (p == "OnClick")
        r.Event(a, OnClick);
    else if (p == "OnDblClick")
        r.Event(a, OnDblClick);
    else if (p == "OnMouseDown")
        r.Event(a, OnMouseDown);
    else if (p == "OnMouseUp")
        r.Event(a, OnMouseUp);
    else if (p == "OnMouseMove")
        r.Event(a, OnMouseMove);
    else
        return TComponent::SetProp(p, a, r);
    return true;
}

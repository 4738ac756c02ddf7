// TControl: geometry, state, painting and mouse input.
#include "vcl_controls.h"
#include "vcl_forms.h"
#include "vcl_loop.h"
#include "vcl_menus.h"
#include "vcl_peer.h"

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

void TControl::InputMouseDown(TMouseButton b, TShiftState s, int x, int y, bool dbl) {
    if (!IsEnabledChain() || !CanFire()) return;
    TWeak<TControl> self(this);
    if (b == mbLeft) {
        if (TWinControl *w = dynamic_cast<TWinControl *>(this)) w->SetFocus();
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
    TWeak<TControl> self(this);
    if (b == mbLeft && Clicked) {
        Clicked = false;
        if (GetClientRect().Contains(TPoint(x, y))) Click();
        if (!self) return;
    }
    MouseUp(b, s, x, y);
}

void TControl::InputMouseMove(TShiftState s, int x, int y) {
    if (!CanFire()) return;
    MouseMove(s, x, y);
}

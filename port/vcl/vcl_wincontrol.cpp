// TWinControl: children, alignment, focus, tab order, key input and properties
// by name.
#include <algorithm>

#include "vcl_controls.h"
#include "vcl_forms.h"
#include "vcl_reader.h"

TWinControl::TWinControl(TComponent *AOwner) : TControl(AOwner), Brush(new TBrush) {
    Brush->SetColor(Color);
    Brush->OnChange = [this] { Invalidate(); };
}

TWinControl::~TWinControl() {
    MarkDestroying();
    // Children that no owner deletes go with their parent.
    while (!Controls.empty()) {
        TControl *c = Controls.back();
        if (c->GetOwner() != nullptr) {
            RemoveControl(c);
            c->Parent = nullptr;
        } else {
            delete c;
        }
    }
    Brush->OnChange = nullptr;
    delete Brush;
}

void TWinControl::InsertControl(TControl *c) {
    Controls.push_back(c);
}

void TWinControl::RemoveControl(TControl *c) {
    Controls.erase(std::remove(Controls.begin(), Controls.end(), c), Controls.end());
    Invalidate();
}

TControl *TWinControl::ControlAtPos(TPoint p, bool enabledOnly) {
    // Windowed children lie above the others; the last one is on top.
    for (int pass = 0; pass < 2; pass++) {
        for (auto it = Controls.rbegin(); it != Controls.rend(); ++it) {
            TControl *c = *it;
            bool windowed = dynamic_cast<TWinControl *>(c) != nullptr;
            if (windowed != (pass == 0) || !c->GetVisible()) continue;
            if (enabledOnly && !c->GetEnabled()) continue;
            if (!c->GetBoundsRect().Contains(p)) continue;
            if (TWinControl *w = dynamic_cast<TWinControl *>(c))
                return w->ControlAtPos(TPoint(p.x - c->GetLeft(), p.y - c->GetTop()), enabledOnly);
            return c;
        }
    }
    return this;
}

void TWinControl::SetBounds(int l, int t, int w, int h) {
    TControl::SetBounds(l, t, w, h);
    Realign();
}

void TWinControl::Realign() {
    for (TControl *c : Controls)
        if (c->GetAlign() == alClient) c->SetBounds(0, 0, GetClientWidth(), GetClientHeight());
}

int TWinControl::GetTabOrder() const {
    if (Parent == nullptr) return -1;
    std::vector<TWinControl *> list = Parent->TabList();
    for (size_t i = 0; i < list.size(); i++)
        if (list[i] == this) return (int)i;
    return -1;
}

void TWinControl::SetTabOrder(int v) {
    if (Parent == nullptr) return;
    // The windowed children keep their tab order as their order in
    // Controls; move this one among them.
    std::vector<TWinControl *> list = Parent->TabList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (v < 0) v = 0;
    if ((size_t)v > list.size()) v = (int)list.size();
    list.insert(list.begin() + v, this);
    std::vector<TControl *> &all = Parent->Controls;
    size_t k = 0;
    for (TControl *&c : all)
        if (dynamic_cast<TWinControl *>(c) != nullptr) c = list[k++];
}

std::vector<TWinControl *> TWinControl::TabList() const {
    std::vector<TWinControl *> out;
    for (TControl *c : Controls)
        if (TWinControl *w = dynamic_cast<TWinControl *>(c)) out.push_back(w);
    return out;
}

bool TWinControl::CanFocus() const {
    if (dynamic_cast<const TForm *>(this) != nullptr) return Visible && Enabled;
    return Showing() && IsEnabledChain();
}

bool TWinControl::Focused() const {
    TForm *f = GetParentForm();
    return f != nullptr && f->GetActiveControl() == this;
}

void TWinControl::SetFocus() {
    TForm *f = GetParentForm();
    if (f == nullptr || f == this || !CanFocus()) return;
    f->SetActiveControl(this);
}

bool TWinControl::WantsKey(WORD key) const {
    (void)key;
    return false;
}

void TWinControl::Paint() {
    Canvas->Brush->Assign(*Brush);
    Canvas->FillRect(GetClientRect());
}

void TWinControl::KeyDown(WORD &key, TShiftState shift) {
    if (CanFire() && OnKeyDown) OnKeyDown(this, key, shift);
}

void TWinControl::KeyPress(char &key) {
    if (CanFire() && OnKeyPress) OnKeyPress(this, key);
}

void TWinControl::KeyUp(WORD &key, TShiftState shift) {
    if (CanFire() && OnKeyUp) OnKeyUp(this, key, shift);
}

void TWinControl::KeyPressText(const String &text) {
    TWeak<TWinControl> self(this);
    for (char ch : text) {
        char c = ch;
        KeyPress(c);
        if (!self) return;
    }
}

void TWinControl::InputKey(WORD key, char ch, TShiftState shift) {
    InputKey(key, ch != 0 ? String(1, ch) : String(), shift);
}

void TWinControl::InputKey(WORD key, const String &text, TShiftState shift) {
    if (!CanFire() || !IsEnabledChain()) return;
    TWeak<TWinControl> self(this);
    TWeak<TForm> form(GetParentForm());
    WORD k = key;
    if (key != 0) {
        KeyDown(k, shift);
        if (!self) return;
    }
    if (key == 0 || k != 0) {
        bool accel = shift.Contains(ssAlt) && ((k >= 'A' && k <= 'Z') || (k >= '0' && k <= '9'));
        bool dialog = k == VK_ESCAPE || k == VK_RETURN || k == VK_TAB || accel;
        if (dialog && !WantsKey(k) && form && form->DialogKey(k, shift)) return;
        if (!self) return;
        if (text.size() == 1) {
            char c = text[0];
            KeyPress(c);
        } else if (!text.empty()) {
            KeyPressText(text);
        }
        if (!self) return;
    }
    if (key == 0) return;
    WORD up = key;
    KeyUp(up, shift);
}

bool TWinControl::GetPropText(const String &p, String &v) const {
    if (p == "TabOrder")
        v = IntToStr(GetTabOrder());
    else if (p == "TabStop")
        v = VxBoolText(TabStop);
    else if (p == "Focused")
        v = VxBoolText(Focused());
    else
        return TControl::GetPropText(p, v);
    return true;
}

bool TWinControl::SetProp(const String &p, const TPropArgs &a, TFormReader &r) {
    if (p == "TabOrder")
        SetTabOrder(a.Int());
    else if (p == "TabStop")
        SetTabStop(a.Bool());
    else if (p == "OnKeyDown")
        r.Event(a, OnKeyDown);
    else if (p == "OnKeyUp")
        r.Event(a, OnKeyUp);
    else if (p == "OnKeyPress")
        r.Event(a, OnKeyPress);
    else
        return TControl::SetProp(p, a, r);
    return true;
}

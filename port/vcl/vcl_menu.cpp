// TPopupMenu and TMenuItem.
#include <algorithm>

#include "vcl_loop.h"
#include "vcl_menus.h"
#include "vcl_peer.h"
#include "vcl_reader.h"
#include "vcl_stdctrls.h"
#include "vcl_text.h"

// Keeps popup menus and their items, and lays out and paints an open menu. Popup stays in a nested
// modal run until Choose or CloseUp clears Open, the menu is deleted or the application
// terminates; a chosen item's click is then deferred to the loop. Menu and item point at each
// other and each destructor breaks the link, so either may go first. An item's setters report to
// the menu, whose Changed sends OnChange.
TMenuItem::TMenuItem(TComponent *AOwner) : TComponent(AOwner) {}

TMenuItem::~TMenuItem() {
    MarkDestroying();
    if (Menu != nullptr) Menu->Remove(this);
}

void TMenuItem::Changed() {
    if (Menu != nullptr) Menu->Changed(this, false);
}

void TMenuItem::SetCaption(const String &s) {
    if (s == Caption) return;
    Caption = s;
    Changed();
}

void TMenuItem::SetEnabled(bool v) {
    if (v == Enabled) return;
    Enabled = v;
    Changed();
}

void TMenuItem::SetVisible(bool v) {
    if (v == Visible) return;
    Visible = v;
    Changed();
}

void TMenuItem::Click() {
    // Tested at the time of the click, so an item disabled after it was chosen does not fire.
    if (!Enabled || IsDestroying()) return;
    if (OnClick) OnClick(this);
}

bool TMenuItem::GetPropText(const String &p, String &v) const {
    if (p == "Caption")
        v = Caption;
    else if (p == "Enabled")
        v = VxBoolText(Enabled);
    else if (p == "Visible")
        v = VxBoolText(Visible);
    else
        return TComponent::GetPropText(p, v);
    return true;
}

bool TMenuItem::SetProp(const String &p, const TPropArgs &a, TFormReader &r) {
    if (p == "Caption")
        SetCaption(a.Text());
    else if (p == "Enabled")
        SetEnabled(a.Bool());
    else if (p == "Visible")
        SetVisible(a.Bool());
    else if (p == "OnClick")
        r.Event(a, OnClick);
    else
        return TComponent::SetProp(p, a, r);
    return true;
}

TPopupMenu::TPopupMenu(TComponent *AOwner) : TComponent(AOwner), Font(new TFont) {}

TPopupMenu::~TPopupMenu() {
    MarkDestroying();
    Open = false;
    vxvcl::PeerHidePopup(this);
    // The items are not deleted here. Clearing their back pointers keeps their destructors from
    // calling Remove on a menu that is gone.
    for (TMenuItem *i : Items) i->Menu = nullptr;
    Items.clear();
    delete Font;
}

void TPopupMenu::Changed(TMenuItem *source, bool rebuild) {
    if (IsDestroying() || IsLoading() || !OnChange) return;
    OnChange(this, source, rebuild);
}

void TPopupMenu::Add(TMenuItem *item) {
    if (item == nullptr || item->Menu == this) return;
    // An item is in one menu at a time; moving it sends OnChange from the old menu as well as the
    // new one.
    if (item->Menu != nullptr) item->Menu->Remove(item);
    Items.push_back(item);
    item->Menu = this;
    Changed(item, true);
}

void TPopupMenu::Remove(TMenuItem *item) {
    auto it = std::find(Items.begin(), Items.end(), item);
    if (it == Items.end()) return;
    Items.erase(it);
    item->Menu = nullptr;
    // The source is null because the item may be in the middle of its own destructor.
    Changed(nullptr, true);
}

void TPopupMenu::Popup(int X, int Y) {
    if (Open || IsDestroying()) return;
    // OnChange, or a handler run by the modal loop, may delete this menu. The weak pointer is
    // tested after both, before a member is touched again.
    TWeak<TPopupMenu> self(this);
    // The enabling of the items is brought up to date before it opens.
    Changed(nullptr, true);
    if (!self) return;
    At = TPoint(X, Y);
    Chosen = nullptr;
    Open = true;
    vxvcl::PeerShowPopup(this);
    vxvcl::ModalFrame frame;
    frame.Menu = this;
    frame.Depth = vxvcl::ModalDepth() + 1;
    // self is tested first, since Open cannot be read once the menu is deleted.
    vxvcl::RunModal(frame, [&] { return !self || !Open || Application->GetTerminated(); });
    if (!self) return;
    Open = false;
    vxvcl::PeerHidePopup(this);
    // The chosen item's click comes from the loop, after the caller of
    // Popup has returned.
    if (TMenuItem *item = Chosen.Get()) vxvcl::Defer(item, [item] { item->Click(); });
    Chosen = nullptr;
}

void TPopupMenu::Choose(TMenuItem *item) {
    if (!Open || item == nullptr || item->Menu != this) return;
    // Choosing a disabled item, a hidden one or a separator leaves the menu open.
    if (!item->GetEnabled() || !item->GetVisible() || item->IsLine()) return;
    Chosen = item;
    Open = false;
}

void TPopupMenu::CloseUp() {
    Open = false;
}

// Rows start at y = 2 and hidden items take no room. After a normal item and a separator the third
// row starts at 2 + 18 + 8 = 28 and ends at 46. A hidden item or an index out of range gives a
// default TRect.
TRect TPopupMenu::ItemRect(int i) const {
    int y = 2;
    int w = MenuWidth();
    for (int k = 0; k < (int)Items.size(); k++) {
        const TMenuItem *m = Items[(size_t)k];
        if (!m->GetVisible()) {
            if (k == i) return TRect();
            continue;
        }
        int h = m->IsLine() ? 8 : 18;
        if (k == i) return TRect(2, y, w - 2, y + h);
        y += h;
    }
    return TRect();
}

int TPopupMenu::MenuWidth() const {
    int w = 0;
    for (const TMenuItem *m : Items) {
        if (!m->GetVisible() || m->IsLine()) continue;
        int tw = vxvcl::MeasureText(StripHotkey(m->GetCaption()), *Font);
        if (tw > w) w = tw;
    }
    // The 4 covers the margin of 2 on both sides, the 40 a gap of 20 beside the text on each side.
    // Text 60 wide gives 104: the row spans 2 to 102 and PaintMenu puts the text at 22.
    return w + 4 + 40;
}

int TPopupMenu::MenuHeight() const {
    // Must use the same row heights and margins as ItemRect, or the last row would not fit the
    // window.
    int h = 4;
    for (const TMenuItem *m : Items)
        if (m->GetVisible()) h += m->IsLine() ? 8 : 18;
    return h;
}

void TPopupMenu::PaintMenu(TCanvas *c, int hot) const {
    int w = MenuWidth(), h = MenuHeight();
    c->Brush->SetColor(clBtnFace);
    c->FillRect(TRect(0, 0, w, h));
    c->Pen->SetColor(clBtnShadow);
    // With a clear brush Rectangle draws just the outline and keeps the background.
    c->Brush->SetStyle(bsClear);
    c->Rectangle(0, 0, w, h);
    c->Brush->SetStyle(bsSolid);
    for (int i = 0; i < (int)Items.size(); i++) {
        const TMenuItem *m = Items[(size_t)i];
        if (!m->GetVisible()) continue;
        TRect r = ItemRect(i);
        if (m->IsLine()) {
            c->Pen->SetColor(clBtnShadow);
            c->MoveTo(r.Left + 1, r.Top + 3);
            c->LineTo(r.Right - 1, r.Top + 3);
            // A white line right below the shadow line makes the separator look engraved.
            c->Pen->SetColor(clWhite);
            c->MoveTo(r.Left + 1, r.Top + 4);
            c->LineTo(r.Right - 1, r.Top + 4);
            continue;
        }
        bool lit = i == hot && m->GetEnabled();
        c->Brush->SetColor(lit ? clHighlight : clBtnFace);
        c->FillRect(r);
        c->Font->Assign(*Font);
        c->Font->SetColor(!m->GetEnabled() ? clBtnShadow : (lit ? clHighlightText : clBlack));
        c->Brush->SetStyle(bsClear);
        c->TextOut(r.Left + 20, r.Top + 2, StripHotkey(m->GetCaption()));
        c->Brush->SetStyle(bsSolid);
    }
}

bool TPopupMenu::GetPropText(const String &p, String &v) const {
    if (p == "Open")
        v = VxBoolText(Open);
    else if (p == "Count")
        v = IntToStr((long long)Items.size());
    else if (p == "AutoPopup")
        v = VxBoolText(AutoPopup);
    else
        return TComponent::GetPropText(p, v);
    return true;
}

bool TPopupMenu::SetProp(const String &p, const TPropArgs &a, TFormReader &r) {
    if (p == "AutoPopup")
        SetAutoPopup(a.Bool());
    else if (p == "OnChange")
        r.Event(a, OnChange);
    else
        return TComponent::SetProp(p, a, r);
    return true;
}

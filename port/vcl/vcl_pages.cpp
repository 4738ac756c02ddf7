// TPageControl and TTabSheet.
#include <algorithm>

#include "vcl_extctrls.h"
#include "vcl_forms.h"
#include "vcl_reader.h"
#include "vcl_stdctrls.h"

// Shows one of several sheets at a time beside a strip of tabs. A sheet joins through
// SetPageControl or SetParent, which lead to InsertPage, and leaves through RemovePage; these keep
// the page list, the sheet's back pointer and Active in step. SetActivePage shows the new sheet
// and hides the old one. PlacePages gives the sheets one common rectangle and runs again when
// bounds, tab position or tab height change. Painting and mouse handling both use TabRect, so a
// click lands on the tab that was drawn.
TTabSheet::TTabSheet(TComponent *AOwner) : TWinControl(AOwner) {
    Visible = false;
}

TTabSheet::~TTabSheet() {
    MarkDestroying();
    if (PageControl != nullptr) PageControl->RemovePage(this);
}

void TTabSheet::SetPageControl(TPageControl *pc) {
    if (pc == PageControl) return;
    if (PageControl != nullptr) PageControl->RemovePage(this);
    PageControl = nullptr;
    if (pc != nullptr) {
        // The base class is named on purpose: this class's SetParent would see a page control and
        // call SetPageControl again without end.
        TWinControl::SetParent(pc);
        pc->InsertPage(this);
    }
}

// A page control as parent makes this one of its pages; another parent, or null, ends its
// membership.
void TTabSheet::SetParent(TWinControl *p) {
    if (TPageControl *pc = dynamic_cast<TPageControl *>(p)) {
        SetPageControl(pc);
        return;
    }
    if (PageControl != nullptr) PageControl->RemovePage(this);
    TWinControl::SetParent(p);
}

int TTabSheet::GetPageIndex() const {
    if (PageControl == nullptr) return -1;
    auto &v = PageControl->Pages;
    auto it = std::find(v.begin(), v.end(), this);
    return it == v.end() ? -1 : (int)(it - v.begin());
}

bool TTabSheet::GetPropText(const String &p, String &v) const {
    if (p == "PageIndex")
        v = IntToStr(GetPageIndex());
    else
        return TWinControl::GetPropText(p, v);
    return true;
}

TPageControl::TPageControl(TComponent *AOwner) : TWinControl(AOwner) {
    Width = 289, Height = 193;
    SetTabStop(true);
}

TPageControl::~TPageControl() {
    MarkDestroying();
    // The sheets' back pointers are cleared so that their destructors do not call RemovePage on a
    // control that is gone.
    for (TTabSheet *s : Pages) s->PageControl = nullptr;
    Pages.clear();
    Active = nullptr;
}

void TPageControl::InsertPage(TTabSheet *s) {
    Pages.push_back(s);
    s->PageControl = this;
    s->Visible = false;
    PlacePages();
    // The first page to join becomes the active one. The back pointer must already be set, since
    // SetActivePage ignores sheets of other controls.
    if (Active == nullptr) SetActivePage(s);
    Invalidate();
}

void TPageControl::RemovePage(TTabSheet *s) {
    Pages.erase(std::remove(Pages.begin(), Pages.end(), s), Pages.end());
    s->PageControl = nullptr;
    if (Active == s) {
        // Cleared before the next page is chosen, so SetActivePage does not call SetVisible on the
        // leaving sheet, which may be in its destructor.
        Active = nullptr;
        if (!Pages.empty() && !IsDestroying()) SetActivePage(Pages.front());
    }
    Invalidate();
}

TTabSheet *TPageControl::GetPage(int i) const {
    return i >= 0 && (size_t)i < Pages.size() ? Pages[(size_t)i] : nullptr;
}

void TPageControl::SetActivePage(TTabSheet *s) {
    if (s != nullptr && s->PageControl != this) return;
    if (s == Active) return;
    TTabSheet *old = Active;
    // Set before the visibility changes, so code those calls run already sees the new page.
    Active = s;
    if (s != nullptr) s->SetVisible(true);
    if (old != nullptr) old->SetVisible(false);
    Invalidate();
}

int TPageControl::GetActivePageIndex() const {
    return Active ? Active->GetPageIndex() : -1;
}

void TPageControl::SetActivePageIndex(int i) {
    // An index out of range becomes null, which leaves no page active.
    SetActivePage(GetPage(i));
}

void TPageControl::SetTabPosition(TTabPosition p) {
    TabPosition = p;
    PlacePages();
}

void TPageControl::SetTabHeight(int v) {
    TabHeight = v < 0 ? 0 : v;
    PlacePages();
}

void TPageControl::SetTabWidth(int v) {
    TabWidth = v < 0 ? 0 : v;
    Invalidate();
}

TRect TPageControl::DisplayRect() const {
    // An unset tab height counts as 18, and one more pixel separates strip and sheet. At 289 by
    // 193 with tabs on top, the sheet gets (2, 21) to (287, 191).
    int tab = (TabHeight > 0 ? TabHeight : 18) + 1;
    if (TabPosition == tpBottom) return TRect(2, 2, Width - 2, Height - 2 - tab);
    return TRect(2, 2 + tab, Width - 2, Height - 2);
}

void TPageControl::PlacePages() {
    TRect d = DisplayRect();
    for (TTabSheet *s : Pages) s->SetBounds(d.Left, d.Top, d.Width(), d.Height());
    Invalidate();
}

void TPageControl::SetBounds(int l, int t, int w, int h) {
    TWinControl::SetBounds(l, t, w, h);
    PlacePages();
}

void TPageControl::Loaded() {
    PlacePages();
}

// The index must be that of an existing page. Without a fixed width, a tab is as wide as its
// caption plus 12, so captions 30 and 40 wide put the second tab from 44 to 96.
TRect TPageControl::TabRect(int i) const {
    int th = TabHeight > 0 ? TabHeight : 18;
    int x = 2;
    for (int k = 0; k < i; k++) {
        int w = TabWidth > 0 ? TabWidth : Canvas->TextWidth(Pages[(size_t)k]->GetCaption()) + 12;
        x += w;
    }
    int w = TabWidth > 0 ? TabWidth : Canvas->TextWidth(Pages[(size_t)i]->GetCaption()) + 12;
    int y = TabPosition == tpBottom ? Height - 2 - th : 2;
    return TRect(x, y, x + w, y + th);
}

void TPageControl::Paint() {
    Canvas->Brush->SetColor(Color);
    Canvas->FillRect(GetClientRect());
    for (size_t i = 0; i < Pages.size(); i++) {
        TRect r = TabRect((int)i);
        Canvas->Brush->SetColor(Pages[i] == Active ? Color : clBtnShadow);
        Canvas->FillRect(r);
        // Tabs of 8 pixels or less in either direction are drawn without their caption.
        if (r.Height() > 8 && r.Width() > 8) {
            Canvas->Brush->SetStyle(bsClear);
            Canvas->TextOut(r.Left + 6, r.Top + 2, StripHotkey(Pages[i]->GetCaption()));
            Canvas->Brush->SetStyle(bsSolid);
        }
    }
}

void TPageControl::MouseDown(TMouseButton b, TShiftState s, int x, int y) {
    if (b == mbLeft) {
        for (size_t i = 0; i < Pages.size(); i++) {
            if (TabRect((int)i).Contains(TPoint(x, y)) && Pages[i] != Active) {
                SetActivePage(Pages[i]);
                // SetActivePage sends no OnChange itself, so the event comes from a click on
                // another tab and not from a change made by code.
                if (CanFire() && OnChange) OnChange(this);
                break;
            }
        }
    }
    TWinControl::MouseDown(b, s, x, y);
}

bool TPageControl::GetPropText(const String &p, String &v) const {
    if (p == "ActivePageIndex")
        v = IntToStr(GetActivePageIndex());
    else if (p == "ActivePage")
        v = Active ? Active->GetName() : String();
    else if (p == "PageCount")
        v = IntToStr((long long)Pages.size());
    else
        return TWinControl::GetPropText(p, v);
    return true;
}

bool TPageControl::SetProp(const String &p, const TPropArgs &a, TFormReader &r) {
    if (p == "TabPosition")
        SetTabPosition((TTabPosition)a.Enum({"tpTop", "tpBottom"}));
    else if (p == "TabHeight")
        SetTabHeight(a.Int());
    else if (p == "TabWidth")
        SetTabWidth(a.Int());
    else if (p == "ActivePage") {
        String name = a.Text();
        int line = a.Line;
        // Looked up later, as the sheet may not have been read yet. The reader is captured by
        // reference and must still exist when the fixup runs.
        r.AddFixup([this, name, line, &r] {
            TTabSheet *s = dynamic_cast<TTabSheet *>(r.GetForm()->FindComponent(name));
            if (s == nullptr || s->GetPageControl() != this) r.Fail(line, "no page " + name);
            SetActivePage(s);
        });
    } else if (p == "OnChange")
        r.Event(a, OnChange);
    else
        return TWinControl::SetProp(p, a, r);
    return true;
}

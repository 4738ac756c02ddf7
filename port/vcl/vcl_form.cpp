// TForm: frames, placement, showing, closing, modal runs, dialog keys,
// properties by name.
#include "vcl_forms.h"
#include "vcl_loop.h"
#include "vcl_peer.h"
#include "vcl_reader.h"
#include "vcl_stdctrls.h"

#include <functional>
#include <vector>

TForm::TForm(TComponent *AOwner) : TWinControl(AOwner) {
    Visible = false;
    Width = 320, Height = 240;
    vxvcl::AddForm(this);
}

TForm::~TForm() {
    MarkDestroying();
    vxvcl::ForgetForm(this);
    vxvcl::PeerDestroyForm(this);
}

void TForm::FrameSize(int &side, int &top, int &bottom) const {
    switch (BorderStyle) {
    case bsNone:
        side = top = bottom = 0;
        return;
    case bsSizeable:
    case bsSizeToolWin:
        side = bottom = 4, top = 23;
        return;
    default:
        side = bottom = 3, top = 22;
        return;
    }
}

int TForm::GetClientWidth() const {
    int s, t, b;
    FrameSize(s, t, b);
    return Width - 2 * s;
}

int TForm::GetClientHeight() const {
    int s, t, b;
    FrameSize(s, t, b);
    return Height - t - b;
}

void TForm::SetClientWidth(int v) {
    int s, t, b;
    FrameSize(s, t, b);
    SetWidth(v + 2 * s);
}

void TForm::SetClientHeight(int v) {
    int s, t, b;
    FrameSize(s, t, b);
    SetHeight(v + t + b);
}

void TForm::SetBorderStyle(TFormBorderStyle s) {
    if (s == BorderStyle) return;
    // The client area keeps its size, as a definition sets it.
    int cw = GetClientWidth(), ch = GetClientHeight();
    BorderStyle = s;
    SetClientWidth(cw);
    SetClientHeight(ch);
    vxvcl::PeerUpdateFrame(this);
}

void TForm::SetAlphaBlend(bool v) {
    AlphaBlend = v;
    vxvcl::PeerUpdateFrame(this);
}

void TForm::SetAlphaBlendValue(int v) {
    AlphaBlendValue = v < 0 ? 0 : (v > 255 ? 255 : v);
    vxvcl::PeerUpdateFrame(this);
}

void TForm::SetCaption(const String &s) {
    if (s == Caption) return;
    Caption = s;
    vxvcl::PeerUpdateFrame(this);
}

TWinControl *TForm::GetActiveControl() const {
    return Active.Get();
}

void TForm::SetActiveControl(TWinControl *c) {
    TWinControl *old = Active.Get();
    Active = c;
    if (old != nullptr) old->Invalidate();
    if (c != nullptr) c->Invalidate();
    if (!Visible) return;
    TWinControl *was = Entered.Get();
    if (was == c) return;
    Entered = c;
    if (was != nullptr && !was->IsDestroying()) was->DoExit();
    if (c != nullptr && Entered.Get() == c) c->DoEnter();
}

namespace {

// The controls Tab visits, in tab order, depth first.
std::vector<TWinControl *> TabCycle(TWinControl *form) {
    std::vector<TWinControl *> order;
    std::function<void(TWinControl *)> walk = [&](TWinControl *w) {
        for (TWinControl *c : w->TabList()) {
            if (c->GetTabStop() && c->CanFocus()) order.push_back(c);
            walk(c);
        }
    };
    walk(form);
    return order;
}

} // namespace

void TForm::FocusOnShow() {
    TWinControl *c = Active.Get();
    if (c == nullptr || !c->CanFocus()) {
        std::vector<TWinControl *> order = TabCycle(this);
        c = order.empty() ? nullptr : order.front();
    }
    if (c != nullptr) SetActiveControl(c);
}

void TForm::PlaceOnShow() {
    int sw = Screen->GetWidth(), sh = Screen->GetHeight();
    TForm *owner = dynamic_cast<TForm *>(GetOwner());
    TPosition p = Position;
    if (p == poOwnerFormCenter && (owner == nullptr || !owner->GetVisible())) p = poScreenCenter;
    if (p == poScreenCenter || p == poDesktopCenter) {
        SetBounds((sw - Width) / 2, (sh - Height) / 2, Width, Height);
    } else if (p == poOwnerFormCenter) {
        SetBounds(owner->GetLeft() + (owner->GetWidth() - Width) / 2,
                  owner->GetTop() + (owner->GetHeight() - Height) / 2, Width, Height);
    }
}

void TForm::SetVisible(bool v) {
    if (v == Visible) return;
    if (v) {
        TWeak<TForm> self(this);
        PlaceOnShow();
        Visible = true;
        Invalidate();
        if (CanFire() && OnShow) {
            vxvcl::Guard([&] { OnShow(this); });
            if (!self) return;
        }
        if (!Visible) return;
        // Focused before its window first draws, so that shows the mark.
        FocusOnShow();
        if (self && Visible) vxvcl::PeerShowForm(this);
    } else {
        Visible = false;
        Entered = nullptr;
        vxvcl::PeerHideForm(this);
        if (CanFire() && OnHide) OnHide(this);
    }
}

void TForm::Show() {
    SetVisible(true);
}

void TForm::Hide() {
    SetVisible(false);
}

void TForm::Close() {
    if (Modal) {
        ModalResult = mrCancel;
        return;
    }
    TCloseAction action = caHide;
    if (CanFire() && OnClose) OnClose(this, action);
    if (action == caHide)
        Hide();
    else if (action == caFree)
        Release();
}

void TForm::Release() {
    vxvcl::ReleaseForm(this);
}

int TForm::ShowModal() {
    if (Visible || Modal) throw EInvalidOperation("Cannot make a visible window modal");
    TWeak<TForm> self(this);
    Modal = true;
    ModalResult = mrNone;
    vxvcl::ModalFrame frame;
    frame.Form = this;
    frame.Depth = vxvcl::ModalDepth() + 1;
    Show();
    int result = mrCancel;
    TCloseAction action = caHide;
    for (;;) {
        vxvcl::RunModal(
            frame, [&] { return !self || ModalResult != mrNone || Application->GetTerminated(); });
        if (!self) return mrCancel; // deleted inside its own run
        if (Application->GetTerminated() && ModalResult == mrNone) ModalResult = mrCancel;
        // Closing: OnClose may keep the form (caNone).
        action = caHide;
        if (CanFire() && OnClose) vxvcl::Guard([&] { OnClose(this, action); });
        if (!self) return mrCancel;
        if (action != caNone || Application->GetTerminated()) break;
        ModalResult = mrNone;
    }
    result = ModalResult;
    Modal = false;
    Hide();
    if (self && action == caFree) Release();
    // The outermost run leaves no released form behind (this one included:
    // nothing here touches the form any more).
    if (vxvcl::ModalDepth() == 0) vxvcl::FlushReleases();
    return result;
}

namespace {

// The first button of the form, depth first, that shows, is enabled and
// passes the test: the one a dialog key clicks.
TBitBtnWithColor *ShowingButton(TWinControl *form,
                                const std::function<bool(TBitBtnWithColor *)> &test) {
    std::vector<TWinControl *> stack{form};
    while (!stack.empty()) {
        TWinControl *w = stack.back();
        stack.pop_back();
        for (TControl *c : w->GetControls()) {
            if (TBitBtnWithColor *b = dynamic_cast<TBitBtnWithColor *>(c))
                if (test(b) && b->Showing() && b->IsEnabledChain()) return b;
            if (TWinControl *cw = dynamic_cast<TWinControl *>(c)) stack.push_back(cw);
        }
    }
    return nullptr;
}

} // namespace

bool TForm::DialogKey(WORD key, TShiftState shift) {
    if (key == VK_ESCAPE || key == VK_RETURN) {
        // The showing, enabled cancel (Esc) or default (Enter) button.
        bool cancel = key == VK_ESCAPE;
        TBitBtnWithColor *b = ShowingButton(
            this, [&](TBitBtnWithColor *x) { return cancel ? x->GetCancel() : x->GetDefault(); });
        if (b == nullptr) return false;
        b->Click();
        return true;
    }
    if (shift.Contains(ssAlt) && ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))) {
        // Alt and the underlined letter: the showing, enabled button with
        // that letter after the "&" of its caption gets the focus and a click.
        TBitBtnWithColor *b = ShowingButton(
            this, [&](TBitBtnWithColor *x) { return HotkeyOf(x->GetCaption()) == (char)key; });
        if (b == nullptr) return false;
        b->SetFocus();
        b->Click();
        return true;
    }
    if (key == VK_TAB) {
        std::vector<TWinControl *> order = TabCycle(this);
        if (order.empty()) return true;
        TWinControl *cur = GetActiveControl();
        size_t i = 0;
        while (i < order.size() && order[i] != cur) i++;
        bool back = shift.Contains(ssShift);
        size_t n = order.size();
        size_t next = i >= n ? 0 : (back ? (i + n - 1) % n : (i + 1) % n);
        order[next]->SetFocus();
        return true;
    }
    return false;
}

void TForm::Paint() {
    Canvas->Brush->Assign(*Brush);
    Canvas->FillRect(GetClientRect());
}

const void *TForm::FindHandler(const String &name, std::type_index type) const {
    auto it = Handlers.find(name);
    if (it == Handlers.end() || it->second.Type != type) return nullptr;
    return it->second.Fn.get();
}

bool TForm::HasHandler(const String &name) const {
    return Handlers.count(name) != 0;
}

bool TForm::AssignField(const String &name, TComponent *c) {
    auto it = Fields.find(name);
    if (it == Fields.end()) return true;
    if (!it->second(c)) return false;
    FieldsFilled.push_back(name);
    return true;
}

std::vector<String> TForm::MissingFields() const {
    std::vector<String> out;
    for (const auto &f : Fields) {
        bool found = false;
        for (const String &n : FieldsFilled) found = found || n == f.first;
        if (!found) out.push_back(f.first);
    }
    return out;
}

bool TForm::GetPropText(const String &p, String &v) const {
    if (p == "ModalResult")
        v = IntToStr(ModalResult);
    else if (p == "BorderStyle")
        v = (const char *[]){"bsNone",   "bsSingle",     "bsSizeable",
                             "bsDialog", "bsToolWindow", "bsSizeToolWin"}[BorderStyle];
    else if (p == "AlphaBlend")
        v = VxBoolText(AlphaBlend);
    else if (p == "AlphaBlendValue")
        v = IntToStr(AlphaBlendValue);
    else if (p == "Modal")
        v = VxBoolText(Modal);
    else if (p == "ActiveControl")
        v = Active ? Active->GetName() : String();
    else
        return TWinControl::GetPropText(p, v);
    return true;
}

bool TForm::SetProp(const String &p, const TPropArgs &a, TFormReader &r) {
    if (p == "BorderStyle")
        SetBorderStyle((TFormBorderStyle)a.Enum(
            {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"}));
    else if (p == "Position")
        SetPosition(
            (TPosition)a.Enum({"poDesigned", "poDefault", "poScreenCenter", "poDesktopCenter",
                               "poMainFormCenter", "poOwnerFormCenter"}));
    else if (p == "AlphaBlend")
        SetAlphaBlend(a.Bool());
    else if (p == "AlphaBlendValue")
        SetAlphaBlendValue(a.Int());
    else if (p == "ActiveControl") {
        String name = a.Text();
        int line = a.Line;
        r.AddFixup([this, name, line, &r] {
            TWinControl *c = dynamic_cast<TWinControl *>(FindComponent(name));
            if (c == nullptr) r.Fail(line, "no control " + name);
            Active = c;
        });
    } else if (p == "OnShow")
        r.Event(a, OnShow);
    else if (p == "OnHide")
        r.Event(a, OnHide);
    else if (p == "OnClose")
        r.Event(a, OnClose);
    else
        return TWinControl::SetProp(p, a, r);
    return true;
}

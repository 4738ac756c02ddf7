// The application object (message boxes, the default handling of
// exceptions) and the screen.
#include <cstdio>

#include "vcl_forms.h"
#include "vcl_loop.h"
#include "vcl_peer.h"
#include "vcl_stdctrls.h"
#include "vcl_text.h"

// Sets up the two global objects of the component layer and implements message boxes, exception
// reports and form lookup. ShowMessage and ShowException both go through TApplication::MessageBox,
// which prints the text and then either answers at once, when nothing is windowed, or lets RunBox
// build a modal form and wait for a button. HandleException turns the exception in flight into a
// call of ShowException. The screen methods find forms through vxvcl::Forms().
TApplication *Application = new TApplication(nullptr);
TScreen *Screen = new TScreen(nullptr);

TApplication::TApplication(TComponent *AOwner) : TComponent(AOwner) {}

bool TApplication::IsHeadless() const {
    return !vxvcl::Windowed();
}

namespace {

struct BoxButton {
    const char *Name;
    const char *Caption;
    int Result;
};

// Builds a dialog owned by Application, runs it modally and deletes it, returning the modal result
// of ShowModal. The low four bits of flags choose the buttons; the icon bits are ignored. A kind
// other than MB_YESNO and MB_OKCANCEL gets the first entry of okCancel alone, a single OK.
int RunBox(const char *text, const char *caption, unsigned flags) {
    static const BoxButton okCancel[] = {{"OkButton", "OK", IDOK},
                                         {"CancelButton", "Cancel", IDCANCEL}};
    static const BoxButton yesNo[] = {{"YesButton", "&Yes", IDYES}, {"NoButton", "&No", IDNO}};
    unsigned kind = flags & 0x0Fu;
    const BoxButton *set = kind == MB_YESNO ? yesNo : okCancel;
    size_t count = kind == MB_YESNO || kind == MB_OKCANCEL ? 2 : 1;
    struct Span {
        const BoxButton *B, *E;
        const BoxButton *begin() const { return B; }
        const BoxButton *end() const { return E; }
        size_t size() const { return (size_t)(E - B); }
        const BoxButton &back() const { return E[-1]; }
    } buttons{set, set + count};

    TForm *box = new TForm(Application);
    // The last button's result (IDNO, IDCANCEL, or IDOK for a lone OK) stands if the guarded body
    // ends before ShowModal has returned.
    int answer = buttons.back().Result;
    vxvcl::Guard([&] {
        box->SetName("MessageForm");
        box->SetBorderStyle(bsDialog);
        box->SetPosition(poScreenCenter);
        box->SetCaption(caption ? caption : "");
        TLabel *label = new TLabel(box);
        label->SetName("TextLabel");
        label->SetParent(box);
        label->SetCaption(text ? text : "");
        label->SetLeft(16);
        label->SetTop(16);
        int bw = 75, gap = 8;
        // Two buttons need 2 * 83 - 8 = 158 pixels. With a label 100 wide, cw goes from 132 to 190
        // and then to the minimum of 200, so the buttons start at x = 21 and x = 104.
        int need = (int)buttons.size() * (bw + gap) - gap;
        int cw = label->GetWidth() + 32;
        if (cw < need + 32) cw = need + 32;
        if (cw < 200) cw = 200;
        box->SetClientWidth(cw);
        box->SetClientHeight(label->GetHeight() + 16 + 16 + 25 + 12);
        int x = (cw - need) / 2;
        TBitBtnWithColor *first = nullptr;
        for (const BoxButton &b : buttons) {
            TBitBtnWithColor *btn = new TBitBtnWithColor(box);
            btn->SetName(b.Name);
            btn->SetParent(box);
            btn->SetCaption(b.Caption);
            btn->SetBounds(x, label->GetHeight() + 32, bw, 25);
            btn->SetModalResult(b.Result);
            btn->SetTabStop(true);
            // A lone OK is also the cancel button, so a box with one button can be dismissed that
            // way too.
            if (b.Result == IDCANCEL || b.Result == IDNO || buttons.size() == 1)
                btn->SetCancel(true);
            if (first == nullptr) first = btn, btn->SetDefault(true);
            x += bw + gap;
        }
        box->SetActiveControl(first);
        answer = box->ShowModal();
    });
    delete box;
    return answer;
}

} // namespace

int TApplication::MessageBox(const char *text, const char *caption, unsigned flags) {
    printf("message: %s\n", text ? text : "");
    fflush(stdout);
    // Without a window nobody can answer, so the affirmative result is returned: IDYES for
    // MB_YESNO, otherwise IDOK, also for MB_OKCANCEL.
    if (!vxvcl::Windowed()) {
        unsigned kind = flags & 0x0Fu;
        return kind == MB_YESNO ? IDYES : IDOK;
    }
    return RunBox(text, caption, flags);
}

void TApplication::ShowException(const std::exception &e) {
    // A fault while the box itself is shown is only written out.
    static bool showing = false;
    if (showing) {
        fprintf(stderr, "exception while showing an exception: %s\n", e.what());
        return;
    }
    // The destructor clears the flag even when MessageBox throws; otherwise later exceptions would
    // reach only stderr.
    struct Hold {
        Hold() { showing = true; }
        ~Hold() { showing = false; }
    } hold;
    MessageBox(e.what(), Title.c_str(), MB_OK | MB_ICONSTOP);
}

void TApplication::HandleException(TObject *Sender) {
    (void)Sender;
    try {
        // Rethrows the exception being handled to learn its type, so this must be called from
        // within a catch block; with no exception active, a bare throw ends the process.
        throw;
    } catch (const std::exception &e) {
        ShowException(e);
    } catch (...) {
        ShowException(Exception("Unknown exception"));
    }
}

void TApplication::ProcessMessages() {
    vxvcl::RunRound();
}

void ShowMessage(const String &text) {
    Application->MessageBox(text.c_str(), Application->GetTitle().c_str(), MB_OK);
}

void TScreen::SetCursor(TCursor c) {
    Cursor = c;
    for (TForm *f : vxvcl::Forms())
        if (f->GetVisible()) vxvcl::PeerUpdateFrame(f);
}

TForm *TScreen::GetActiveForm() const {
    if (TForm *f = vxvcl::InnermostForm()) return f;
    const std::vector<TForm *> &all = vxvcl::Forms();
    // With no innermost form, the last visible one in the list counts as active.
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if ((*it)->GetVisible()) return *it;
    return nullptr;
}

int TScreen::GetFormCount() const {
    return (int)vxvcl::Forms().size();
}

TForm *TScreen::GetForm(int i) const {
    const std::vector<TForm *> &all = vxvcl::Forms();
    // An index out of range gives null instead of throwing.
    return i >= 0 && (size_t)i < all.size() ? all[(size_t)i] : nullptr;
}

TForm *TScreen::FindForm(const String &name) const {
    for (TForm *f : vxvcl::Forms())
        if (!f->IsDestroying() && SameText(f->GetName(), name)) return f;
    return nullptr;
}

int TScreen::GetWidth() const {
    return vxvcl::Windowed() ? vxvcl::PeerScreenWidth() : 1024;
}

int TScreen::GetHeight() const {
    return vxvcl::Windowed() ? vxvcl::PeerScreenHeight() : 768;
}

// The waiting box and the two functions that open and close it.
#include "Waitingf.h"

TWaitingForm *WaitingForm = nullptr;

namespace {

// The box's text for each kind, each in a fixed field.
const char WaitingMessages[5][50] = {
    "",
    "Searching devices...",
    "Sending new setup...",
    "Downloading details...",
    "Downloading basic information...",
};

} // namespace

TWaitingForm::TWaitingForm(TComponent *Owner) : TForm(Owner) {
    VX_COMPONENT(Bevel1);
    VX_COMPONENT(Label1);
    VX_COMPONENT(ProgressBar1);
    VX_COMPONENT(Timer1);
    VX_HANDLER(TWaitingForm, FormShow);
    VX_HANDLER(TWaitingForm, Timer1Timer);
    VX_HANDLER(TWaitingForm, FormClose);
    ReadForm("WAITINGF");
    Kind = 0;
}

TWaitingForm::~TWaitingForm() {
    // The owner deletes a box that is still open when it goes itself.
    if (WaitingForm == this) WaitingForm = nullptr;
}

void TWaitingForm::FormShow(TObject *) {
    Step = 0;
    ProgressBar1->SetPosition(0);
    Timer1->SetEnabled(true);
}

void TWaitingForm::Timer1Timer(TObject *) {
    if (Step >= 10) {
        Step = 0; // the full bar stays for this tick
        return;
    }
    ++Step;
    ProgressBar1->SetPosition(Step);
}

void TWaitingForm::FormClose(TObject *, TCloseAction &Action) {
    Action = caFree;
    // Every close ends here, also one that did not come through
    // CloseWaiting (the window manager's close, Alt+F4): unregister the box,
    // so a later CloseWaiting never reaches it once freed and the next
    // ShowWaiting shows a box again.
    if (WaitingForm == this) WaitingForm = nullptr;
}

void ShowWaiting(TComponent *Owner, uint8_t Kind) {
    if (WaitingForm != nullptr) return;
    TWaitingForm *box = new TWaitingForm(Owner);
    WaitingForm = box;
    box->Kind = Kind;
    box->Label1->SetCaption(Kind < 5 ? WaitingMessages[Kind] : "");
    box->ShowModal(); // the box frees itself as its loop ends
}

void CloseWaiting() {
    TWaitingForm *box = WaitingForm;
    if (box == nullptr) return;
    WaitingForm = nullptr;
    box->Close(); // its loop ends the next time control is back in it
}

/*
 * Lets form definitions be read and painted with no wizard behind them. The constructor ties each
 * handler name to an empty method whose parameters fit the event; painting then walks the control
 * tree, and the work it deferred is run separately by the caller.
 */
#include "fuzz_form.h"

#include "vcl_loop.h"

namespace fuzztest {

TFuzzForm::TFuzzForm(TComponent *owner) : TForm(owner) {
    // The handler names of wizard/*.vxf, by the event each one serves.
    for (const char *name :
         {"FormShow", "Next0BitBtnClick", "Cancel0BitBtnClick", "Prev2BitBtnClick",
          "ReloadBitBtnClick", "WebBitBtnClick", "Finish2BitBtnClick", "SearchBitBtnClick",
          "AddDeviceBitBtnClick", "StringGridClick", "StringGridDblClick", "OpenWebTimerTimer",
          "DetailsPopupMenuClick", "RemovePopupMenuClick", "ApplyBitBtnWithColorClick",
          "Timer1Timer"})
        BindHandler(name, this, &TFuzzForm::OnNotify);
    // These events pass more than the sender, so each needs a method with its own parameter list
    // instead of OnNotify.
    BindHandler("FormClose", this, &TFuzzForm::OnClose);
    BindHandler("StringGridKeyDown", this, &TFuzzForm::OnKeyDown);
    BindHandler("StringGridKeyPress", this, &TFuzzForm::OnKeyPress);
    BindHandler("ManualAddressEditKeyPress", this, &TFuzzForm::OnKeyPress);
    BindHandler("StringGridMouseDown", this, &TFuzzForm::OnMouseDown);
    BindHandler("StringGridMouseMove", this, &TFuzzForm::OnMouseMove);
    BindHandler("StringGridDrawCell", this, &TFuzzForm::OnDrawCell);
    BindHandler("PopupMenuChange", this, &TFuzzForm::OnMenuChange);
}

void fuzz_paint(TControl *control) {
    // Returning here skips the children as well: nothing inside a hidden parent is painted.
    if (!control->GetVisible()) return;
    control->PaintTo(nullptr, TPoint(0, 0));
    if (TWinControl *w = dynamic_cast<TWinControl *>(control))
        for (TControl *child : w->GetControls()) fuzz_paint(child);
}

void fuzz_run_deferred() {
    // The work is done in the condition; the loop ends at the first round that returns false.
    while (vxvcl::RunRound()) {
    }
}

} // namespace fuzztest

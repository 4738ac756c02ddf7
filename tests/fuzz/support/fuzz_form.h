// A form for the fuzz targets of the component layer: it binds, as handlers
// that do nothing, every handler name the project's own form definitions
// bind, so that a definition of the wizard reads to its end.
#ifndef FUZZ_FORM_H
#define FUZZ_FORM_H

#include "vcl.h"

namespace fuzztest {

class TFuzzForm : public TForm {
public:
    explicit TFuzzForm(TComponent *owner);

private:
    void OnNotify(TObject *) {}
    void OnClose(TObject *, TCloseAction &) {}
    void OnKeyDown(TObject *, WORD &, TShiftState) {}
    void OnKeyPress(TObject *, char &) {}
    void OnMouseDown(TObject *, TMouseButton, TShiftState, int, int) {}
    void OnMouseMove(TObject *, TShiftState, int, int) {}
    void OnDrawCell(TObject *, int, int, const TRect &, TGridDrawState) {}
    void OnMenuChange(TObject *, TMenuItem *, bool) {}
};

// Paints the form and every control on it that shows, headless: what a
// window's draw would ask of each.
void fuzz_paint(TControl *control);

// Runs what the component layer deferred to its loop (an exception a
// paint met is shown from there), so that nothing piles up between inputs.
void fuzz_run_deferred();

} // namespace fuzztest

#endif

// The UI script reader: any text is read as steps and played, headless, by
// the modal loop of the wizard's main form (its own definition, handlers
// that do nothing but Next's change of page), until the script ends the
// run, fails, or has ended with the loop left waiting. Step waits are short,
// so that a script's longest wait stays far below the run's time limit.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include <string>

#include "fuzz_check.h"
#include "fuzz_form.h"
#include "vcl_script.h"

namespace {

class TScriptForm : public fuzztest::TFuzzForm {
public:
    TScriptForm() : TFuzzForm(nullptr) {
        // The welcome page's Next opens the device list, as the wizard's does.
        BindHandler("Next0BitBtnClick", this, &TScriptForm::Next);
        ReadForm("MAINF");
    }

private:
    void Next(TObject *) {
        if (TPageControl *p = dynamic_cast<TPageControl *>(FindComponent("PageControl")))
            p->SetActivePageIndex(1);
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    setenv("VX_HEADLESS", "1", 1);
    setenv("VX_UI_TIMEOUT", "5", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string text(reinterpret_cast<const char *>(data), size);
    TScriptForm *form = new TScriptForm;
    vxvcl::ScriptLoad(text, "fuzz.ui");
    int result = form->ShowModal();
    FUZZ_CHECK(!vxvcl::ScriptFailed() || result == 2, "a failed script ends the run with 2");
    delete form;
    fuzztest::fuzz_run_deferred();
    vxvcl::ScriptReset();
    return 0;
}

// The form definition reader: any text either builds a form or is refused
// with EReadError naming its line; a form it builds is shown and painted
// (headless), as its first window draw would paint it, then deleted.
// Pictures are the wizard's own resources.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include <string>

#include "fuzz_check.h"
#include "fuzz_form.h"

using fuzztest::TFuzzForm;

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    setenv("VX_HEADLESS", "1", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string text(reinterpret_cast<const char *>(data), size);
    TFuzzForm *form = new TFuzzForm(nullptr);
    bool read = false;
    try {
        form->ReadFormText(text, "fuzz.vxf");
        read = true;
    } catch (const EReadError &e) {
        FUZZ_CHECK(e.Message.compare(0, 14, "fuzz.vxf line ") == 0, e.Message.c_str());
    }
    if (read) {
        form->Show();
        fuzztest::fuzz_paint(form);
        form->Hide();
    }
    delete form;
    fuzztest::fuzz_run_deferred();
    return 0;
}

// The text clipboard the edits copy to and paste from: the X clipboard
// with windows, one of the process's own headless.
#ifndef VX_VCL_CLIPBOARD_H
#define VX_VCL_CLIPBOARD_H

#include <functional>

#include "vcl_controls.h"

namespace vxvcl {

void ClipboardSetText(const String &s);
// Hands the clipboard's text to fn: at once headless (and when this process
// owns the X clipboard), else from the loop once the owner has answered;
// never when target is gone by then.
void ClipboardRequestText(TControl *target, std::function<void(const String &)> fn);

} // namespace vxvcl

#endif

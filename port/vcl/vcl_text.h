// Text metrics: the windowed mode's font when a display is open, else a
// fixed table close to an 8-point sans-serif face (deterministic headless).
#ifndef VX_VCL_TEXT_H
#define VX_VCL_TEXT_H

#include "vcl_graphics.h"

namespace vxvcl {

int FixedTextWidth(const String &text, const TFont &font);
int FixedTextHeight(const TFont &font);
// The metric the canvas uses outside a paint as well.
int MeasureText(const String &text, const TFont &font);
int MeasureTextHeight(const TFont &font);

} // namespace vxvcl

#endif

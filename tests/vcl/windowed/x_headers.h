// The X and FLTK headers the windowed tests use, kept apart from the
// layer's names (the X headers name a type Screen and define KeyPress and
// None). Include it after the layer's headers and gtest.
#ifndef VX_TESTS_VCL_X_HEADERS_H
#define VX_TESTS_VCL_X_HEADERS_H

#define Screen XScreen
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#undef Screen
#undef KeyPress
#undef None

#endif

// Real input through the X server (XTest) for the windowed tests, steps
// run from inside a modal run, and reading back screenshots.
#ifndef VX_TESTS_VCL_X_INPUT_H
#define VX_TESTS_VCL_X_INPUT_H

#include <functional>
#include <string>
#include <vector>

#include "vcl.h"

namespace xinput {

// Where the screenshots go (VX_SHOT_DIR, else the test's temporary folder).
std::string OutDir();
bool ReadPng(const std::string &file, int &w, int &h, std::vector<unsigned char> &rgb);
// 0xRRGGBB of a pixel of a PNG read by ReadPng.
int PixelAt(const std::vector<unsigned char> &rgb, int w, int x, int y);

// A press and release of a keysym's key (mapped to a spare key code first
// when the keyboard has none), the modifiers held around it.
void Key(unsigned long keysym, TShiftState mods = TShiftState());
// Letters, digits, blanks and dots, key by key.
void Type(const std::string &text);
// The pointer to a client point of a control; presses of a button (1 left,
// 3 right), count of them in quick succession.
void MoveTo(TControl *c, int x, int y);
void Click(int button, int count = 1);
void Button(int button, bool down);

// Runs each step from a timer inside f's modal run, one every interval
// milliseconds (the X server's answers to one arrive before the next);
// the run ends after the last.
void RunSteps(TForm *f, std::vector<std::function<void()>> steps, int intervalMs = 150);

} // namespace xinput

#endif

// vxdisplay: tells whether the component layer shows real windows here, as
// the wizard would decide it: prints "windows" and exits 0 when the display
// in DISPLAY answers (and VX_HEADLESS is not 1), else "headless" and 1.
// The main job asks it before it runs the wizard: a headless wizard needs a
// UI script to play the user's part.
#include <stdio.h>

#include "vcl.h"

int main() {
    bool headless = Application->IsHeadless();
    puts(headless ? "headless" : "windows");
    return headless ? 1 : 0;
}

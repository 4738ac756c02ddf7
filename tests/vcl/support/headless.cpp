// The component tests run headless unless a test asks for windows; decided
// before anything opens a display.
#include <cstdlib>

namespace {
const int Headless = setenv("VX_HEADLESS", "1", 0);
} // namespace

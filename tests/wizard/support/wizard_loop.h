// Helpers of the wizard's form tests: code run from inside whichever modal
// loop runs next, and a watchdog that ends every modal run of a test that
// would otherwise wait for ever.
#ifndef WIZARD_LOOP_H
#define WIZARD_LOOP_H

#include <functional>

#include "vcl.h"

namespace wiztest {

// Runs fn from the next round of a loop (inside the innermost modal run).
void Later(std::function<void()> fn);

// Lets the loops run once without a modal form, so forms released at the
// end of their runs are deleted.
void Settle();

// While it lives: after timeout_ms a failure is recorded and every modal
// run ends with result 2.
class Watchdog {
public:
    explicit Watchdog(unsigned timeout_ms = 20000);
    ~Watchdog();
    bool Fired() const { return Barked; }

private:
    TTimer *Timer;
    bool Barked = false;
};

} // namespace wiztest

#endif

/*
 * Queues code for a later loop round, pumps messages outside modal runs, and ends a stuck modal
 * run by a timer.
 */
#include "wizard_loop.h"

#include <gtest/gtest.h>

#include "vcl_loop.h"

namespace wiztest {

void Later(std::function<void()> fn) {
    vxvcl::Defer(nullptr, std::move(fn));
}

void Settle() {
    for (int i = 0; i < 3; ++i) Application->ProcessMessages();
}

Watchdog::Watchdog(unsigned timeout_ms) : Timer(new TTimer(nullptr)) {
    Timer->SetInterval(timeout_ms);
    Timer->OnTimer = [this](TObject *) {
        Barked = true;
        // Switched off first, so one timeout records one failure.
        Timer->SetEnabled(false);
        ADD_FAILURE() << "a modal run did not end in time";
        vxvcl::EndAllModal(mrCancel);
    };
    Timer->SetEnabled(true);
}

Watchdog::~Watchdog() {
    delete Timer;
}

} // namespace wiztest

// The thread's loops: rounds of messages, deferred calls, timers, window
// events and paints; nested modal runs; waiting on the wake-up descriptor.
#include "vcl_loop.h"

#include <poll.h>
#include <time.h>

#include <algorithm>
#include <deque>

#include "vcl_peer.h"
#include "vcl_script.h"
#include "vxwin.h"

namespace vxvcl {

namespace {

// Runs the thread's event loop: a round deletes released forms, dispatches messages, runs deferred
// calls, ticks due timers, then handles window events or paints. One process-wide LoopState holds
// the queues and the stack of modal runs, so nested RunModal calls share them and an inner run
// also serves work queued before it began. Handlers may delete components while a round is under
// way, so deferred calls and due timers are held by liveness tokens. RunModal sleeps only when the
// round, the idle handler and the script found nothing to do.
struct DeferredCall {
    std::shared_ptr<TComponent *> Subject;
    std::function<void()> Fn;
};

struct LoopState {
    std::vector<TTimer *> Timers;
    std::deque<DeferredCall> Deferred;
    std::vector<TForm *> Releases;
    std::vector<TForm *> AllForms;
    std::vector<ModalFrame> Stack;
};

// Lives as long as the process: forms deleted during exit still find it.
LoopState &S() {
    static LoopState *s = new LoopState;
    return *s;
}

bool OnStack(const TForm *f) {
    for (const ModalFrame &m : S().Stack)
        if (m.Form.Get() == f) return true;
    return false;
}

void PaintDirty(TControl *c) {
    if (!c->GetVisible()) return;
    if (c->NeedsPaint()) c->PaintTo(nullptr, TPoint(0, 0));
    if (TWinControl *w = dynamic_cast<TWinControl *>(c)) {
        // A copy, so that painting may change the parent's list without breaking this iteration.
        std::vector<TControl *> kids = w->GetControls();
        for (TControl *k : kids) PaintDirty(k);
    }
}

// Milliseconds until the next thing that is due (timers), at most cap.
int NextDue(int cap) {
    uint64_t now = NowMs();
    long long best = cap;
    for (TTimer *t : S().Timers) {
        if (!t->GetEnabled() || t->GetInterval() == 0) continue;
        long long left = (long long)t->DueAt() - (long long)now;
        // An overdue timer gives 0, so Wait returns at once. With a cap of 50 and timers due in 30
        // and 200, the result is 30.
        if (left < best) best = left < 0 ? 0 : left;
    }
    return (int)best;
}

void Wait(int ms) {
    if (ms <= 0) return;
    if (Windowed()) {
        PeerPump(ms);
        return;
    }
    struct pollfd p;
    p.fd = vx_msg_wake_fd();
    p.events = POLLIN;
    p.revents = 0;
    if (p.fd < 0) {
        Sleep((DWORD)ms);
        return;
    }
    poll(&p, 1, ms);
}

} // namespace

uint64_t NowMs() {
    struct timespec ts;
    // The monotonic clock keeps timers steady when the wall clock is set.
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (uint64_t)ts.tv_sec * 1000u + (uint64_t)ts.tv_nsec / 1000000u;
}

bool Guard(const std::function<void()> &fn) {
    try {
        fn();
        return true;
    } catch (const std::exception &e) {
        Application->ShowException(e);
    } catch (...) {
        Application->ShowException(Exception("Unknown exception"));
    }
    return false;
}

void AddTimer(TTimer *t) {
    S().Timers.push_back(t);
}

void RemoveTimer(TTimer *t) {
    auto &v = S().Timers;
    v.erase(std::remove(v.begin(), v.end(), t), v.end());
}

void Defer(TComponent *subject, std::function<void()> fn) {
    // Without a subject the token is null and the call runs unconditionally.
    S().Deferred.push_back(DeferredCall{subject ? subject->Alive() : nullptr, std::move(fn)});
}

void ReleaseForm(TForm *f) {
    auto &v = S().Releases;
    // A form released twice is queued, and so deleted, once.
    if (std::find(v.begin(), v.end(), f) == v.end()) v.push_back(f);
}

void AddForm(TForm *f) {
    S().AllForms.push_back(f);
}

void ForgetForm(TForm *f) {
    auto &r = S().Releases;
    r.erase(std::remove(r.begin(), r.end(), f), r.end());
    auto &a = S().AllForms;
    a.erase(std::remove(a.begin(), a.end(), f), a.end());
}

const std::vector<TForm *> &Forms() {
    return S().AllForms;
}

TForm *InnermostForm() {
    // Menu frames have no form and are passed over: with a menu open above a dialog this gives the
    // dialog. InnermostMenu looks at the top frame only.
    for (auto it = S().Stack.rbegin(); it != S().Stack.rend(); ++it)
        if (TForm *f = it->Form.Get()) return f;
    return nullptr;
}

TPopupMenu *InnermostMenu() {
    if (S().Stack.empty()) return nullptr;
    return S().Stack.back().Menu.Get();
}

int ModalDepth() {
    return (int)S().Stack.size();
}

// Nothing is unwound here; each run returns when its own done() is next tested, the innermost
// first.
void EndAllModal(int result) {
    for (ModalFrame &m : S().Stack) {
        if (TForm *f = m.Form.Get()) f->SetModalResult(result);
        if (TPopupMenu *p = m.Menu.Get()) p->CloseUp();
    }
}

bool FlushReleases() {
    LoopState &s = S();
    bool any = false;
    std::vector<TForm *> gone;
    // A form still on the modal stack stays queued for a later round, since its run is still using
    // it.
    for (TForm *f : s.Releases)
        if (!OnStack(f)) gone.push_back(f);
    for (TForm *f : gone) {
        // Deleting one may delete others (those it owns): look again.
        if (std::find(s.Releases.begin(), s.Releases.end(), f) == s.Releases.end()) continue;
        // Taken off the queue before the delete, so code run by the destructor cannot find it
        // there and delete it again.
        s.Releases.erase(std::remove(s.Releases.begin(), s.Releases.end(), f), s.Releases.end());
        delete f;
        any = true;
    }
    return any;
}

bool RunRound() {
    LoopState &s = S();
    // Forms whose runs have ended and that asked to go.
    bool did = FlushReleases();
    // The thread's messages (the device objects' hidden windows).
    MSG m;
    // The limit of 256 keeps a steady stream of messages from starving timers and paints.
    for (int n = 0; n < 256 && PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE); n++) {
        did = true;
        ScriptNoteActivity();
        if (m.message == WM_QUIT) {
            Application->Terminate();
            break;
        }
        Guard([&] { DispatchMessageA(&m); });
    }
    // Calls deferred by handlers (a chosen menu item's click).
    std::deque<DeferredCall> calls;
    // Swapped out first, so calls added by these handlers wait for the next round.
    calls.swap(s.Deferred);
    for (DeferredCall &c : calls) {
        if (c.Subject && *c.Subject == nullptr) continue;
        Guard(c.Fn);
        did = true;
    }
    // Timers that are due; a handler may delete any timer.
    uint64_t now = NowMs();
    std::vector<std::shared_ptr<TComponent *>> due;
    for (TTimer *t : s.Timers)
        if (t->GetEnabled() && t->GetInterval() > 0 && t->DueAt() <= now) due.push_back(t->Alive());
    for (auto &tok : due) {
        if (*tok == nullptr) continue;
        TTimer *t = static_cast<TTimer *>(*tok);
        // Tested again, because an earlier handler or a modal run it opened may have disabled this
        // timer or moved its due time.
        if (t->GetEnabled() && t->DueAt() <= now) {
            t->Tick();
            did = true;
        }
    }
    if (Windowed()) {
        // The first query picks up events handled by the pump inside Wait, the second those of the
        // pump here.
        if (PeerEventsHandled()) did = true;
        PeerPump(0);
        if (PeerEventsHandled()) did = true;
    } else {
        std::vector<TForm *> forms = s.AllForms;
        for (TForm *f : forms)
            if (f->GetVisible()) PaintDirty(f);
    }
    return did;
}

void RunModal(ModalFrame frame, const std::function<bool()> &done) {
    LoopState &s = S();
    s.Stack.push_back(frame);
    size_t mine = s.Stack.size();
    ScriptNoteActivity();
    while (!done()) {
        bool did = RunRound();
        if (done()) break;
        if (!did && !s.Deferred.empty()) continue;
        bool acted = false;
        if (!did) {
            if (Application->OnIdle) {
                bool idleDone = true;
                Guard([&] { Application->OnIdle(Application, idleDone); });
                // A handler that clears idleDone wants another turn, so the loop does not sleep.
                acted = !idleDone;
            }
            if (done()) break;
            if (ScriptIdle()) acted = true;
        }
        if (done()) break;
        if (!did && !acted && s.Deferred.empty()) Wait(NextDue(ScriptPollMs()));
    }
    // Removes this run's own frame by position: when mine is 2, index 1 goes.
    if (s.Stack.size() >= mine) s.Stack.erase(s.Stack.begin() + (long)(mine - 1));
}

} // namespace vxvcl

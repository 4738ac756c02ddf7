// One message queue per thread: posting from any thread, retrieval and
// dispatch on the owner, and a wake-up descriptor for loops that also wait
// on other descriptors.
#include <sys/eventfd.h>
#include <time.h>
#include <unistd.h>

#include <new>

#include "win/win_msg.h"

#include "win_state.h"

namespace vxwin {

namespace {

// Closes the queue when its thread ends: the thread's windows go with it,
// and later posts to them fail.
void CloseQueue(Queue &q) {
    Table &t = TheTable();
    {
        std::lock_guard<std::mutex> hold(t.Lock);
        for (uintptr_t key : q.LiveWindows) {
            auto it = t.Windows.find(key);
            if (it == t.Windows.end()) continue;
            it->second.Class->Windows--;
            t.Windows.erase(it);
        }
    }
    q.LiveWindows.clear();
    std::lock_guard<std::mutex> hold(q.Lock);
    q.Closed = true;
    q.Messages.clear();
    q.Quit = false;
    if (q.WakeFd >= 0) close(q.WakeFd);
    q.WakeFd = -1;
    q.WakeSet = false;
}

struct QueueHolder {
    std::shared_ptr<Queue> Q;
    ~QueueHolder() {
        if (Q) CloseQueue(*Q);
    }
};

thread_local QueueHolder CurrentHolder;

DWORD NowMs() {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (DWORD)((uint64_t)ts.tv_sec * 1000u + (uint64_t)ts.tv_nsec / 1000000u);
}

bool Matches(const MSG &m, HWND wnd, UINT min, UINT max) {
    if (wnd != nullptr && m.hwnd != wnd) return false;
    if (min == 0 && max == 0) return true;
    return m.message >= min && m.message <= max;
}

// Takes (or, without remove, copies) the first matching message; drops the
// messages of destroyed windows met on the way. The quit request comes
// only when no other message matches, and only to a loop over all windows.
// Queue lock held; called on the owner thread.
bool Take(Queue &q, MSG *out, HWND wnd, UINT min, UINT max, bool remove) {
    bool found = false;
    for (auto it = q.Messages.begin(); it != q.Messages.end();) {
        if (it->hwnd != nullptr && q.LiveWindows.count(HandleKey(it->hwnd)) == 0) {
            it = q.Messages.erase(it);
            continue;
        }
        if (Matches(*it, wnd, min, max)) {
            *out = *it;
            if (remove) q.Messages.erase(it);
            found = true;
            break;
        }
        ++it;
    }
    if (!found && wnd == nullptr && q.Quit) {
        out->hwnd = nullptr;
        out->message = WM_QUIT;
        out->wParam = (WPARAM)(intptr_t)q.QuitCode;
        out->lParam = 0;
        out->time = NowMs();
        if (remove) q.Quit = false;
        found = true;
    }
    SyncWake(q);
    return found;
}

bool IsOwnWindow(const Queue &q, HWND wnd) {
    return q.LiveWindows.count(HandleKey(wnd)) != 0;
}

} // namespace

std::shared_ptr<Queue> CurrentQueue() {
    if (!CurrentHolder.Q) {
        try {
            auto q = std::make_shared<Queue>();
            q->WakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
            CurrentHolder.Q = std::move(q);
        } catch (...) {
            return nullptr;
        }
    }
    return CurrentHolder.Q;
}

void SyncWake(Queue &q) {
    bool want = !q.Messages.empty() || q.Quit;
    if (want == q.WakeSet) return;
    q.WakeSet = want;
    if (q.WakeFd < 0) return;
    uint64_t v = 1;
    ssize_t n = want ? write(q.WakeFd, &v, sizeof v) : read(q.WakeFd, &v, sizeof v);
    (void)n; // eventfd with 8 bytes cannot fail short; a failure only costs a wake-up
}

} // namespace vxwin

using namespace vxwin;

BOOL PostMessageA(HWND wnd, UINT message, WPARAM wparam, LPARAM lparam) {
    try {
        // No window, no receiver: the caller keeps what it meant to post.
        if (wnd == nullptr) return FALSE;
        std::shared_ptr<Queue> q;
        {
            Table &t = TheTable();
            std::lock_guard<std::mutex> hold(t.Lock);
            auto it = t.Windows.find(HandleKey(wnd));
            if (it != t.Windows.end()) q = it->second.Owner;
        }
        if (!q) return FALSE;
        std::lock_guard<std::mutex> hold(q->Lock);
        if (q->Closed || q->Messages.size() >= QueueLimit) return FALSE;
        q->Messages.push_back(MSG{wnd, message, wparam, lparam, NowMs()});
        SyncWake(*q);
        q->Posted.notify_all();
        return TRUE;
    } catch (...) {
        return FALSE;
    }
}

BOOL GetMessageA(LPMSG msg, HWND wnd, UINT min, UINT max) {
    if (msg == nullptr) return -1;
    std::shared_ptr<Queue> q = CurrentQueue();
    if (!q || (wnd != nullptr && !IsOwnWindow(*q, wnd))) return -1;
    std::unique_lock<std::mutex> hold(q->Lock);
    // Only this thread can destroy wnd, so it stays valid while we wait.
    while (!Take(*q, msg, wnd, min, max, true)) q->Posted.wait(hold);
    return msg->message == WM_QUIT ? 0 : TRUE;
}

BOOL PeekMessageA(LPMSG msg, HWND wnd, UINT min, UINT max, UINT remove) {
    if (msg == nullptr) return FALSE;
    std::shared_ptr<Queue> q = CurrentQueue();
    if (!q || (wnd != nullptr && !IsOwnWindow(*q, wnd))) return FALSE;
    std::lock_guard<std::mutex> hold(q->Lock);
    return Take(*q, msg, wnd, min, max, (remove & PM_REMOVE) != 0) ? TRUE : FALSE;
}

LRESULT DispatchMessageA(const MSG *msg) {
    if (msg == nullptr || msg->hwnd == nullptr) return 0;
    std::shared_ptr<Queue> q = CurrentQueue();
    if (!q || !IsOwnWindow(*q, msg->hwnd)) return 0;
    WNDPROC proc = nullptr;
    {
        Table &t = TheTable();
        std::lock_guard<std::mutex> hold(t.Lock);
        auto it = t.Windows.find(HandleKey(msg->hwnd));
        if (it != t.Windows.end()) proc = it->second.Proc;
    }
    if (proc == nullptr) return 0;
    // The procedure runs with no lock held: it may create, destroy and post.
    try {
        return proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    } catch (...) {
        return 0;
    }
}

void PostQuitMessage(int exit_code) {
    std::shared_ptr<Queue> q = CurrentQueue();
    if (!q) return;
    std::lock_guard<std::mutex> hold(q->Lock);
    q->Quit = true;
    q->QuitCode = exit_code;
    SyncWake(*q);
    q->Posted.notify_all();
}

int vx_msg_wake_fd(void) {
    std::shared_ptr<Queue> q = CurrentQueue();
    if (!q) return -1;
    std::lock_guard<std::mutex> hold(q->Lock);
    return q->WakeFd;
}

BOOL TranslateMessage(const MSG *) {
    return FALSE;
}

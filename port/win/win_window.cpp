// Windows: created by and owned by one thread, addressed by handles that
// are never reused.
#include <string.h>

#include <new>

#include "win/win_msg.h"

#include "win_state.h"

using namespace vxwin;

HWND CreateWindowExA(DWORD ex_style, LPCSTR class_name, LPCSTR window_name, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param) {
    (void)ex_style, (void)window_name, (void)style, (void)x, (void)y, (void)width;
    (void)height, (void)menu, (void)param;
    if (class_name == nullptr || strnlen(class_name, ClassNameMax + 1) > ClassNameMax)
        return nullptr;
    try {
        std::shared_ptr<Queue> q = CurrentQueue();
        if (!q) return nullptr;
        Table &t = TheTable();
        std::lock_guard<std::mutex> hold(t.Lock);
        ClassRecord *c = FindClass(t, class_name, instance);
        if (c == nullptr) return nullptr;
        if (parent != nullptr && t.Windows.find(HandleKey(parent)) == t.Windows.end())
            return nullptr;
        uintptr_t key = t.NextHandle++;
        // Both insertions allocate; the first one that fails leaves nothing
        // behind (a window in the table that its thread does not know of
        // would keep its class registered for good).
        q->LiveWindows.insert(key);
        try {
            t.Windows.emplace(key, WindowRecord{c->Info.lpfnWndProc, c, q});
        } catch (...) {
            q->LiveWindows.erase(key);
            return nullptr;
        }
        c->Windows++;
        return HandleOf(key);
    } catch (...) {
        return nullptr;
    }
}

BOOL DestroyWindow(HWND wnd) {
    std::shared_ptr<Queue> q = CurrentQueue();
    if (!q || q->LiveWindows.count(HandleKey(wnd)) == 0) return FALSE;
    Table &t = TheTable();
    {
        std::lock_guard<std::mutex> hold(t.Lock);
        auto it = t.Windows.find(HandleKey(wnd));
        if (it != t.Windows.end()) {
            it->second.Class->Windows--;
            t.Windows.erase(it);
        }
    }
    q->LiveWindows.erase(HandleKey(wnd));
    // Messages already queued for it will never be dispatched. A post that
    // raced with the removal is dropped when it is retrieved.
    std::lock_guard<std::mutex> hold(q->Lock);
    for (auto it = q->Messages.begin(); it != q->Messages.end();)
        it = it->hwnd == wnd ? q->Messages.erase(it) : it + 1;
    SyncWake(*q);
    return TRUE;
}

LONG_PTR SetWindowLongA(HWND wnd, int index, LONG_PTR value) {
    if (index != GWL_WNDPROC || value == 0) return 0;
    Table &t = TheTable();
    std::lock_guard<std::mutex> hold(t.Lock);
    auto it = t.Windows.find(HandleKey(wnd));
    if (it == t.Windows.end()) return 0;
    WNDPROC old = it->second.Proc;
    it->second.Proc = reinterpret_cast<WNDPROC>(value);
    return reinterpret_cast<LONG_PTR>(old);
}

LRESULT DefWindowProcA(HWND wnd, UINT message, WPARAM wparam, LPARAM lparam) {
    (void)wnd, (void)message, (void)wparam, (void)lparam;
    return 0;
}

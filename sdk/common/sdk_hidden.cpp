#include "sdk_hidden.h"

#include <stdlib.h>

namespace vxlapi {

namespace {

class LayerHold {
public:
    explicit LayerHold(vx_thread_mutex_t *lock) : Lock(lock) { vx_thread_mutex_lock(Lock); }
    ~LayerHold() { vx_thread_mutex_unlock(Lock); }
    LayerHold(const LayerHold &) = delete;
    LayerHold &operator=(const LayerHold &) = delete;

private:
    vx_thread_mutex_t *Lock;
};

} // namespace

void TSdkHiddenWindow::AddUser(void *owner) {
    LayerHold hold(Lock());
    UserCount++;
    if (Window.load() != nullptr) return;
    Window.store(CreateHiddenWindow(owner, ClassName, Proc));
    Tag = owner;
}

void TSdkHiddenWindow::RemoveUser() {
    LayerHold hold(Lock());
    if (UserCount > 0) UserCount--;
    HWND wnd = Window.load();
    if (UserCount > 0 || wnd == nullptr) return;
    // Nobody would dispatch what is still queued once the window is gone.
    MSG msg;
    while (PeekMessageA(&msg, wnd, FirstMessage, LastMessage, PM_REMOVE))
        free(reinterpret_cast<void *>(msg.lParam));
    // The class goes with its window: each first user of another owner
    // registers one, and a long-lived host would fill the class table.
    if (DestroyHiddenWindow(wnd)) UnregisterClassA(ClassName, Tag);
    Window.store(nullptr);
    Tag = nullptr;
}

int TSdkHiddenWindow::Users() const {
    LayerHold hold(Lock());
    return UserCount;
}

} // namespace vxlapi

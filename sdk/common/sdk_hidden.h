// The one hidden window of a layer, counted by the layer's live objects.
#ifndef SDK_HIDDEN_H
#define SDK_HIDDEN_H

#include <atomic>

#include "sdk_window.h"
#include "vx_thread.h"

namespace vxlapi {

// Every change happens in one step under the layer's process-wide lock:
// the first user creates the window (on its thread, its owner as instance
// tag), the last one takes the layer's messages still queued for it out of
// the queue (freeing the heap block each carries in its long parameter),
// destroys it and unregisters its class under the tag it was registered
// with. A later first user starts again.
class TSdkHiddenWindow {
public:
    typedef vx_thread_mutex_t *(*TLayerLock)();

    // The layer's messages are firstMessage .. lastMessage.
    constexpr TSdkHiddenWindow(const char *className, WNDPROC proc, UINT firstMessage,
                               UINT lastMessage, TLayerLock lock)
        : ClassName(className), Proc(proc), FirstMessage(firstMessage), LastMessage(lastMessage),
          Lock(lock) {}
    TSdkHiddenWindow(const TSdkHiddenWindow &) = delete;
    TSdkHiddenWindow &operator=(const TSdkHiddenWindow &) = delete;

    // Counts a user; makes the window when there is none (also after a
    // failed creation, so that a later object still gets its events).
    void AddUser(void *owner);
    // Uncounts a user; the last one removes the window (see above). It must
    // run on the window's thread, the only one that can destroy it; on
    // another the window is forgotten all the same, so that the next first
    // user makes one of its own.
    void RemoveUser();

    // The window, null while there is none; safe from any thread.
    HWND Handle() const { return Window.load(); }
    // Live users (for tests and diagnostics).
    int Users() const;

private:
    const char *const ClassName;
    const WNDPROC Proc;
    const UINT FirstMessage;
    const UINT LastMessage;
    const TLayerLock Lock;

    // Under Lock.
    int UserCount = 0;
    void *Tag = nullptr;
    // Written under Lock; read by workers when they post.
    std::atomic<HWND> Window{nullptr};
};

} // namespace vxlapi

#endif

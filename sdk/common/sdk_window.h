// The hidden message window through which an object layer moves library
// results from a worker thread to the thread that created the window.
#ifndef SDK_WINDOW_H
#define SDK_WINDOW_H

#include "win/win_msg.h"

namespace vxlapi {

// Registers the class under the tag when it is not registered with this
// procedure (replacing a registration with another one), then creates an
// invisible popup tool window of it, owned by the calling thread, with the
// procedure also installed on the window. Null when it cannot be created.
HWND CreateHiddenWindow(void *instance, const char *class_name, WNDPROC proc);

// Non-zero when the window was destroyed (only its thread can).
BOOL DestroyHiddenWindow(HWND wnd);

// Queues the message for the window's thread and returns at once; safe
// from any thread. Non-zero when queued: on zero, whatever the parameters
// own is still the caller's.
BOOL PostHiddenMessage(HWND wnd, UINT message, WPARAM wparam, LPARAM lparam);

} // namespace vxlapi

#endif

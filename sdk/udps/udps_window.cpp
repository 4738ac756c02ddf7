// Window side of the UDP layer: turns the worker's messages into events on
// the thread that created the hidden window.
#include <stdlib.h>
#include <string.h>

#include "sdk_guard.h"
#include "sdk_live.h"
#include "udps_object.h"

namespace vxlapi {

namespace {

bool IsLayerMessage(UINT message) {
    return message >= WM_UDPS_SEARCH_DONE && message <= WM_UDPS_SETUP_ERROR;
}

bool IsErrorMessage(UINT message) {
    return message == WM_UDPS_SEARCH_ERROR || message == WM_UDPS_SETUP_ERROR;
}

// The live TUdps under the number, pinned while this lives: the owner may
// destroy the object on its own thread while the window's thread runs its
// event, and must then wait until the event is over.
class PinnedObject {
public:
    explicit PinnedObject(uint64_t number)
        : Pin(number), Object(dynamic_cast<TUdps *>(static_cast<TUdpsCustom *>(Pin.Object))) {}

private:
    TSdkPin Pin;

public:
    TUdps *const Object;
};

} // namespace

LRESULT CALLBACK UdpsWndProc(HWND wnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (!IsLayerMessage(message)) return DefWindowProcA(wnd, message, wparam, lparam);
    if (wparam == 0) return 0;
    bool delivered = false;
    // No exception may leave a window procedure.
    SdkGuarded([&] {
        PinnedObject pinned((uint64_t)wparam);
        if (pinned.Object != nullptr) {
            delivered = true; // from here on the copy is HandleWndMessage's
            TUdps::HandleWndMessage(pinned.Object, message, lparam);
        }
    });
    // The object is gone: its message only frees what it carries.
    if (!delivered && IsErrorMessage(message)) free(reinterpret_cast<void *>(lparam));
    return 0;
}

void TUdps::HandleWndMessage(TUdps *object, UINT message, LPARAM lparam) {
    switch (message) {
    case WM_UDPS_SEARCH_DONE:
    case WM_UDPS_SETUP_DONE: {
        // The object is pinned (UdpsWndProc): its owner cannot destroy it
        // on another thread during the pause or the handler.
        Sleep(UdpsCompletionPause);
        TSdkSimpleEventArgs args(object);
        FireEvent(message == WM_UDPS_SEARCH_DONE ? object->OnSearch : object->OnSetup, args);
        break;
    }
    case WM_UDPS_SEARCH_ERROR:
    case WM_UDPS_SETUP_ERROR: {
        vx_error_t error;
        memset(&error, 0, sizeof error);
        vx_error_t *copy = reinterpret_cast<vx_error_t *>(lparam);
        if (copy != nullptr) error = *copy;
        // Freed before the handler runs: a handler that throws or never
        // returns leaks nothing.
        free(copy);
        if (object->OnError == nullptr) break;
        TSdkErrorEventArgs args(
            object, message == WM_UDPS_SEARCH_ERROR ? UDPS_OPERATION_SEARCH : UDPS_OPERATION_SETUP,
            error);
        object->OnError->Invoke(args);
        break;
    }
    default:
        break;
    }
}

} // namespace vxlapi

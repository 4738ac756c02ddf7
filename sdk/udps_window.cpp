// Window side of the UDP layer: turns the worker's messages into events on
// the thread that created the hidden window.
#include <stdlib.h>
#include <string.h>

#include "udps_live.h"
#include "udps_object.h"

namespace vxlapi {

namespace {

bool IsLayerMessage(UINT message) {
    return message >= WM_UDPS_SEARCH_DONE && message <= WM_UDPS_SETUP_ERROR;
}

bool IsErrorMessage(UINT message) {
    return message == WM_UDPS_SEARCH_ERROR || message == WM_UDPS_SETUP_ERROR;
}

// The live TUdps under the serial, or null.
TUdps *LiveObject(uint64_t serial) {
    return dynamic_cast<TUdps *>(UdpsLiveFind(serial));
}

} // namespace

LRESULT CALLBACK UdpsWndProc(HWND wnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (!IsLayerMessage(message)) return DefWindowProcA(wnd, message, wparam, lparam);
    if (wparam == 0) return 0;
    // No exception may leave a window procedure.
    try {
        TUdps *object = LiveObject((uint64_t)wparam);
        if (object != nullptr) {
            TUdps::HandleWndMessage(object, message, lparam);
        } else if (IsErrorMessage(message)) {
            // The object is gone: its message only frees what it carries.
            free(reinterpret_cast<void *>(lparam));
        }
    } catch (...) {
    }
    return 0;
}

void TUdps::HandleWndMessage(TUdps *object, UINT message, LPARAM lparam) {
    switch (message) {
    case WM_UDPS_SEARCH_DONE:
    case WM_UDPS_SETUP_DONE: {
        uint64_t serial = object->Serial();
        Sleep(UdpsCompletionPause);
        // The pause may have outlived the object (destroyed by another thread).
        if (LiveObject(serial) != object) return;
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

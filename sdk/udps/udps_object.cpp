#include "udps_object.h"

#include <stdlib.h>
#include <string.h>

namespace vxlapi {

namespace {

const char WindowClassName[] = "TUdpsWndClass";

// The tag the window's class was registered under; under LayerLock.
void *WindowTag = nullptr;

// Takes the layer's messages still queued for the window out of the
// calling thread's queue and frees the error copies they carry: once the
// window is gone nobody would dispatch them.
void DrainWindow(HWND wnd) {
    MSG msg;
    while (PeekMessageA(&msg, wnd, WM_UDPS_SEARCH_DONE, WM_UDPS_SETUP_ERROR, PM_REMOVE))
        if (msg.message == WM_UDPS_SEARCH_ERROR || msg.message == WM_UDPS_SETUP_ERROR)
            free(reinterpret_cast<void *>(msg.lParam));
}

} // namespace

std::atomic<HWND> TUdps::Window{nullptr};

TUdps::TUdps(void *owner) : TUdpsCustom(owner) {
    vx_thread_mutex_lock(LayerLock());
    // The first live object makes the window. Tested as "no window yet"
    // rather than "only object": two objects constructed at once on two
    // threads would otherwise both see a count of 2 and make none.
    if (Window.load() == nullptr) {
        Window.store(CreateHiddenWindow(Owner, WindowClassName, UdpsWndProc));
        WindowTag = Owner;
    }
    vx_thread_mutex_unlock(LayerLock());
}

TUdps::~TUdps() {
    // First of all: no hook may reach this object while it comes apart, and
    // none of its messages may be delivered.
    Retire();
    vx_thread_mutex_lock(LayerLock());
    HWND wnd = Window.load();
    if (UserCount == 1 && wnd != nullptr) {
        DrainWindow(wnd);
        // The class goes with its window: every first object of another
        // owner registers one, and a process that makes objects for many
        // owners over its life would otherwise fill the class table.
        if (DestroyHiddenWindow(wnd)) UnregisterClassA(WindowClassName, WindowTag);
        Window.store(nullptr);
    }
    vx_thread_mutex_unlock(LayerLock());
    SetEventSlot(OnError, nullptr);
    SetEventSlot(OnSetup, nullptr);
    SetEventSlot(OnSetupRunning, nullptr);
    SetEventSlot(OnSearch, nullptr);
    SetEventSlot(OnSearching, nullptr);
}

// ---- Requests: the base does the work; the events fire here.

int TUdps::Finish(int result, TEventCustom *started, uint8_t operation) {
    if (result == 0) {
        TSdkSimpleEventArgs args(this);
        FireEvent(started, args);
    } else if (result == -1 && OnError != nullptr) {
        vx_error_t error;
        RefusalError(&error);
        TSdkErrorEventArgs args(this, operation, error);
        OnError->Invoke(args);
    }
    return result;
}

int TUdps::Search() {
    return Finish(TUdpsCustom::Search(), OnSearching, UDPS_OPERATION_SEARCH);
}

int TUdps::Setup(int index, const TUdpsDevice *device) {
    return Finish(TUdpsCustom::Setup(index, device), OnSetupRunning, UDPS_OPERATION_SETUP);
}

int TUdps::SetDefault(int index) {
    return Finish(TUdpsCustom::SetDefault(index), OnSetupRunning, UDPS_OPERATION_SETUP);
}

void TUdps::GetLastSdkError(TSdkError &error) const {
    vx_error_t e;
    memset(&e, 0, sizeof e);
    vxudps_error(&e);
    error.Assign(e);
}

// ---- Hooks: on the library's worker. Status first, so the object takes
// its next request from here on; then the message. No handler runs here.

void TUdps::Post(UINT message, void *block) {
    HWND wnd = Window.load();
    // A message that cannot be queued is lost; its copy must not leak.
    if (wnd == nullptr ||
        !PostHiddenMessage(wnd, message, (WPARAM)Serial(), reinterpret_cast<LPARAM>(block)))
        free(block);
}

void TUdps::PostError(UINT message, const vx_error_t *error) {
    // Without memory for the copy the message goes without one, and the
    // window side reports an empty record: the error is not lost.
    vx_error_t *copy = static_cast<vx_error_t *>(malloc(sizeof(vx_error_t)));
    if (copy != nullptr) {
        if (error != nullptr)
            *copy = *error;
        else
            memset(copy, 0, sizeof *copy);
    }
    Status = StatusReady;
    Post(message, copy);
}

void TUdps::DoSearchDone(TUdpsCustom *) {
    Status = StatusReady;
    Post(WM_UDPS_SEARCH_DONE, nullptr);
}

void TUdps::DoSetupDone(TUdpsCustom *) {
    Status = StatusReady;
    Post(WM_UDPS_SETUP_DONE, nullptr);
}

void TUdps::DoSearchError(TUdpsCustom *, const vx_error_t *error) {
    PostError(WM_UDPS_SEARCH_ERROR, error);
}

void TUdps::DoSetupError(TUdpsCustom *, const vx_error_t *error) {
    PostError(WM_UDPS_SETUP_ERROR, error);
}

} // namespace vxlapi

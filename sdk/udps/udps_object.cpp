#include "udps_object.h"

#include <stdlib.h>
#include <string.h>

namespace vxlapi {

// The window's users are counted apart from UserCount, in the same locked
// step as its creation and removal: two last objects destroyed at once on
// two threads, or a construction racing the last destruction, still leave
// exactly one window or none. Error messages carry a heap copy (the others
// a null one), so the helper frees what it drains.
TSdkHiddenWindow TUdps::Window("TUdpsWndClass", UdpsWndProc, WM_UDPS_SEARCH_DONE,
                               WM_UDPS_SETUP_ERROR, &TUdps::LayerLock);

TUdps::TUdps(void *owner) : TUdpsCustom(owner) {
    Window.AddUser(Owner);
}

TUdps::~TUdps() {
    // First of all: no hook may reach this object while it comes apart, and
    // none of its messages may be delivered.
    Retire();
    Window.RemoveUser();
    SetEventSlot(OnError, nullptr);
    SetEventSlot(OnSetup, nullptr);
    SetEventSlot(OnSetupRunning, nullptr);
    SetEventSlot(OnSearch, nullptr);
    SetEventSlot(OnSearching, nullptr);
}

// ---- Requests: the base does the work; the events fire here.

int TUdps::Finish(int result, TEventCustom *started, uint8_t operation) {
    if (result == SDK_RESULT_OK) {
        TSdkSimpleEventArgs args(this);
        FireEvent(started, args);
    } else if (result == SDK_RESULT_REFUSED && OnError != nullptr) {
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
    HWND wnd = Window.Handle();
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

// The UDP object layer with events: start and refusal events fire inside
// the request call; the library's reports travel from its worker through
// one hidden window per process and fire on the thread that created it.
#ifndef UDPS_OBJECT_H
#define UDPS_OBJECT_H

#include <stdint.h>

#include <atomic>

#include "sdk_events.h"
#include "sdk_hidden.h"
#include "udps_custom.h"

namespace vxlapi {

// Messages of the hidden window "TUdpsWndClass": word parameter the
// object's live number, long parameter 0 or, for the errors, a heap copy of the
// error record that the window side frees.
enum : UINT {
    WM_UDPS_SEARCH_DONE = WM_USER + 0,
    WM_UDPS_SETUP_DONE = WM_USER + 1,
    WM_UDPS_SEARCH_ERROR = WM_USER + 2,
    WM_UDPS_SETUP_ERROR = WM_USER + 3,
};

// Operation codes of the layer's error events.
enum : uint8_t {
    UDPS_OPERATION_SEARCH = 0,
    UDPS_OPERATION_SETUP = 1,
};

// Milliseconds the window waits before a completion event.
constexpr DWORD UdpsCompletionPause = 200;

// The window procedure of "TUdpsWndClass".
LRESULT CALLBACK UdpsWndProc(HWND wnd, UINT message, WPARAM wparam, LPARAM lparam);

// A class derived from TUdps calls Retire() first in its destructor, so no
// hook or event reaches the object while its own part comes apart.
class TUdps : public TUdpsCustom {
protected:
    void DoSearchDone(TUdpsCustom *sender) override;
    void DoSetupDone(TUdpsCustom *sender) override;
    void DoSearchError(TUdpsCustom *sender, const vx_error_t *error) override;
    void DoSetupError(TUdpsCustom *sender, const vx_error_t *error) override;

public:
    explicit TUdps(void *owner);
    ~TUdps() override;

    int Search() override;
    int Setup(int index, const TUdpsDevice *device) override;
    int SetDefault(int index) override;

    // The library's last-error record, in any status.
    void GetLastSdkError(TSdkError &error) const;
    uint8_t GetStatus() const { return Status; }

    // Each slot owns its handler; setting one deletes the handler it replaces.
    void SetOnSearching(TEventCustom *h) { SetEventSlot(OnSearching, h); }
    void SetOnSearch(TEventCustom *h) { SetEventSlot(OnSearch, h); }
    void SetOnSetupRunning(TEventCustom *h) { SetEventSlot(OnSetupRunning, h); }
    void SetOnSetup(TEventCustom *h) { SetEventSlot(OnSetup, h); }
    void SetOnError(TEventCustom *h) { SetEventSlot(OnError, h); }

    // Turns one message of the window into an event of the object.
    static void HandleWndMessage(TUdps *object, UINT message, LPARAM lparam);

    // The one hidden window of the process, null when there is none.
    static HWND CurrentWindow() { return Window.Handle(); }

private:
    // Fires the start event of an accepted request, or OnError for a
    // refused one; returns the result unchanged.
    int Finish(int result, TEventCustom *started, uint8_t operation);
    void Post(UINT message, void *block);
    void PostError(UINT message, const vx_error_t *error);

    TEventCustom *OnSearching = nullptr;
    TEventCustom *OnSearch = nullptr;
    TEventCustom *OnSetupRunning = nullptr;
    TEventCustom *OnSetup = nullptr;
    TEventCustom *OnError = nullptr;

    // Counted by the live TUdps objects under LayerLock; read by the hooks
    // when they post.
    static TSdkHiddenWindow Window;
};

} // namespace vxlapi

#endif

#include "udps_custom.h"

#include <string.h>

#include "sdk_guard.h"
#include "sdk_live.h"
#include "vxudps_messages.h"

namespace vxlapi {

namespace {

const char AlreadyRunning[] = VXUDPS_MSG_INIT_ALREADY_RUN;

// The object of a callback's context, pinned for the whole callback, so
// that its destructor on another thread waits until the hook has posted.
// Only this layer links TUdpsCustom objects under its contexts.
class LiveCall {
public:
    explicit LiveCall(void *ctx)
        : Pin(SdkLiveNumber(ctx)), Object(static_cast<TUdpsCustom *>(Pin.Object)) {}

private:
    TSdkPin Pin;

public:
    TUdpsCustom *const Object;
};

// A hook runs derived code; nothing it throws may reach the library.
template <class Hook> void Deliver(void *ctx, Hook hook) {
    LiveCall call(ctx);
    if (call.Object != nullptr) SdkGuarded([&] { hook(call.Object); });
}

} // namespace

int TUdpsCustom::UserCount = 0;
std::atomic<bool> TUdpsCustom::LibraryUp{false};
vx_error_t TUdpsCustom::StartError;

vx_thread_mutex_t *TUdpsCustom::LayerLock() {
    // Initialised by the first construction in the process, never destroyed.
    static vx_thread_mutex_t *lock = [] {
        static vx_thread_mutex_t m;
        vx_thread_mutex_init(&m);
        return &m;
    }();
    return lock;
}

TUdpsCustom::TUdpsCustom(void *owner) : TSdkObject(owner), SerialNumber(SdkLiveLink(this)) {
    vx_thread_mutex_lock(LayerLock());
    if (UserCount++ == 0) StartLibrary();
    vx_thread_mutex_unlock(LayerLock());
}

TUdpsCustom::~TUdpsCustom() {
    Retire();
    vx_thread_mutex_lock(LayerLock());
    UserCount--;
    vx_thread_mutex_unlock(LayerLock());
}

void TUdpsCustom::StartLibrary() {
    // The worker of an earlier start runs until the process ends; a second
    // start is refused with "Init already run", and the library is up.
    if (vxudps_init() == 0) {
        LibraryUp = true;
    } else {
        vx_error_t e;
        memset(&e, 0, sizeof e);
        vxudps_error(&e);
        bool running = strncmp(e.sdk_desc, AlreadyRunning, sizeof e.sdk_desc) == 0;
        if (!running) StartError = e;
        LibraryUp = running;
    }
    vxudps_callback_t cb;
    vxudps_clr_callback_struct(&cb);
    cb.search_done = SearchDoneCallback;
    cb.setup_done = SetupDoneCallback;
    cb.search_failed = SearchErrorCallback;
    cb.setup_failed = SetupErrorCallback;
    vxudps_callback(&cb);
}

void TUdpsCustom::RefusalError(vx_error_t *error) {
    memset(error, 0, sizeof *error);
    if (LibraryUp) {
        vxudps_error(error);
        return;
    }
    vx_thread_mutex_lock(LayerLock());
    *error = StartError;
    vx_thread_mutex_unlock(LayerLock());
}

void *TUdpsCustom::Context() const {
    return SdkLiveContext(SerialNumber);
}

void TUdpsCustom::Retire() {
    if (Retired) return;
    Retired = true;
    SdkLiveUnlink(SerialNumber);
    vxudps_clr_ptr(Context());
}

// ---- Hooks: the base only marks the object ready.

void TUdpsCustom::DoSearchDone(TUdpsCustom *) {
    Status = StatusReady;
}
void TUdpsCustom::DoSetupDone(TUdpsCustom *) {
    Status = StatusReady;
}
void TUdpsCustom::DoSearchError(TUdpsCustom *, const vx_error_t *) {
    Status = StatusReady;
}
void TUdpsCustom::DoSetupError(TUdpsCustom *, const vx_error_t *) {
    Status = StatusReady;
}

// ---- Requests.

int TUdpsCustom::Search() {
    if (Status != StatusReady) return SDK_RESULT_BUSY;
    // A library that could not be started takes no request.
    if (!LibraryUp) return SDK_RESULT_REFUSED;
    Status = StatusSearch;
    if (vxudps_search(NamesOption, Context()) != 0) {
        Status = StatusReady;
        return SDK_RESULT_REFUSED;
    }
    return SDK_RESULT_OK;
}

int TUdpsCustom::RequestSetup(vxudps_record_t *record) {
    if (!LibraryUp) return SDK_RESULT_REFUSED;
    Status = StatusSetup;
    if (vxudps_setup(record, NamesOption, Context()) != 0) {
        Status = StatusReady;
        return SDK_RESULT_REFUSED;
    }
    return SDK_RESULT_OK;
}

int TUdpsCustom::Setup(int index, const TUdpsDevice *device) {
    int r = SetDevice(index, device);
    if (r != 0) return r;
    return RequestSetup(&Devices[index]);
}

int TUdpsCustom::SetupWithKeys(int index, const TUdpsDevice *device, uint32_t k0, uint32_t k1,
                               uint32_t k2, uint32_t k3) {
    if (device == nullptr) return UDPS_RESULT_BAD_INDEX;
    vxudps_set_setup_tea_keys(k0, k1, k2, k3);
    return Setup(index, device);
}

int TUdpsCustom::SetDefault(int index) {
    if (Status != StatusReady) return SDK_RESULT_BUSY;
    if (CheckIndex(index) != 0) return UDPS_RESULT_BAD_INDEX;
    vxudps_record_t *record = &Devices[index];
    // The library copies the record at once; the flag is for this setup only.
    record->set_defaults = 1;
    int r = RequestSetup(record);
    record->set_defaults = 0;
    return r;
}

// ---- Device list.

int TUdpsCustom::GetCount() const {
    if (Status != StatusReady) return SDK_RESULT_BUSY;
    return Count;
}

int TUdpsCustom::CheckIndex(int index) const {
    return index >= 0 && index < Count ? SDK_RESULT_OK : UDPS_RESULT_BAD_INDEX;
}

int TUdpsCustom::GetDevice(int index, TUdpsDevice *device) const {
    if (device == nullptr) return UDPS_RESULT_BAD_INDEX;
    if (Status != StatusReady) return SDK_RESULT_BUSY;
    if (CheckIndex(index) != 0) return UDPS_RESULT_BAD_INDEX;
    UdpsDeviceFromRecord(*device, Devices[index]);
    return SDK_RESULT_OK;
}

int TUdpsCustom::SetDevice(int index, const TUdpsDevice *device) {
    if (device == nullptr) return UDPS_RESULT_BAD_INDEX;
    if (Status != StatusReady) return SDK_RESULT_BUSY;
    if (CheckIndex(index) != 0) return UDPS_RESULT_BAD_INDEX;
    UdpsDeviceToRecord(Devices[index], *device);
    return SDK_RESULT_OK;
}

// On the worker, inside the search's callback: the library's table holds
// this search's records until its next search, which may be another
// object's; the object keeps its own copies.
void TUdpsCustom::CollectDevices() {
    Count = 0;
    if (vxudps_count() < 1) return;
    while (Count < UDPS_DEVICE_COUNT_MAX && vxudps_record_copy(&Devices[Count]) == 0) Count++;
}

// ---- Library callbacks: the context is the requesting object's number.
// The object is pinned while its hook runs, so it cannot be destroyed
// under it; the hooks only post and return.

void TUdpsCustom::SearchDoneCallback(void *ctx) {
    Deliver(ctx, [](TUdpsCustom *o) {
        o->CollectDevices();
        o->DoSearchDone(o);
    });
}

void TUdpsCustom::SetupDoneCallback(void *ctx) {
    Deliver(ctx, [](TUdpsCustom *o) { o->DoSetupDone(o); });
}

void TUdpsCustom::SearchErrorCallback(void *ctx, const vx_error_t *error) {
    Deliver(ctx, [=](TUdpsCustom *o) { o->DoSearchError(o, error); });
}

void TUdpsCustom::SetupErrorCallback(void *ctx, const vx_error_t *error) {
    Deliver(ctx, [=](TUdpsCustom *o) { o->DoSetupError(o, error); });
}

} // namespace vxlapi

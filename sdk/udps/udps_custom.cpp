#include "udps_custom.h"

#include <string.h>

#include "udps_live.h"
#include "vxudps_messages.h"

namespace vxlapi {

namespace {

const char AlreadyRunning[] = VXUDPS_MSG_INIT_ALREADY_RUN;

uint64_t SerialOf(void *ctx) {
    return (uint64_t) reinterpret_cast<uintptr_t>(ctx);
}

// Holds the live registry for one callback; null object when not live.
class LiveCall {
public:
    explicit LiveCall(void *ctx)
        : Object(ctx != nullptr ? UdpsLiveEnter(SerialOf(ctx)) : nullptr) {}
    ~LiveCall() {
        if (Object != nullptr) UdpsLiveLeave();
    }
    LiveCall(const LiveCall &) = delete;
    LiveCall &operator=(const LiveCall &) = delete;

    TUdpsCustom *const Object;
};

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

TUdpsCustom::TUdpsCustom(void *owner) : TSdkObject(owner), SerialNumber(UdpsLiveAdd(this)) {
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
    return reinterpret_cast<void *>((uintptr_t)SerialNumber);
}

void TUdpsCustom::Retire() {
    if (Retired) return;
    Retired = true;
    UdpsLiveRemove(SerialNumber);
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
    if (Status != StatusReady) return -2;
    // A library that could not be started takes no request.
    if (!LibraryUp) return -1;
    Status = StatusSearch;
    if (vxudps_search(NamesOption, Context()) != 0) {
        Status = StatusReady;
        return -1;
    }
    return 0;
}

int TUdpsCustom::RequestSetup(vxudps_record_t *record) {
    if (!LibraryUp) return -1;
    Status = StatusSetup;
    if (vxudps_setup(record, NamesOption, Context()) != 0) {
        Status = StatusReady;
        return -1;
    }
    return 0;
}

int TUdpsCustom::Setup(int index, const TUdpsDevice *device) {
    int r = SetDevice(index, device);
    if (r != 0) return r;
    return RequestSetup(Devices[index]);
}

int TUdpsCustom::SetupWithKeys(int index, const TUdpsDevice *device, uint32_t k0, uint32_t k1,
                               uint32_t k2, uint32_t k3) {
    if (device == nullptr) return -3;
    vxudps_set_setup_tea_keys(k0, k1, k2, k3);
    return Setup(index, device);
}

int TUdpsCustom::SetDefault(int index) {
    if (Status != StatusReady) return -2;
    if (CheckIndex(index) != 0) return -3;
    vxudps_record_t *record = Devices[index];
    // The library copies the record at once; the flag is for this setup only.
    record->set_defaults = 1;
    int r = RequestSetup(record);
    record->set_defaults = 0;
    return r;
}

// ---- Device list.

int TUdpsCustom::GetCount() const {
    if (Status != StatusReady) return -2;
    return Count;
}

int TUdpsCustom::CheckIndex(int index) const {
    return index >= 0 && index < Count ? 0 : -3;
}

int TUdpsCustom::GetDevice(int index, TUdpsDevice *device) const {
    if (device == nullptr) return -3;
    if (Status != StatusReady) return -2;
    if (CheckIndex(index) != 0) return -3;
    UdpsDeviceFromRecord(*device, *Devices[index]);
    return 0;
}

int TUdpsCustom::SetDevice(int index, const TUdpsDevice *device) {
    if (device == nullptr) return -3;
    if (Status != StatusReady) return -2;
    if (CheckIndex(index) != 0) return -3;
    UdpsDeviceToRecord(*Devices[index], *device);
    return 0;
}

void TUdpsCustom::CollectDevices() {
    Count = 0;
    if (vxudps_count() < 1) return;
    vxudps_record_t *record = nullptr;
    while (Count < UDPS_DEVICE_COUNT_MAX && vxudps_record(&record) == 0) {
        Devices[Count] = record;
        Count++;
    }
}

// ---- Library callbacks: the context is the requesting object's serial.
// The registry is held while the hook runs, so the object cannot be
// destroyed under it; the hooks only post and return.

void TUdpsCustom::SearchDoneCallback(void *ctx) {
    LiveCall call(ctx);
    if (call.Object == nullptr) return;
    call.Object->CollectDevices();
    call.Object->DoSearchDone(call.Object);
}

void TUdpsCustom::SetupDoneCallback(void *ctx) {
    LiveCall call(ctx);
    if (call.Object != nullptr) call.Object->DoSetupDone(call.Object);
}

void TUdpsCustom::SearchErrorCallback(void *ctx, const vx_error_t *error) {
    LiveCall call(ctx);
    if (call.Object != nullptr) call.Object->DoSearchError(call.Object, error);
}

void TUdpsCustom::SetupErrorCallback(void *ctx, const vx_error_t *error) {
    LiveCall call(ctx);
    if (call.Object != nullptr) call.Object->DoSetupError(call.Object, error);
}

} // namespace vxlapi

#include "ioxml_custom.h"

#include <limits.h>
#include <string.h>

#include <new>

#include "ioxml_snippet.h"
#include "sdk_guard.h"
#include "sdk_live.h"
#include "vxxml_layer.h"

namespace vxlapi {

namespace {

// Credentials reach the library cut to 99 characters.
const size_t CredentialMax = 99;
// Seconds that Open waits for the connection's worker to run.
const int OpenWaitSeconds = 2;

void CopyCredential(char *dst, size_t room, const std::string &src) {
    size_t n = src.size();
    if (n > CredentialMax) n = CredentialMax;
    if (n > room - 1) n = room - 1;
    memcpy(dst, src.data(), n);
    dst[n] = '\0';
}

// The library takes text lengths as int; a longer text is passed as INT_MAX,
// which the library refuses as too long instead of seeing a cut text.
int TextLength(const std::string &text) {
    return text.size() > (size_t)INT_MAX ? INT_MAX : (int)text.size();
}

// The object whose completion operation runs on the calling worker thread,
// set for the length of the call: Close from there ends the worker.
thread_local const TIoXmlCustom *tl_completing = nullptr;

class Completing {
public:
    explicit Completing(const TIoXmlCustom *object) : Saved(tl_completing) {
        tl_completing = object;
    }
    // Runs also when the worker ends inside the call.
    ~Completing() { tl_completing = Saved; }
    Completing(const Completing &) = delete;
    Completing &operator=(const Completing &) = delete;

private:
    const TIoXmlCustom *Saved;
};

} // namespace

int TIoXmlCustom::UserCount = 0;

vx_thread_mutex_t *TIoXmlCustom::LayerLock() {
    // Created by the first construction and never destroyed.
    static vx_thread_mutex_t *lock = [] {
        static vx_thread_mutex_t m;
        vx_thread_mutex_init(&m);
        return &m;
    }();
    return lock;
}

TIoXmlCustom::TIoXmlCustom(void *owner) : TSdkObject(owner) {
    vx_thread_mutex_lock(LayerLock());
    if (UserCount++ == 0) vxxml_init();
    vx_thread_mutex_unlock(LayerLock());
}

TIoXmlCustom::~TIoXmlCustom() {
    Retire();
    vx_thread_mutex_lock(LayerLock());
    if (--UserCount == 0) vxxml_uninit();
    vx_thread_mutex_unlock(LayerLock());
}

void TIoXmlCustom::Retire() {
    if (TIoXmlCustom::Close() != SDK_RESULT_OK && ConnectionId != -1) {
        // The worker did not stop in time: try once more, then let go of the
        // connection; the object is already out of reach of its callbacks.
        CloseConnection(ConnectionId);
        ConnectionId = -1;
    }
    SdkLiveUnlink(Live.exchange(0));
}

int TIoXmlCustom::CloseConnection(int id) {
    int r = vxxml_close_generation(id, SlotGeneration);
    // 1: the connection ended long ago and its slot is another open's now.
    return r == 1 ? 0 : r;
}

int TIoXmlCustom::Open() {
    if (State.load() != IOXML_STATE_CLOSED) return SDK_RESULT_BUSY;

    vxxml_settings_t settings;
    vxxml_clr_settings_struct(&settings);
    settings.test_connect = 0;
    // One pair of credentials serves the GET and the POST of /setup.xml.
    CopyCredential(settings.get_user, sizeof settings.get_user, User);
    CopyCredential(settings.set_user, sizeof settings.set_user, User);
    CopyCredential(settings.get_password, sizeof settings.get_password, Password);
    CopyCredential(settings.set_password, sizeof settings.set_password, Password);
    settings.callbacks.values_read = ValuesReadCallback;
    settings.callbacks.setup_read = SetupReadCallback;
    settings.callbacks.setup_sent = SetupSentCallback;
    settings.callbacks.connected = ConnectedCallback;

    // Linked before the open, so the context is known; no callback comes
    // before the first request (the worker makes no trial connect).
    uint64_t number = SdkLiveLink(this);
    int id = vxxml_open(Host.c_str(), Port, &settings, SdkLiveContext(number));
    if (id == -1) {
        SdkLiveUnlink(number);
        return SDK_RESULT_REFUSED;
    }
    SlotGeneration = vxxml_generation(id);
    if (vxxml_wait_finish(id, VXXML_FINISH_OPEN, OpenWaitSeconds) != 0) {
        SdkLiveUnlink(number);
        vxxml_close_generation(id, SlotGeneration);
        return IOXML_RESULT_NOT_STARTED;
    }
    Live = number;
    ConnectionId = id;
    State.store(IOXML_STATE_IDLE);
    return SDK_RESULT_OK;
}

int TIoXmlCustom::Close() {
    if (State.load() == IOXML_STATE_CLOSED) return SDK_RESULT_BUSY;
    int id = ConnectionId;
    if (id == -1) return SDK_RESULT_OK;
    // Out of reach first, and only then the connection: a handler running
    // on another thread may be reading the parse cache that the close
    // frees, so the unlink waits for it, and no new one can start.
    SdkLiveUnlink(Live.exchange(0));
    if (tl_completing == this) {
        // On this connection's own worker: the library ends the thread and
        // never returns here, so the object is closed beforehand.
        ConnectionId = -1;
        State.store(IOXML_STATE_CLOSED);
        vxxml_close_for_callback(id);
    }
    int r = CloseConnection(id);
    if (r == 0) {
        ConnectionId = -1;
        State.store(IOXML_STATE_CLOSED);
        return SDK_RESULT_OK;
    }
    // Refused (the worker did not stop in time, or the library is down):
    // the object stays open for a later try, but nothing of that connection
    // reaches it any more.
    return SDK_RESULT_REFUSED;
}

template <class Queue> int TIoXmlCustom::Request(uint8_t state, Queue queue) {
    if (State.load() != IOXML_STATE_IDLE) return SDK_RESULT_BUSY;
    // Set before the job is queued: the worker puts 1 back at completion.
    State.store(state);
    if (queue() == -1) {
        State.store(IOXML_STATE_IDLE);
        return SDK_RESULT_REFUSED;
    }
    return SDK_RESULT_OK;
}

int TIoXmlCustom::LoadValues() {
    return Request(IOXML_STATE_VALUES, [this] { return vxxml_get_values(ConnectionId); });
}

int TIoXmlCustom::LoadSetup() {
    return Request(IOXML_STATE_SETUP, [this] { return vxxml_get_setup(ConnectionId); });
}

int TIoXmlCustom::SendSetupXml(std::string xml) {
    return Request(IOXML_STATE_SEND, [this, &xml] {
        return vxxml_send_setup_xml(ConnectionId, xml.c_str(), TextLength(xml));
    });
}

int TIoXmlCustom::LoadValuesXml(std::string xml) {
    return Request(IOXML_STATE_VALUES, [this, &xml] {
        return vxxml_load_values(ConnectionId, xml.c_str(), TextLength(xml));
    });
}

int TIoXmlCustom::SendSnippet(uint8_t state, const std::string &text, int built) {
    return Request(state, [this, &text, built] {
        // A snippet that could not be built is a refusal like the library's.
        if (built != 0) return -1;
        return vxxml_send_setup_xml(ConnectionId, text.c_str(), TextLength(text));
    });
}

int TIoXmlCustom::SetOutput(int id, int value) {
    if (State.load() != IOXML_STATE_IDLE) return SDK_RESULT_BUSY;
    std::string text;
    int built = IoXmlOutputSnippet(id, value, text);
    return SendSnippet(IOXML_STATE_OUTPUT, text, built);
}

int TIoXmlCustom::SetSensorLimits(int id, float min, float max) {
    if (State.load() != IOXML_STATE_IDLE) return SDK_RESULT_BUSY;
    std::string text;
    int built = IoXmlSensorLimitsSnippet(id, min, max, text);
    return SendSnippet(IOXML_STATE_LIMITS, text, built);
}

int TIoXmlCustom::SetName(int id, std::string name) {
    if (State.load() != IOXML_STATE_IDLE) return SDK_RESULT_BUSY;
    std::string text;
    int built = IoXmlNameSnippet(id, name, text);
    return SendSnippet(IOXML_STATE_NAME, text, built);
}

int TIoXmlCustom::SetCalibration(int id, float calib) {
    if (State.load() != IOXML_STATE_IDLE) return SDK_RESULT_BUSY;
    std::string text;
    int built = IoXmlCalibrationSnippet(id, calib, text);
    return SendSnippet(IOXML_STATE_CALIBRATION, text, built);
}

void TIoXmlCustom::DoConnected(int, void *, int) {}

void TIoXmlCustom::DoValuesRead(int, void *, int, vxxml_values_t *, vxxml_values_count_t *) {
    State.store(IOXML_STATE_IDLE);
}

void TIoXmlCustom::DoSetupRead(int, void *, int, vxxml_setup_t *, vxxml_setup_count_t *) {
    State.store(IOXML_STATE_IDLE);
}

void TIoXmlCustom::DoSetupSent(int, void *, int, vxxml_setup_t *, vxxml_setup_count_t *) {
    State.store(IOXML_STATE_IDLE);
}

// Each callback reaches its object only while the object is linked under
// the connection's number, and pins it for the whole call: a Close or
// destructor on another thread waits for the call to end. Nothing thrown
// may travel back into the library's worker; a Close inside the call ends
// the worker, and that unwind releases the pin on its way.
template <class Call> static void Dispatch(void *ctx, Call call) {
    TSdkPin pin(SdkLiveNumber(ctx));
    if (pin.Object == nullptr) return;
    TIoXmlCustom *object = static_cast<TIoXmlCustom *>(pin.Object);
    Completing completing(object);
    SdkGuarded([&] { call(object); });
}

void TIoXmlCustom::ConnectedCallback(int id, void *ctx, int index) {
    Dispatch(ctx, [=](TIoXmlCustom *o) { o->DoConnected(id, ctx, index); });
}

void TIoXmlCustom::ValuesReadCallback(int id, void *ctx, int index, vxxml_values_t *values,
                                      vxxml_values_count_t *counts) {
    Dispatch(ctx, [=](TIoXmlCustom *o) { o->DoValuesRead(id, ctx, index, values, counts); });
}

void TIoXmlCustom::SetupReadCallback(int id, void *ctx, int index, vxxml_setup_t *setup,
                                     vxxml_setup_count_t *counts) {
    Dispatch(ctx, [=](TIoXmlCustom *o) { o->DoSetupRead(id, ctx, index, setup, counts); });
}

void TIoXmlCustom::SetupSentCallback(int id, void *ctx, int index, vxxml_setup_t *setup,
                                     vxxml_setup_count_t *counts) {
    Dispatch(ctx, [=](TIoXmlCustom *o) { o->DoSetupSent(id, ctx, index, setup, counts); });
}

} // namespace vxlapi

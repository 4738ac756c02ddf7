#include "ioxml_custom.h"

#include <limits.h>
#include <string.h>

#include <new>

#include "ioxml_snippet.h"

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

void *ContextOf(uint64_t generation) {
    return reinterpret_cast<void *>((uintptr_t)generation);
}
uint64_t GenerationOf(void *ctx) {
    return (uint64_t) reinterpret_cast<uintptr_t>(ctx);
}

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
    StopConnection();
    vx_thread_mutex_lock(LayerLock());
    if (--UserCount == 0) vxxml_uninit();
    vx_thread_mutex_unlock(LayerLock());
}

void TIoXmlCustom::StopConnection() {
    if (TIoXmlCustom::Close() != 0 && ConnectionId != -1) {
        // The worker did not stop in time: cut the object off first, so a
        // late callback of that worker finds nothing to call.
        IoXmlLiveUnlink(&Live);
        vxxml_close(ConnectionId);
        ConnectionId = -1;
    }
    IoXmlLiveUnlink(&Live);
}

int TIoXmlCustom::Open() {
    if (State.load() != IOXML_STATE_CLOSED) return -2;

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

    uint64_t generation = IoXmlLiveNewGeneration();
    ConnectionId = vxxml_open(Host.c_str(), Port, &settings, ContextOf(generation));
    if (ConnectionId != -1) {
        if (vxxml_wait_finish(ConnectionId, VXXML_FINISH_OPEN, OpenWaitSeconds) != 0) {
            vxxml_close(ConnectionId);
            ConnectionId = -1;
            return -3;
        }
        // No callback can come before this: the worker makes no trial
        // connect and waits for the first request.
        IoXmlLiveLink(&Live, this, generation);
        State.store(IOXML_STATE_IDLE);
    }
    return ConnectionId > 0 ? 0 : -1;
}

int TIoXmlCustom::Close() {
    if (State.load() == IOXML_STATE_CLOSED) return -2;
    if (ConnectionId == -1) return 0;
    int r = vxxml_close(ConnectionId);
    if (r == 0) {
        // The worker has ended; what it posted before is dropped on the
        // window side, since the generation is no longer linked.
        IoXmlLiveUnlink(&Live);
        ConnectionId = -1;
        State.store(IOXML_STATE_CLOSED);
    }
    return r;
}

template <class Queue> int TIoXmlCustom::Request(uint8_t state, Queue queue) {
    if (State.load() != IOXML_STATE_IDLE) return -2;
    // Set before the job is queued: the worker puts 1 back at completion.
    State.store(state);
    if (queue() == -1) {
        State.store(IOXML_STATE_IDLE);
        return -1;
    }
    return 0;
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
    if (State.load() != IOXML_STATE_IDLE) return -2;
    std::string text;
    int built = IoXmlOutputSnippet(id, value, text);
    return SendSnippet(IOXML_STATE_OUTPUT, text, built);
}

int TIoXmlCustom::SetSensorLimits(int id, float min, float max) {
    if (State.load() != IOXML_STATE_IDLE) return -2;
    std::string text;
    int built = IoXmlSensorLimitsSnippet(id, min, max, text);
    return SendSnippet(IOXML_STATE_LIMITS, text, built);
}

int TIoXmlCustom::SetName(int id, std::string name) {
    if (State.load() != IOXML_STATE_IDLE) return -2;
    std::string text;
    int built = IoXmlNameSnippet(id, name, text);
    return SendSnippet(IOXML_STATE_NAME, text, built);
}

int TIoXmlCustom::SetCalibration(int id, float calib) {
    if (State.load() != IOXML_STATE_IDLE) return -2;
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
// the connection's generation; the registry stays held during the call, so
// a Close or destructor on the owner's thread waits for it to end. Nothing
// thrown may travel back into the library's worker.
template <class Call> static void Dispatch(void *ctx, Call call) {
    void *obj = IoXmlLiveEnter(GenerationOf(ctx));
    if (obj == nullptr) return;
    try {
        call(static_cast<TIoXmlCustom *>(obj));
    } catch (...) {
    }
    IoXmlLiveLeave();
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

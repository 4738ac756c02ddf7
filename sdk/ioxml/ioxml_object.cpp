#include "ioxml_object.h"

#include <stdlib.h>
#include <string.h>

#include "ioxml_blocks.h"

namespace vxlapi {

namespace {

uint64_t GenerationOf(void *ctx) {
    return (uint64_t) reinterpret_cast<uintptr_t>(ctx);
}

const char WindowClassName[] = "TIoXmlWndClass";

} // namespace

std::atomic<HWND> TIoXml::Window{nullptr};
int TIoXml::WindowUsers = 0;

TIoXml::TIoXml(void *owner) : TIoXmlCustom(owner) {
    vx_thread_mutex_lock(LayerLock());
    // Counted apart from UserCount, under the same lock in one step, so two
    // threads that construct at once cannot both miss the window.
    if (WindowUsers++ == 0 && Window.load() == nullptr)
        Window.store(CreateHiddenWindow(Owner, WindowClassName, IoXmlWndProc));
    vx_thread_mutex_unlock(LayerLock());
}

TIoXml::~TIoXml() {
    // The connection stops first: from here on no callback reaches this
    // object and no message of it will be delivered.
    StopConnection();
    vx_thread_mutex_lock(LayerLock());
    if (--WindowUsers == 0) {
        HWND wnd = Window.load();
        if (wnd != nullptr) {
            IoXmlDrainWindow(wnd);
            DestroyHiddenWindow(wnd);
            Window.store(nullptr);
        }
    }
    vx_thread_mutex_unlock(LayerLock());
    SetEventSlot(OnError, nullptr);
    SetEventSlot(OnSetupSent, nullptr);
    SetEventSlot(OnSetupLoaded, nullptr);
    SetEventSlot(OnValuesLoaded, nullptr);
    SetEventSlot(OnConnected, nullptr);
    SetEventSlot(OnLoading, nullptr);
    SetEventSlot(OnClose, nullptr);
    SetEventSlot(OnOpen, nullptr);
}

void TIoXml::FireError(uint8_t operation, int record) {
    if (OnError == nullptr) return;
    vx_error_t error;
    memset(&error, 0, sizeof error);
    vxxml_error(record, &error);
    TSdkErrorEventArgs args(this, operation, error);
    OnError->Invoke(args);
}

// Events of a finished call: the start event for 0, the error event with
// the connection's record for -1, nothing for -2 and -3.
int TIoXml::Finish(int result, uint8_t operation) {
    if (result == 0) {
        TSdkSimpleEventArgs args(this);
        FireEvent(OnLoading, args);
    } else if (result == -1) {
        FireError(operation, ConnectionId);
    }
    return result;
}

int TIoXml::Open() {
    int r = TIoXmlCustom::Open();
    if (r == 0) {
        TSdkSimpleEventArgs args(this);
        FireEvent(OnOpen, args);
    } else if (r == -1) {
        // The refused connection has no record: the library-wide one tells why.
        FireError(IOXML_OP_OPEN, 0);
    }
    return r;
}

int TIoXml::Close() {
    int id = ConnectionId;
    int r = TIoXmlCustom::Close();
    if (r == 0) {
        TSdkSimpleEventArgs args(this);
        FireEvent(OnClose, args);
    } else if (r == -1) {
        FireError(IOXML_OP_CLOSE, id);
    }
    return r;
}

int TIoXml::LoadValues() {
    return Finish(TIoXmlCustom::LoadValues(), IOXML_OP_VALUES);
}
int TIoXml::LoadSetup() {
    return Finish(TIoXmlCustom::LoadSetup(), IOXML_OP_SETUP);
}
int TIoXml::SendSetupXml(std::string xml) {
    return Finish(TIoXmlCustom::SendSetupXml(std::move(xml)), IOXML_OP_SEND);
}
int TIoXml::LoadValuesXml(std::string xml) {
    return Finish(TIoXmlCustom::LoadValuesXml(std::move(xml)), IOXML_OP_VALUES);
}
int TIoXml::SetOutput(int id, int value) {
    return Finish(TIoXmlCustom::SetOutput(id, value), IOXML_OP_OUTPUT);
}
int TIoXml::SetSensorLimits(int id, float min, float max) {
    return Finish(TIoXmlCustom::SetSensorLimits(id, min, max), IOXML_OP_LIMITS);
}
int TIoXml::SetName(int id, std::string name) {
    return Finish(TIoXmlCustom::SetName(id, std::move(name)), IOXML_OP_NAME);
}
int TIoXml::SetCalibration(int id, float calib) {
    return Finish(TIoXmlCustom::SetCalibration(id, calib), IOXML_OP_CALIBRATION);
}

// ---- Worker side: runs on the connection's worker, inside the callback.

void TIoXml::Post(unsigned message, void *block) {
    if (block == nullptr) return; // no memory: the event is lost
    HWND wnd = Window.load();
    // A message that cannot be queued is lost; its block must not leak.
    if (wnd == nullptr || !PostHiddenMessage(wnd, message, reinterpret_cast<WPARAM>(this),
                                             reinterpret_cast<LPARAM>(block)))
        free(block);
}

void TIoXml::PostError(uint8_t operation, int id, void *ctx) {
    TIoXmlErrorBlock *b = IoXmlNewBlock<TIoXmlErrorBlock>(GenerationOf(ctx));
    if (b != nullptr) {
        b->Operation = operation;
        vxxml_error(id, &b->Error);
    }
    Post(WM_IOXML_ERROR, b);
}

void TIoXml::DoConnected(int id, void *ctx, int index) {
    TIoXmlConnectedBlock *b = IoXmlNewBlock<TIoXmlConnectedBlock>(GenerationOf(ctx));
    if (b != nullptr) b->Request = State.load();
    TIoXmlCustom::DoConnected(id, ctx, index);
    Post(WM_IOXML_CONNECTED, b);
}

// The document is taken from the library's cache, not from the callback's
// copies, which live only during the callback.
void TIoXml::DoValuesRead(int id, void *ctx, int index, vxxml_values_t *values,
                          vxxml_values_count_t *counts) {
    vxxml_values_t *cache = nullptr;
    vxxml_values_count_t *cacheCounts = nullptr;
    if (vxxml_get_values_cache(id, &cache, &cacheCounts) != 0) {
        TIoXmlCustom::DoValuesRead(id, ctx, index, values, counts);
        PostError(IOXML_OP_VALUES, id, ctx);
        return;
    }
    TIoXmlValuesBlock *b = IoXmlNewBlock<TIoXmlValuesBlock>(GenerationOf(ctx));
    if (b != nullptr) {
        b->Values = cache;
        b->Counts = cacheCounts;
        vxxml_get_module(id, b->Host, &b->Port);
        b->Host[sizeof b->Host - 1] = '\0';
    }
    TIoXmlCustom::DoValuesRead(id, ctx, index, values, counts);
    Post(WM_IOXML_VALUES, b);
}

void TIoXml::DoSetupRead(int id, void *ctx, int index, vxxml_setup_t *setup,
                         vxxml_setup_count_t *counts) {
    uint8_t request = State.load();
    vxxml_setup_t *cache = nullptr;
    vxxml_setup_count_t *cacheCounts = nullptr;
    if (vxxml_get_setup_cache(id, &cache, &cacheCounts) != 0) {
        TIoXmlCustom::DoSetupRead(id, ctx, index, setup, counts);
        PostError(IOXML_OP_SETUP, id, ctx);
        return;
    }
    TIoXmlSetupBlock *b = IoXmlNewBlock<TIoXmlSetupBlock>(GenerationOf(ctx));
    if (b != nullptr) {
        b->Setup = cache;
        b->Counts = cacheCounts;
        vxxml_get_module(id, b->Host, &b->Port);
        b->Host[sizeof b->Host - 1] = '\0';
        b->Request = request;
    }
    TIoXmlCustom::DoSetupRead(id, ctx, index, setup, counts);
    Post(WM_IOXML_SETUP, b);
}

void TIoXml::DoSetupSent(int id, void *ctx, int index, vxxml_setup_t *setup,
                         vxxml_setup_count_t *counts) {
    uint8_t request = State.load();
    vxxml_setup_t *cache = nullptr;
    vxxml_setup_count_t *cacheCounts = nullptr;
    if (vxxml_get_setup_cache(id, &cache, &cacheCounts) != 0) {
        TIoXmlCustom::DoSetupSent(id, ctx, index, setup, counts);
        bool snippet = request >= IOXML_STATE_OUTPUT && request <= IOXML_STATE_CALIBRATION;
        PostError(snippet ? request : (uint8_t)IOXML_OP_SEND, id, ctx);
        return;
    }
    TIoXmlSetupBlock *b = IoXmlNewBlock<TIoXmlSetupBlock>(GenerationOf(ctx));
    if (b != nullptr) {
        b->Setup = cache;
        b->Counts = cacheCounts;
        vxxml_get_module(id, b->Host, &b->Port);
        b->Host[sizeof b->Host - 1] = '\0';
        b->Request = request;
    }
    TIoXmlCustom::DoSetupSent(id, ctx, index, setup, counts);
    Post(WM_IOXML_SETUP_SENT, b);
}

} // namespace vxlapi

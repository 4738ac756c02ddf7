#include "ioxml_object.h"

#include <stdlib.h>
#include <string.h>

#include "ioxml_blocks.h"
#include "sdk_live.h"

namespace vxlapi {

namespace {

uint64_t NumberOf(void *ctx) {
    return SdkLiveNumber(ctx);
}

// The two document kinds of PostDocument: cache accessor, block and message.
struct ValuesDocument {
    typedef vxxml_values_t Data;
    typedef vxxml_values_count_t Counts;
    typedef TIoXmlValuesBlock Block;
    static constexpr UINT Message = WM_IOXML_VALUES;
    static int Cache(int id, Data **data, Counts **counts) {
        return vxxml_get_values_cache(id, data, counts);
    }
    static void Fill(Block &b, Data *data, Counts *counts, uint8_t) {
        b.Values = data;
        b.Counts = counts;
    }
};

template <UINT M> struct SetupDocument {
    typedef vxxml_setup_t Data;
    typedef vxxml_setup_count_t Counts;
    typedef TIoXmlSetupBlock Block;
    static constexpr UINT Message = M;
    static int Cache(int id, Data **data, Counts **counts) {
        return vxxml_get_setup_cache(id, data, counts);
    }
    static void Fill(Block &b, Data *data, Counts *counts, uint8_t request) {
        b.Setup = data;
        b.Counts = counts;
        b.Request = request;
    }
};

} // namespace

// Counted apart from UserCount, under the same lock in one step, so two
// threads that construct or destroy at once cannot both miss the window.
TSdkHiddenWindow TIoXml::Window("TIoXmlWndClass", IoXmlWndProc, WM_IOXML_CONNECTED, WM_IOXML_ERROR,
                                &TIoXml::LayerLock);

TIoXml::TIoXml(void *owner) : TIoXmlCustom(owner) {
    Window.AddUser(Owner);
}

TIoXml::~TIoXml() {
    // The connection stops first: from here on no callback reaches this
    // object and no message of it will be delivered.
    Retire();
    Window.RemoveUser();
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
    if (result == SDK_RESULT_OK) {
        TSdkSimpleEventArgs args(this);
        FireEvent(OnLoading, args);
    } else if (result == SDK_RESULT_REFUSED) {
        FireError(operation, ConnectionId);
    }
    return result;
}

int TIoXml::Open() {
    int r = TIoXmlCustom::Open();
    if (r == SDK_RESULT_OK) {
        TSdkSimpleEventArgs args(this);
        FireEvent(OnOpen, args);
    } else if (r == SDK_RESULT_REFUSED) {
        // The refused connection has no record: the library-wide one tells why.
        FireError(IOXML_OP_OPEN, 0);
    }
    return r;
}

int TIoXml::Close() {
    int id = ConnectionId;
    int r = TIoXmlCustom::Close();
    if (r == SDK_RESULT_OK) {
        TSdkSimpleEventArgs args(this);
        FireEvent(OnClose, args);
    } else if (r == SDK_RESULT_REFUSED) {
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
    HWND wnd = Window.Handle();
    // A message that cannot be queued is lost; its block must not leak.
    if (wnd == nullptr || !PostHiddenMessage(wnd, message, reinterpret_cast<WPARAM>(this),
                                             reinterpret_cast<LPARAM>(block)))
        free(block);
}

void TIoXml::PostError(uint8_t operation, int id, void *ctx) {
    TIoXmlErrorBlock *b = IoXmlNewBlock<TIoXmlErrorBlock>(NumberOf(ctx));
    if (b != nullptr) {
        b->Operation = operation;
        vxxml_error(id, &b->Error);
    }
    Post(WM_IOXML_ERROR, b);
}

void TIoXml::DoConnected(int id, void *ctx, int index) {
    TIoXmlConnectedBlock *b = IoXmlNewBlock<TIoXmlConnectedBlock>(NumberOf(ctx));
    if (b != nullptr) b->Request = State.load();
    TIoXmlCustom::DoConnected(id, ctx, index);
    Post(WM_IOXML_CONNECTED, b);
}

template <class Document, class Base>
void TIoXml::PostDocument(int id, void *ctx, uint8_t failure, Base base) {
    uint8_t request = State.load(); // before the base operation resets it
    typename Document::Data *data = nullptr;
    typename Document::Counts *counts = nullptr;
    if (Document::Cache(id, &data, &counts) != 0) {
        base();
        PostError(failure, id, ctx);
        return;
    }
    typename Document::Block *b = IoXmlNewBlock<typename Document::Block>(NumberOf(ctx));
    if (b != nullptr) {
        Document::Fill(*b, data, counts, request);
        vxxml_get_module(id, b->Host, &b->Port);
        b->Host[sizeof b->Host - 1] = '\0';
    }
    base();
    Post(Document::Message, b);
}

// The document is taken from the library's cache, not from the callback's
// copies, which live only during the callback.
void TIoXml::DoValuesRead(int id, void *ctx, int index, vxxml_values_t *values,
                          vxxml_values_count_t *counts) {
    PostDocument<ValuesDocument>(id, ctx, IOXML_OP_VALUES, [&] {
        TIoXmlCustom::DoValuesRead(id, ctx, index, values, counts);
    });
}

void TIoXml::DoSetupRead(int id, void *ctx, int index, vxxml_setup_t *setup,
                         vxxml_setup_count_t *counts) {
    PostDocument<SetupDocument<WM_IOXML_SETUP>>(
        id, ctx, IOXML_OP_SETUP, [&] { TIoXmlCustom::DoSetupRead(id, ctx, index, setup, counts); });
}

void TIoXml::DoSetupSent(int id, void *ctx, int index, vxxml_setup_t *setup,
                         vxxml_setup_count_t *counts) {
    // A failed snippet reports its own operation, any other send 4.
    uint8_t request = State.load();
    bool snippet = request >= IOXML_STATE_OUTPUT && request <= IOXML_STATE_CALIBRATION;
    PostDocument<SetupDocument<WM_IOXML_SETUP_SENT>>(
        id, ctx, snippet ? request : (uint8_t)IOXML_OP_SEND,
        [&] { TIoXmlCustom::DoSetupSent(id, ctx, index, setup, counts); });
}

} // namespace vxlapi

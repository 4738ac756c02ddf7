// Window side of the XML layer: turns the workers' messages into events on
// the thread that created the hidden window.
#include <stdlib.h>

#include "ioxml_blocks.h"
#include "ioxml_object.h"
#include "sdk_guard.h"
#include "sdk_live.h"

namespace vxlapi {

namespace {

bool IsLayerMessage(UINT message) {
    return message >= WM_IOXML_CONNECTED && message <= WM_IOXML_ERROR;
}

} // namespace

LRESULT TIoXml::IoXmlWndProc(HWND wnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (!IsLayerMessage(message)) return DefWindowProcA(wnd, message, wparam, lparam);
    void *block = reinterpret_cast<void *>(lparam);
    if (wparam == 0) {
        free(block);
        return 0;
    }
    // No exception may leave a window procedure.
    SdkGuarded([&] { HandleWndMessage(reinterpret_cast<TIoXml *>(wparam), message, block); });
    return 0;
}

void TIoXml::HandleWndMessage(TIoXml *object, unsigned message, void *block) {
    if (block == nullptr) return;
    // A block of a connection that has since been closed, reopened or
    // destroyed is only freed: its document pointers may be gone, and its
    // object with them. The object's address is only compared until the
    // pin holds it; the pin then keeps its connection and its parse cache
    // from a Close or destruction on another thread until the handler ends.
    TSdkPin pin(static_cast<TIoXmlBlockHead *>(block)->Number);
    TIoXmlCustom *live = static_cast<TIoXmlCustom *>(pin.Object);
    if (live == nullptr || live != object) {
        free(block);
        return;
    }
    // The arguments take copies, and the block is freed before the handler
    // runs, so a handler that throws or never returns leaks nothing.
    switch (message) {
    case WM_IOXML_CONNECTED: {
        TIoXmlConnectedEventArgs args(object, static_cast<TIoXmlConnectedBlock *>(block)->Request);
        free(block);
        FireEvent(object->OnConnected, args);
        break;
    }
    case WM_IOXML_VALUES: {
        TIoXmlValuesBlock *b = static_cast<TIoXmlValuesBlock *>(block);
        TIoXmlValuesEventArgs args(object, b->Values, b->Counts, b->Host, b->Port);
        free(block);
        FireEvent(object->OnValuesLoaded, args);
        break;
    }
    case WM_IOXML_SETUP:
    case WM_IOXML_SETUP_SENT: {
        TIoXmlSetupBlock *b = static_cast<TIoXmlSetupBlock *>(block);
        TIoXmlSetupEventArgs args(object, b->Setup, b->Counts, b->Host, b->Port, b->Request);
        free(block);
        FireEvent(message == WM_IOXML_SETUP ? object->OnSetupLoaded : object->OnSetupSent, args);
        break;
    }
    case WM_IOXML_ERROR: {
        TIoXmlErrorBlock *b = static_cast<TIoXmlErrorBlock *>(block);
        if (object->OnError == nullptr) {
            free(block);
            break;
        }
        TSdkErrorEventArgs args(object, b->Operation, b->Error);
        free(block);
        object->OnError->Invoke(args);
        break;
    }
    default:
        free(block);
        break;
    }
}

} // namespace vxlapi

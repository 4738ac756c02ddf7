// The XML object layer with events: outcomes of the connection become events
// of the owner, fired inside the request call or, from the worker thread,
// through one hidden window per process on the thread that created it.
#ifndef IOXML_OBJECT_H
#define IOXML_OBJECT_H

#include <stdint.h>

#include <atomic>
#include <string>

#include "ioxml_args.h"
#include "ioxml_custom.h"
#include "sdk_events.h"
#include "sdk_hidden.h"

namespace vxlapi {

// Operation codes of the layer's error events.
enum : uint8_t {
    IOXML_OP_OPEN = 0,
    IOXML_OP_CLOSE = 1,
    IOXML_OP_VALUES = 2,
    IOXML_OP_SETUP = 3,
    IOXML_OP_SEND = 4,
    IOXML_OP_OUTPUT = 5,
    IOXML_OP_LIMITS = 6,
    IOXML_OP_NAME = 7,
    IOXML_OP_CALIBRATION = 8,
};

// A class derived from TIoXml calls Retire() first in its destructor, so no
// completion or event reaches the object while its own part comes apart.
class TIoXml : public TIoXmlCustom {
protected:
    void DoConnected(int id, void *ctx, int index) override;
    void DoValuesRead(int id, void *ctx, int index, vxxml_values_t *values,
                      vxxml_values_count_t *counts) override;
    void DoSetupRead(int id, void *ctx, int index, vxxml_setup_t *setup,
                     vxxml_setup_count_t *counts) override;
    void DoSetupSent(int id, void *ctx, int index, vxxml_setup_t *setup,
                     vxxml_setup_count_t *counts) override;

public:
    explicit TIoXml(void *owner);
    ~TIoXml() override;

    int Open() override;
    int Close() override;
    int LoadValues() override;
    int LoadSetup() override;
    int SendSetupXml(std::string xml) override;
    int LoadValuesXml(std::string xml) override;
    int SetOutput(int id, int value) override;
    int SetSensorLimits(int id, float min, float max) override;
    int SetName(int id, std::string name) override;
    int SetCalibration(int id, float calib) override;

    // Each slot owns its handler; setting one deletes the handler it replaces.
    void SetOnOpen(TEventCustom *h) { SetEventSlot(OnOpen, h); }
    void SetOnClose(TEventCustom *h) { SetEventSlot(OnClose, h); }
    void SetOnLoading(TEventCustom *h) { SetEventSlot(OnLoading, h); }
    void SetOnConnected(TEventCustom *h) { SetEventSlot(OnConnected, h); }
    void SetOnValuesLoaded(TEventCustom *h) { SetEventSlot(OnValuesLoaded, h); }
    void SetOnSetupLoaded(TEventCustom *h) { SetEventSlot(OnSetupLoaded, h); }
    void SetOnSetupSent(TEventCustom *h) { SetEventSlot(OnSetupSent, h); }
    void SetOnError(TEventCustom *h) { SetEventSlot(OnError, h); }

    // The window procedure of "TIoXmlWndClass" and its message handling.
    static LRESULT IoXmlWndProc(HWND wnd, UINT message, WPARAM wparam, LPARAM lparam);
    static void HandleWndMessage(TIoXml *object, unsigned message, void *block);

    // The one hidden window of the process, null when there is none.
    static HWND CurrentWindow() { return Window.Handle(); }
    // Live TIoXml objects, each a user of the window.
    static int WindowUsers() { return Window.Users(); }

protected:
    // Posts a WM_IOXML_ERROR with the connection's error record.
    void PostError(uint8_t operation, int id, void *ctx);

private:
    void FireError(uint8_t operation, int record);
    int Finish(int result, uint8_t operation);
    void Post(unsigned message, void *block);
    // The three document completions: the document from the library's
    // cache, the base operation (State 1), then its message; without a
    // document the base operation and PostError(failure).
    template <class Document, class Base>
    void PostDocument(int id, void *ctx, uint8_t failure, Base base);

    TEventCustom *OnOpen = nullptr;
    TEventCustom *OnClose = nullptr;
    TEventCustom *OnLoading = nullptr;
    TEventCustom *OnConnected = nullptr;
    TEventCustom *OnValuesLoaded = nullptr;
    TEventCustom *OnSetupLoaded = nullptr;
    TEventCustom *OnSetupSent = nullptr;
    TEventCustom *OnError = nullptr;

    // Counted by the live TIoXml objects under LayerLock; read by workers
    // when they post.
    static TSdkHiddenWindow Window;
};

} // namespace vxlapi

#endif

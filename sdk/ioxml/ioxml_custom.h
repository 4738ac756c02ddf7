// Base of the XML object layer: one object holds one single-device
// connection of the XML library and turns requests into library jobs.
#ifndef IOXML_CUSTOM_H
#define IOXML_CUSTOM_H

#include <stdint.h>

#include <atomic>
#include <string>

#include "ioxml_live.h"
#include "sdk_object.h"
#include "vx_thread.h"
#include "vxxml.h"

namespace vxlapi {

// Values of State; 2 to 8 double as the operation codes of error events.
enum : uint8_t {
    IOXML_STATE_CLOSED = 0,
    IOXML_STATE_IDLE = 1,
    IOXML_STATE_VALUES = 2,
    IOXML_STATE_SETUP = 3,
    IOXML_STATE_SEND = 4,
    IOXML_STATE_OUTPUT = 5,
    IOXML_STATE_LIMITS = 6,
    IOXML_STATE_NAME = 7,
    IOXML_STATE_CALIBRATION = 8,
};

class TIoXmlCustom : public TSdkObject {
public:
    explicit TIoXmlCustom(void *owner);
    TIoXmlCustom(const TIoXmlCustom &) = delete;
    TIoXmlCustom &operator=(const TIoXmlCustom &) = delete;

protected:
    // Completion operations, called on the connection's worker thread.
    virtual void DoConnected(int id, void *ctx, int index);
    virtual void DoValuesRead(int id, void *ctx, int index, vxxml_values_t *values,
                              vxxml_values_count_t *counts);
    virtual void DoSetupRead(int id, void *ctx, int index, vxxml_setup_t *setup,
                             vxxml_setup_count_t *counts);
    virtual void DoSetupSent(int id, void *ctx, int index, vxxml_setup_t *setup,
                             vxxml_setup_count_t *counts);

public:
    virtual ~TIoXmlCustom();

    // 0 done or started, -1 the library refused, -2 not allowed in this
    // State, -3 (Open) the connection did not start within 2 seconds.
    virtual int Open();
    virtual int Close();
    virtual int LoadValues();
    virtual int LoadSetup();
    virtual int SendSetupXml(std::string xml);
    virtual int LoadValuesXml(std::string xml);
    virtual int SetOutput(int id, int value);
    virtual int SetSensorLimits(int id, float min, float max);
    virtual int SetName(int id, std::string name);
    virtual int SetCalibration(int id, float calib);

    // Connection number from vxxml_open (1 to 99), -1 without connection.
    // Written only by the owner's thread.
    int ConnectionId = -1;
    // Request state; written by the owner's thread and, at each completion,
    // by the connection's worker, so it is atomic.
    std::atomic<uint8_t> State{IOXML_STATE_CLOSED};
    // Read by Open only: a change takes effect at the next Open.
    std::string Host = "192.168.1.99";
    int Port = 80;
    std::string User;
    std::string Password;

protected:
    // Process-wide: LayerLock guards UserCount and the start and stop of the
    // library (and, in TIoXml, the hidden window).
    static vx_thread_mutex_t *LayerLock();
    static int UserCount;

    // Ends the connection without events and unlinks the object from the
    // live registry, so that no callback reaches it afterwards. Called by
    // the destructors before anything else is released.
    void StopConnection();

    // The generation under which the current connection is linked; 0 none.
    uint64_t Generation() const { return Live.Generation; }

    // Library callbacks; the context is the connection's generation number.
    static void ConnectedCallback(int id, void *ctx, int index);
    static void ValuesReadCallback(int id, void *ctx, int index, vxxml_values_t *values,
                                   vxxml_values_count_t *counts);
    static void SetupReadCallback(int id, void *ctx, int index, vxxml_setup_t *setup,
                                  vxxml_setup_count_t *counts);
    static void SetupSentCallback(int id, void *ctx, int index, vxxml_setup_t *setup,
                                  vxxml_setup_count_t *counts);

private:
    // A request from State 1: State becomes `state`, then `queue` runs;
    // its -1 puts State back to 1.
    template <class Queue> int Request(uint8_t state, Queue queue);
    int SendSnippet(uint8_t state, const std::string &text, int built);

    TIoXmlLiveEntry Live;
};

} // namespace vxlapi

#endif

// Base of the XML object layer: one object holds one single-device
// connection of the XML library and turns requests into library jobs.
#ifndef IOXML_CUSTOM_H
#define IOXML_CUSTOM_H

#include <stdint.h>

#include <atomic>
#include <string>

#include "sdk_object.h"
#include "sdk_result.h"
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

// This layer's -3: Open's connection did not start in time.
constexpr int IOXML_RESULT_NOT_STARTED = -3;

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
    // Close from a completion operation, on the connection's own worker,
    // ends the connection and with it the worker: it does not return, and
    // fires no event (handlers never run on a worker).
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
    // Written by the owner's thread, and by the worker when a completion
    // operation closes the connection, so it is atomic.
    std::atomic<int> ConnectionId{-1};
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

    // Ends the connection without events: once this returns no callback
    // reaches the object and no event of it runs on another thread (it
    // waits for one that does; one of the calling thread goes on).
    // Idempotent; the most derived destructor calls it first, before its
    // class's part goes.
    void Retire();

    // The number under which the current connection is linked in the live
    // registry (0: none); the callbacks' context and the blocks' head.
    uint64_t LiveNumber() const { return Live.load(); }

    // Library callbacks; the context is the connection's live number.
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
    // vxxml_close of this object's connection and no other's (the slot may
    // have been given to another open since a close that timed out).
    int CloseConnection(int id);

    // Each Open links the object under a new number, each Close unlinks
    // it: what a closed connection left in flight never reaches a reopened
    // object. Atomic like ConnectionId, for the same reason.
    std::atomic<uint64_t> Live{0};
    // vxxml_generation of ConnectionId, taken at Open.
    int SlotGeneration = 0;
};

} // namespace vxlapi

#endif

// Base of the UDP object layer: starts the UDP library, hands requests to
// it, keeps a copy of the records of its own last search and receives the
// library's callbacks through four virtual hooks (on the library's worker).
#ifndef UDPS_CUSTOM_H
#define UDPS_CUSTOM_H

#include <stdint.h>

#include <atomic>

#include "sdk_object.h"
#include "sdk_result.h"
#include "udps_device.h"
#include "vx_thread.h"
#include "vxudps.h"

namespace vxlapi {

#define UDPS_DEVICE_COUNT_MAX 256

// This layer's -3: a device index outside 0 .. Count - 1, or no device.
constexpr int UDPS_RESULT_BAD_INDEX = -3;

class TUdpsCustom : public TSdkObject {
public:
    // Values of Status.
    static constexpr uint8_t StatusReady = 0;
    static constexpr uint8_t StatusSearch = 1;
    static constexpr uint8_t StatusSetup = 2;

    explicit TUdpsCustom(void *owner);
    TUdpsCustom(const TUdpsCustom &) = delete;
    TUdpsCustom &operator=(const TUdpsCustom &) = delete;

protected:
    // Hooks, called on the library's worker with the library lock held.
    virtual void DoSearchDone(TUdpsCustom *sender);
    virtual void DoSetupDone(TUdpsCustom *sender);
    virtual void DoSearchError(TUdpsCustom *sender, const vx_error_t *error);
    virtual void DoSetupError(TUdpsCustom *sender, const vx_error_t *error);

public:
    virtual ~TUdpsCustom();

    // 0 started, -1 the library refused, -2 busy, -3 bad index or no device.
    virtual int Search();
    virtual int Setup(int index, const TUdpsDevice *device);
    virtual int SetupWithKeys(int index, const TUdpsDevice *device, uint32_t k0, uint32_t k1,
                              uint32_t k2, uint32_t k3);
    virtual int SetDefault(int index);

    // -2 while not ready, else Count.
    int GetCount() const;
    // 0 for 0 <= index < Count, else -3.
    int CheckIndex(int index) const;
    // -2 not ready, -3 bad index or null target (untouched), else 0.
    int GetDevice(int index, TUdpsDevice *device) const;
    // -2 not ready, -3 bad index or null device, else 0.
    int SetDevice(int index, const TUdpsDevice *device);

    // Written by the owner's thread (requests) and the worker (hooks).
    std::atomic<uint8_t> Status{StatusReady};
    // This object's copy of the records of its last successful search, so
    // that another object's search changes none of them: written on the
    // worker before the hook sets Status ready; read and changed by the
    // owner only while Status is ready. A setup sends a copy of one of them,
    // which the library finds by its MAC among the records of its own last
    // search.
    int32_t Count = 0;
    vxudps_record_t Devices[UDPS_DEVICE_COUNT_MAX] = {};
    int32_t NamesOption = 1;

protected:
    // Process-wide: LayerLock guards UserCount and TUdps::Window.
    static vx_thread_mutex_t *LayerLock();
    static int UserCount;

    // The request context given to the library: this object's number in
    // the live registry.
    void *Context() const;
    uint64_t Serial() const { return SerialNumber; }

    // Takes this object out of the live registry and out of the library's
    // contexts: once this returns no callback reaches it and no event of it
    // runs on another thread (it waits for one that does; one of the calling
    // thread goes on). Idempotent; the most derived destructor calls it
    // first, before its class's part goes.
    void Retire();

    // The record of the last refusal: the library's last error, or, when
    // the library could not be started, the error of that start.
    static void RefusalError(vx_error_t *error);
    static bool LibraryStarted() { return LibraryUp.load(); }

    void CollectDevices();

    static void SearchDoneCallback(void *ctx);
    static void SetupDoneCallback(void *ctx);
    static void SearchErrorCallback(void *ctx, const vx_error_t *error);
    static void SetupErrorCallback(void *ctx, const vx_error_t *error);

private:
    static void StartLibrary();
    // The setup request shared by Setup and SetDefault: Status 2, then the
    // library; its refusal sets Status back.
    int RequestSetup(vxudps_record_t *record);

    uint64_t SerialNumber;
    bool Retired = false;

    static std::atomic<bool> LibraryUp;
    static vx_error_t StartError; // under LayerLock when written
};

} // namespace vxlapi

#endif

// A TUdps whose library callbacks a test can call, as the library's worker
// would, without any network.
#ifndef UDPS_PROBE_H
#define UDPS_PROBE_H

#include "udps_object.h"

namespace sdktest {

class ProbeUdps : public vxlapi::TUdps {
public:
    explicit ProbeUdps(void *owner) : TUdps(owner) {}
    // As every class derived from TUdps: out of reach of the worker before
    // anything of the object goes.
    ~ProbeUdps() override { Retire(); }

    void *Ctx() const { return Context(); }
    uint64_t Key() const { return Serial(); }
    static int Users() { return UserCount; }
    static void SearchDone(void *ctx) { SearchDoneCallback(ctx); }
    static void SetupDone(void *ctx) { SetupDoneCallback(ctx); }
    static void SearchFailed(void *ctx, const vx_error_t *e) { SearchErrorCallback(ctx, e); }
    static void SetupFailed(void *ctx, const vx_error_t *e) { SetupErrorCallback(ctx, e); }
};

} // namespace sdktest

#endif

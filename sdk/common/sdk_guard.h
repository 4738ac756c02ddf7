// The one way the object layers run foreign code (a handler, a derived
// class's completion) where no exception may pass: a library callback or a
// window procedure.
#ifndef SDK_GUARD_H
#define SDK_GUARD_H

#include <cxxabi.h>

namespace vxlapi {

// Runs the call and swallows what it throws, except a thread's forced
// unwind (a callback that ends its connection ends its worker thread):
// that must go on, releasing every lock held by scope on its way.
// (The run-time library binds the forced unwind's handler to no object,
// which the null check of the undefined-behaviour sanitizer would report.)
template <class Call> __attribute__((no_sanitize("undefined"))) void SdkGuarded(Call call) {
    try {
        call();
    } catch (abi::__forced_unwind &) {
        throw;
    } catch (...) {
    }
}

} // namespace vxlapi

#endif

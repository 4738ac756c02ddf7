// Result codes of the object layers' requests and accessors. -3 has one
// meaning per layer, named there.
#ifndef SDK_RESULT_H
#define SDK_RESULT_H

namespace vxlapi {

// Done, or accepted and running.
constexpr int SDK_RESULT_OK = 0;
// The library refused; its error record says why.
constexpr int SDK_RESULT_REFUSED = -1;
// Not allowed now: a request runs (or, XML layer, the object is not in the
// State the call needs).
constexpr int SDK_RESULT_BUSY = -2;

} // namespace vxlapi

#endif

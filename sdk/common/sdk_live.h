// Registry of the object layers' live objects.
//
// A layer links an object under a number that is never handed out again in
// the process, and gives that number, not the object's address, to whatever
// may outlast the object: library request contexts, window messages, posted
// blocks. What comes back with a number reaches the object only while it is
// linked under it, even when a new object lives at the old address.
//
// A pin keeps a linked object from being unlinked by another thread; every
// library callback and every window handler of a layer holds one for its
// whole run. Unlinking waits for the pins of other threads and never for
// those of the calling thread, so a handler may close or destroy the object
// whose event it runs.
#ifndef SDK_LIVE_H
#define SDK_LIVE_H

#include <stdint.h>

namespace vxlapi {

class TSdkObject;

// Links the object under a new number (never 0) and returns it.
uint64_t SdkLiveLink(TSdkObject *object);

// Unlinks the number: no pin is granted on it from now on, and this returns
// once no other thread holds one. A number not linked (0 included) returns
// at once.
void SdkLiveUnlink(uint64_t number);

// A pin for the lifetime of this object. Object is null when nothing is
// linked under the number (or no memory was left for the pin).
class TSdkPin {
public:
    explicit TSdkPin(uint64_t number);
    ~TSdkPin();
    TSdkPin(const TSdkPin &) = delete;
    TSdkPin &operator=(const TSdkPin &) = delete;

    TSdkObject *const Object;

private:
    const uint64_t Number;
};

// The number travels as a pointer-size context or message parameter.
inline void *SdkLiveContext(uint64_t number) {
    return reinterpret_cast<void *>((uintptr_t)number);
}
inline uint64_t SdkLiveNumber(const void *context) {
    return (uint64_t) reinterpret_cast<uintptr_t>(context);
}

} // namespace vxlapi

#endif

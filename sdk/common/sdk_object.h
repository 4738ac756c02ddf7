// Common base of the object layers: remembers the owner that created the
// object. The layers never dereference the owner; they use it only as the
// instance tag of their hidden window class and window.
#ifndef SDK_OBJECT_H
#define SDK_OBJECT_H

namespace vxlapi {

class TSdkObject {
public:
    explicit TSdkObject(void *owner) : Owner(owner) {}

    void *Owner;
};

} // namespace vxlapi

#endif

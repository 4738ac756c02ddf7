// Event arguments and handler objects shared by the object layers.
//
// An event slot is a member `TEventCustom *` of a layer object that owns
// the handler it holds; SetEventSlot is the one rule by which every slot
// setter takes a new handler. An event fires only when its slot holds a
// handler; its argument object lives on the firing layer's stack for the
// one call and must not be kept by the handler.
#ifndef SDK_EVENTS_H
#define SDK_EVENTS_H

#include <stdint.h>

#include "sdk_error.h"
#include "sdk_object.h"

namespace vxlapi {

class TEventArgs {
public:
    explicit TEventArgs(TSdkObject *sender) : Sender(sender) {}

    TSdkObject *Sender;
};

// A request started or finished; no data.
class TSdkSimpleEventArgs : public TEventArgs {
public:
    explicit TSdkSimpleEventArgs(TSdkObject *sender) : TEventArgs(sender) {}
};

// A failed request: the layer's operation code and the library's error.
class TSdkErrorEventArgs : public TEventArgs {
public:
    TSdkErrorEventArgs(TSdkObject *sender, uint8_t operation, const vx_error_t &error)
        : TEventArgs(sender), Operation(operation), Error(error) {}

    uint8_t Operation;
    TSdkError Error;
};

// A handler object bound to one event slot.
class TEventCustom {
public:
    virtual void Invoke(TEventArgs &args) = 0;
    virtual ~TEventCustom() {}
};

// Calls a member function of the owner with the event's arguments, taken
// as TArgs. The target is not owned and must outlive the layer object that
// holds this handler. The member's result, if any, is ignored.
template <class TOwner, class TArgs, class TResult = void>
class EventHandler : public TEventCustom {
public:
    typedef TResult (TOwner::*THandler)(TArgs &);

    EventHandler(TOwner *target, THandler handler) : Target(target), Handler(handler) {}

    void Invoke(TEventArgs &args) override { (Target->*Handler)(static_cast<TArgs &>(args)); }

    TOwner *Target;
    THandler Handler;
};

// The slot rule: a different handler replaces (and deletes) the one the
// slot holds; the same handler is kept alive; null empties the slot. The
// slot owns what it holds from then on.
inline void SetEventSlot(TEventCustom *&slot, TEventCustom *handler) {
    if (handler != slot && slot != nullptr) delete slot;
    slot = handler;
}

// Fires the slot's handler, when there is one, with the arguments.
inline void FireEvent(TEventCustom *slot, TEventArgs &args) {
    if (slot != nullptr) slot->Invoke(args);
}

} // namespace vxlapi

#endif

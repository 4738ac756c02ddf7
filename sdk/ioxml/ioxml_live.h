// Registry of the XML layer's live connections.
//
// Every Open of an object draws a process-unique generation number and links
// the object into this registry under it; Close and destruction unlink it.
// Library callbacks carry the generation as their context and reach the
// object only while it is linked under that number; messages carry it too
// and are delivered only while the object is still linked under it. So
// nothing that a closed, reopened or destroyed object left in flight
// reaches it, even when a new object takes the old one's address.
#ifndef IOXML_LIVE_H
#define IOXML_LIVE_H

#include <stdint.h>

namespace vxlapi {

// One object's place in the registry; embedded in the object.
struct TIoXmlLiveEntry {
    TIoXmlLiveEntry *Prev = nullptr;
    TIoXmlLiveEntry *Next = nullptr;
    void *Object = nullptr;
    uint64_t Generation = 0; // 0: not linked
};

// A new generation number, never 0 and never handed out before.
uint64_t IoXmlLiveNewGeneration();

// Links the entry under the generation (it must not be linked yet).
void IoXmlLiveLink(TIoXmlLiveEntry *entry, void *object, uint64_t generation);

// Unlinks the entry when it is linked. Waits for a callback that runs
// inside IoXmlLiveEnter/IoXmlLiveLeave, so none runs once this returns.
void IoXmlLiveUnlink(TIoXmlLiveEntry *entry);

// The object linked under the generation with the registry held, or null
// (registry not held). Every non-null result is paired with IoXmlLiveLeave.
void *IoXmlLiveEnter(uint64_t generation);
void IoXmlLiveLeave();

// True when the object is linked under the generation. Compares addresses
// only, so a pointer to a destroyed object is safe to ask about.
bool IoXmlLiveIs(const void *object, uint64_t generation);

} // namespace vxlapi

#endif

#include "ioxml_live.h"

#include "vx_thread.h"

namespace vxlapi {

namespace {

struct TLiveRegistry {
    vx_thread_mutex_t Lock;
    TIoXmlLiveEntry *Head = nullptr;
    uint64_t NextGeneration = 1;
    TLiveRegistry() { vx_thread_mutex_init(&Lock); }
};

// Created on first use and never destroyed: late callbacks of a worker that
// outlived its close may still look here while the process ends.
TLiveRegistry &Registry() {
    static TLiveRegistry *r = new TLiveRegistry();
    return *r;
}

TIoXmlLiveEntry *Find(TLiveRegistry &r, uint64_t generation) {
    for (TIoXmlLiveEntry *e = r.Head; e != nullptr; e = e->Next) {
        if (e->Generation == generation) return e;
    }
    return nullptr;
}

} // namespace

uint64_t IoXmlLiveNewGeneration() {
    TLiveRegistry &r = Registry();
    vx_thread_mutex_lock(&r.Lock);
    uint64_t g = r.NextGeneration++;
    vx_thread_mutex_unlock(&r.Lock);
    return g;
}

void IoXmlLiveLink(TIoXmlLiveEntry *entry, void *object, uint64_t generation) {
    if (entry == nullptr || generation == 0) return;
    TLiveRegistry &r = Registry();
    vx_thread_mutex_lock(&r.Lock);
    if (entry->Generation == 0) {
        entry->Object = object;
        entry->Generation = generation;
        entry->Prev = nullptr;
        entry->Next = r.Head;
        if (r.Head != nullptr) r.Head->Prev = entry;
        r.Head = entry;
    }
    vx_thread_mutex_unlock(&r.Lock);
}

void IoXmlLiveUnlink(TIoXmlLiveEntry *entry) {
    if (entry == nullptr) return;
    TLiveRegistry &r = Registry();
    vx_thread_mutex_lock(&r.Lock);
    if (entry->Generation != 0) {
        if (entry->Prev != nullptr)
            entry->Prev->Next = entry->Next;
        else
            r.Head = entry->Next;
        if (entry->Next != nullptr) entry->Next->Prev = entry->Prev;
        entry->Prev = entry->Next = nullptr;
        entry->Object = nullptr;
        entry->Generation = 0;
    }
    vx_thread_mutex_unlock(&r.Lock);
}

void *IoXmlLiveEnter(uint64_t generation) {
    if (generation == 0) return nullptr;
    TLiveRegistry &r = Registry();
    vx_thread_mutex_lock(&r.Lock);
    TIoXmlLiveEntry *e = Find(r, generation);
    if (e == nullptr) {
        vx_thread_mutex_unlock(&r.Lock);
        return nullptr;
    }
    return e->Object;
}

void IoXmlLiveLeave() {
    vx_thread_mutex_unlock(&Registry().Lock);
}

bool IoXmlLiveIs(const void *object, uint64_t generation) {
    if (object == nullptr || generation == 0) return false;
    TLiveRegistry &r = Registry();
    vx_thread_mutex_lock(&r.Lock);
    TIoXmlLiveEntry *e = Find(r, generation);
    bool live = e != nullptr && e->Object == object;
    vx_thread_mutex_unlock(&r.Lock);
    return live;
}

} // namespace vxlapi

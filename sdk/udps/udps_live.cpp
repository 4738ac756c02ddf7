#include "udps_live.h"

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace vxlapi {

namespace {

struct Entry {
    TUdpsCustom *Object;
    // One element per pin; the window's thread may pin twice when a
    // handler's modal loop dispatches another message of the object.
    std::vector<std::thread::id> Pins;
};

struct Registry {
    std::mutex Lock;
    std::condition_variable Unpinned;
    std::map<uint64_t, Entry> Objects;
    uint64_t Next = 1;
};

// Never destroyed: the library's worker may call in during process exit.
Registry &TheRegistry() {
    static Registry *r = new Registry;
    return *r;
}

bool PinnedByOthers(const Entry &e) {
    std::thread::id self = std::this_thread::get_id();
    return std::any_of(e.Pins.begin(), e.Pins.end(),
                       [&](const std::thread::id &t) { return t != self; });
}

} // namespace

uint64_t UdpsLiveAdd(TUdpsCustom *object) {
    Registry &r = TheRegistry();
    std::lock_guard<std::mutex> hold(r.Lock);
    uint64_t serial = r.Next++;
    r.Objects[serial] = Entry{object, {}};
    return serial;
}

void UdpsLiveRemove(uint64_t serial) {
    Registry &r = TheRegistry();
    std::unique_lock<std::mutex> hold(r.Lock);
    for (;;) {
        auto it = r.Objects.find(serial);
        if (it == r.Objects.end()) return;
        if (!PinnedByOthers(it->second)) {
            r.Objects.erase(it);
            return;
        }
        r.Unpinned.wait(hold);
    }
}

TUdpsCustom *UdpsLiveEnter(uint64_t serial) {
    Registry &r = TheRegistry();
    r.Lock.lock();
    auto it = r.Objects.find(serial);
    if (it == r.Objects.end()) {
        r.Lock.unlock();
        return nullptr;
    }
    return it->second.Object;
}

void UdpsLiveLeave() {
    TheRegistry().Lock.unlock();
}

TUdpsCustom *UdpsLivePin(uint64_t serial) {
    Registry &r = TheRegistry();
    std::lock_guard<std::mutex> hold(r.Lock);
    auto it = r.Objects.find(serial);
    if (it == r.Objects.end()) return nullptr;
    try {
        it->second.Pins.push_back(std::this_thread::get_id());
    } catch (...) {
        return nullptr; // without memory the object counts as gone
    }
    return it->second.Object;
}

void UdpsLiveUnpin(uint64_t serial) {
    Registry &r = TheRegistry();
    {
        std::lock_guard<std::mutex> hold(r.Lock);
        auto it = r.Objects.find(serial);
        // Gone: the pinning thread destroyed the object itself.
        if (it == r.Objects.end()) return;
        std::vector<std::thread::id> &pins = it->second.Pins;
        auto mine = std::find(pins.begin(), pins.end(), std::this_thread::get_id());
        if (mine != pins.end()) pins.erase(mine);
    }
    r.Unpinned.notify_all();
}

} // namespace vxlapi

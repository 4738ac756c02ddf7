#include "sdk_live.h"

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace vxlapi {

namespace {

struct Entry {
    TSdkObject *Object;
    // One element per pin; a thread may pin twice when a handler's modal
    // loop dispatches another message of the same object.
    std::vector<std::thread::id> Pins;
    bool Unlinking = false;
};

struct Registry {
    std::mutex Lock;
    std::condition_variable Unpinned;
    std::map<uint64_t, Entry> Objects;
    uint64_t Next = 1;
};

// Never destroyed: library workers may still call in while the process ends.
Registry &TheRegistry() {
    static Registry *r = new Registry;
    return *r;
}

bool PinnedByOthers(const Entry &e) {
    std::thread::id self = std::this_thread::get_id();
    return std::any_of(e.Pins.begin(), e.Pins.end(),
                       [&](const std::thread::id &t) { return t != self; });
}

TSdkObject *Pin(uint64_t number) {
    Registry &r = TheRegistry();
    std::lock_guard<std::mutex> hold(r.Lock);
    auto it = r.Objects.find(number);
    if (it == r.Objects.end() || it->second.Unlinking) return nullptr;
    try {
        it->second.Pins.push_back(std::this_thread::get_id());
    } catch (...) {
        return nullptr; // without memory the object counts as gone
    }
    return it->second.Object;
}

} // namespace

uint64_t SdkLiveLink(TSdkObject *object) {
    Registry &r = TheRegistry();
    std::lock_guard<std::mutex> hold(r.Lock);
    uint64_t number = r.Next++;
    r.Objects.emplace(number, Entry{object, {}});
    return number;
}

void SdkLiveUnlink(uint64_t number) {
    Registry &r = TheRegistry();
    std::unique_lock<std::mutex> hold(r.Lock);
    for (;;) {
        auto it = r.Objects.find(number);
        if (it == r.Objects.end()) return;
        if (!PinnedByOthers(it->second)) {
            r.Objects.erase(it);
            return;
        }
        it->second.Unlinking = true;
        r.Unpinned.wait(hold);
    }
}

TSdkPin::TSdkPin(uint64_t number) : Object(number != 0 ? Pin(number) : nullptr), Number(number) {}

TSdkPin::~TSdkPin() {
    if (Object == nullptr) return;
    Registry &r = TheRegistry();
    {
        std::lock_guard<std::mutex> hold(r.Lock);
        auto it = r.Objects.find(Number);
        // Gone: the pinning thread unlinked the object itself.
        if (it == r.Objects.end()) return;
        std::vector<std::thread::id> &pins = it->second.Pins;
        auto mine = std::find(pins.begin(), pins.end(), std::this_thread::get_id());
        if (mine != pins.end()) pins.erase(mine);
    }
    r.Unpinned.notify_all();
}

} // namespace vxlapi

#include "udps_live.h"

#include <map>
#include <mutex>

namespace vxlapi {

namespace {

struct Registry {
    std::mutex Lock;
    std::map<uint64_t, TUdpsCustom *> Objects;
    uint64_t Next = 1;
};

// Never destroyed: the library's worker may call in during process exit.
Registry &TheRegistry() {
    static Registry *r = new Registry;
    return *r;
}

} // namespace

uint64_t UdpsLiveAdd(TUdpsCustom *object) {
    Registry &r = TheRegistry();
    std::lock_guard<std::mutex> hold(r.Lock);
    uint64_t serial = r.Next++;
    r.Objects[serial] = object;
    return serial;
}

void UdpsLiveRemove(uint64_t serial) {
    Registry &r = TheRegistry();
    std::lock_guard<std::mutex> hold(r.Lock);
    r.Objects.erase(serial);
}

TUdpsCustom *UdpsLiveEnter(uint64_t serial) {
    Registry &r = TheRegistry();
    r.Lock.lock();
    auto it = r.Objects.find(serial);
    if (it == r.Objects.end()) {
        r.Lock.unlock();
        return nullptr;
    }
    return it->second;
}

void UdpsLiveLeave() {
    TheRegistry().Lock.unlock();
}

TUdpsCustom *UdpsLiveFind(uint64_t serial) {
    Registry &r = TheRegistry();
    std::lock_guard<std::mutex> hold(r.Lock);
    auto it = r.Objects.find(serial);
    return it == r.Objects.end() ? nullptr : it->second;
}

} // namespace vxlapi

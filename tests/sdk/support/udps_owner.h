// An owner of a TUdps object for the tests: binds the five event slots to
// recorders, keeps what each event carried and pumps the calling thread's
// message queue as the wizard's modal loops do.
#ifndef UDPS_OWNER_H
#define UDPS_OWNER_H

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "event_log.h"
#include "msg_pump.h"
#include "udps_object.h"

namespace sdktest {

using vxtest::Clock;

// One event as the owner saw it.
struct UdpsSeen {
    std::string Kind; // searching search setuprunning setup error
    int Operation = -1;
    vxlapi::TSdkError Error;
    std::thread::id Thread;
    Clock::time_point When;
    const vxlapi::TSdkObject *Sender = nullptr;
    int Count = 0; // GetCount() inside the handler
};

class UdpsOwner {
public:
    // Binds all five slots of udps; the handlers belong to it from then on.
    void Bind(vxlapi::TUdps &udps);

    void Searching(vxlapi::TSdkSimpleEventArgs &args);
    void Search(vxlapi::TSdkSimpleEventArgs &args);
    void SetupRunning(vxlapi::TSdkSimpleEventArgs &args);
    void Setup(vxlapi::TSdkSimpleEventArgs &args);
    int Error(vxlapi::TSdkErrorEventArgs &args); // a result, which is ignored

    std::vector<UdpsSeen> Events() const { return Log.all(); }
    // Kinds in order: "searching", "error:1", ...
    std::vector<std::string> Kinds() const { return Log.kinds(); }
    int CountOf(const std::string &kind) const { return Log.count(kind); }

private:
    void Record(const std::string &kind, vxlapi::TEventArgs &args, int operation,
                const vxlapi::TSdkError *error);

    vxtest::EventLog<UdpsSeen, &UdpsSeen::Kind> Log;
};

} // namespace sdktest

#endif

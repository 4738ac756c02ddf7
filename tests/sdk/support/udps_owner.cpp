#include "udps_owner.h"

namespace udpstest {

using vxlapi::EventHandler;
using vxlapi::TSdkErrorEventArgs;
using vxlapi::TSdkSimpleEventArgs;

void Owner::Bind(vxlapi::TUdps &udps) {
    udps.SetOnSearching(new EventHandler<Owner, TSdkSimpleEventArgs>(this, &Owner::Searching));
    udps.SetOnSearch(new EventHandler<Owner, TSdkSimpleEventArgs>(this, &Owner::Search));
    udps.SetOnSetupRunning(
        new EventHandler<Owner, TSdkSimpleEventArgs>(this, &Owner::SetupRunning));
    udps.SetOnSetup(new EventHandler<Owner, TSdkSimpleEventArgs>(this, &Owner::Setup));
    udps.SetOnError(new EventHandler<Owner, TSdkErrorEventArgs, int>(this, &Owner::Error));
}

void Owner::Record(const std::string &kind, vxlapi::TEventArgs &args, int operation,
                   const vxlapi::TSdkError *error) {
    Seen s;
    s.Kind = kind;
    s.Operation = operation;
    if (error != nullptr) s.Error = *error;
    s.Thread = std::this_thread::get_id();
    s.When = Clock::now();
    s.Sender = args.Sender;
    s.Count = static_cast<vxlapi::TUdps *>(args.Sender)->GetCount();
    std::lock_guard<std::mutex> hold(Lock);
    Seen_.push_back(s);
}

void Owner::Searching(TSdkSimpleEventArgs &a) {
    Record("searching", a, -1, nullptr);
}
void Owner::Search(TSdkSimpleEventArgs &a) {
    Record("search", a, -1, nullptr);
}
void Owner::SetupRunning(TSdkSimpleEventArgs &a) {
    Record("setuprunning", a, -1, nullptr);
}
void Owner::Setup(TSdkSimpleEventArgs &a) {
    Record("setup", a, -1, nullptr);
}
int Owner::Error(TSdkErrorEventArgs &a) {
    Record("error:" + std::to_string(a.Operation), a, a.Operation, &a.Error);
    return 42;
}

std::vector<Seen> Owner::Events() const {
    std::lock_guard<std::mutex> hold(Lock);
    return Seen_;
}

std::vector<std::string> Owner::Kinds() const {
    std::vector<std::string> out;
    for (const Seen &s : Events()) out.push_back(s.Kind);
    return out;
}

int Owner::CountOf(const std::string &kind) const {
    int n = 0;
    for (const Seen &s : Events()) n += s.Kind == kind ? 1 : 0;
    return n;
}

bool PumpUntil(const std::function<bool()> &pred, int timeout_ms, Clock::time_point *taken) {
    Clock::time_point end = Clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!pred()) {
        if (Clock::now() >= end) return pred();
        MSG m;
        if (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (taken != nullptr) *taken = Clock::now();
            DispatchMessageA(&m);
        } else {
            Sleep(5);
        }
    }
    return true;
}

void PumpFor(int ms) {
    PumpUntil([] { return false; }, ms);
}

} // namespace udpstest

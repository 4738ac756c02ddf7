#include "udps_owner.h"

namespace sdktest {

using vxlapi::EventHandler;
using vxlapi::TSdkErrorEventArgs;
using vxlapi::TSdkSimpleEventArgs;

void UdpsOwner::Bind(vxlapi::TUdps &udps) {
    udps.SetOnSearching(
        new EventHandler<UdpsOwner, TSdkSimpleEventArgs>(this, &UdpsOwner::Searching));
    udps.SetOnSearch(new EventHandler<UdpsOwner, TSdkSimpleEventArgs>(this, &UdpsOwner::Search));
    udps.SetOnSetupRunning(
        new EventHandler<UdpsOwner, TSdkSimpleEventArgs>(this, &UdpsOwner::SetupRunning));
    udps.SetOnSetup(new EventHandler<UdpsOwner, TSdkSimpleEventArgs>(this, &UdpsOwner::Setup));
    udps.SetOnError(new EventHandler<UdpsOwner, TSdkErrorEventArgs, int>(this, &UdpsOwner::Error));
}

void UdpsOwner::Record(const std::string &kind, vxlapi::TEventArgs &args, int operation,
                       const vxlapi::TSdkError *error) {
    UdpsSeen s;
    s.Kind = kind;
    s.Operation = operation;
    if (error != nullptr) s.Error = *error;
    s.Thread = std::this_thread::get_id();
    s.When = Clock::now();
    s.Sender = args.Sender;
    s.Count = static_cast<vxlapi::TUdps *>(args.Sender)->GetCount();
    Log.add(s);
}

void UdpsOwner::Searching(TSdkSimpleEventArgs &a) {
    Record("searching", a, -1, nullptr);
}
void UdpsOwner::Search(TSdkSimpleEventArgs &a) {
    Record("search", a, -1, nullptr);
}
void UdpsOwner::SetupRunning(TSdkSimpleEventArgs &a) {
    Record("setuprunning", a, -1, nullptr);
}
void UdpsOwner::Setup(TSdkSimpleEventArgs &a) {
    Record("setup", a, -1, nullptr);
}
int UdpsOwner::Error(TSdkErrorEventArgs &a) {
    Record("error:" + std::to_string(a.Operation), a, a.Operation, &a.Error);
    return 42;
}

} // namespace sdktest

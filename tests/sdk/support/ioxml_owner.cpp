#include "ioxml_owner.h"

#include <chrono>

#include "xmlread_readers.h"

namespace ioxmltest {

using namespace vxlapi;

Owner::Owner(TIoXml &xml) : Xml(xml) {
    xml.SetOnOpen(new EventHandler<Owner, TSdkSimpleEventArgs>(this, &Owner::OpenDone));
    xml.SetOnClose(new EventHandler<Owner, TSdkSimpleEventArgs>(this, &Owner::CloseDone));
    xml.SetOnLoading(new EventHandler<Owner, TSdkSimpleEventArgs>(this, &Owner::Loading));
    xml.SetOnConnected(new EventHandler<Owner, TIoXmlConnectedEventArgs>(this, &Owner::Connected));
    xml.SetOnValuesLoaded(
        new EventHandler<Owner, TIoXmlValuesEventArgs>(this, &Owner::ValuesLoaded));
    xml.SetOnSetupLoaded(new EventHandler<Owner, TIoXmlSetupEventArgs>(this, &Owner::SetupLoaded));
    xml.SetOnSetupSent(new EventHandler<Owner, TIoXmlSetupEventArgs>(this, &Owner::SetupSent));
    xml.SetOnError(new EventHandler<Owner, TSdkErrorEventArgs>(this, &Owner::Error));
}

void Owner::Record(const char *kind, int code, TEventArgs &args) {
    Seen s;
    s.Kind = kind;
    s.Code = code;
    s.Thread = std::this_thread::get_id();
    if (args.Sender != static_cast<TSdkObject *>(&Xml)) s.Kind += "(wrong sender)";
    States.push_back(Xml.State.load());
    Events.push_back(s);
    if (Then) Then(Events.back());
}

void Owner::OpenDone(TSdkSimpleEventArgs &args) {
    Record("open", -1, args);
}
void Owner::CloseDone(TSdkSimpleEventArgs &args) {
    Record("close", -1, args);
}
void Owner::Loading(TSdkSimpleEventArgs &args) {
    Record("loading", -1, args);
}
void Owner::Connected(TIoXmlConnectedEventArgs &args) {
    Record("connected", args.Request, args);
}

void Owner::ValuesLoaded(TIoXmlValuesEventArgs &args) {
    // As the wizard does: read the document while the event runs.
    Details = TXmlGlobal();
    TValuesXml<TValuesXmlBuffer>(args).GetDeviceInfo(Details);
    Host = args.Host;
    Port = args.Port;
    Record("values", -1, args);
}

void Owner::SetupLoaded(TIoXmlSetupEventArgs &args) {
    Details = TXmlGlobal();
    TSetupXml<TSetupXmlBuffer>(args).GetDeviceInfo(Details);
    Host = args.Host;
    Port = args.Port;
    Record("setup", args.Request, args);
}

void Owner::SetupSent(TIoXmlSetupEventArgs &args) {
    Details = TXmlGlobal();
    TSetupXml<TSetupXmlBuffer>(args).GetDeviceInfo(Details);
    Host = args.Host;
    Port = args.Port;
    Record("sent", args.Request, args);
}

void Owner::Error(TSdkErrorEventArgs &args) {
    Record("error", args.Operation, args);
    Events.back().Error = args.Error;
}

std::vector<std::string> Owner::Kinds() const {
    std::vector<std::string> out;
    for (const Seen &s : Events)
        out.push_back(s.Code >= 0 ? s.Kind + ":" + std::to_string(s.Code) : s.Kind);
    return out;
}

int Owner::Count(const std::string &kind) const {
    int n = 0;
    for (const Seen &s : Events) n += s.Kind == kind;
    return n;
}

const Seen *Owner::Last(const std::string &kind) const {
    for (auto it = Events.rbegin(); it != Events.rend(); ++it)
        if (it->Kind == kind) return &*it;
    return nullptr;
}

bool PumpUntil(const std::function<bool()> &pred, int timeout_ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        if (pred()) return true;
        if (std::chrono::steady_clock::now() >= end) return pred();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void PumpFor(int ms) {
    PumpUntil([] { return false; }, ms);
}

} // namespace ioxmltest

#include "ioxml_owner.h"

#include <chrono>

#include "xmlread_readers.h"

namespace sdktest {

using namespace vxlapi;

XmlOwner::XmlOwner(TIoXml &xml) : Xml(xml) {
    xml.SetOnOpen(new EventHandler<XmlOwner, TSdkSimpleEventArgs>(this, &XmlOwner::OpenDone));
    xml.SetOnClose(new EventHandler<XmlOwner, TSdkSimpleEventArgs>(this, &XmlOwner::CloseDone));
    xml.SetOnLoading(new EventHandler<XmlOwner, TSdkSimpleEventArgs>(this, &XmlOwner::Loading));
    xml.SetOnConnected(
        new EventHandler<XmlOwner, TIoXmlConnectedEventArgs>(this, &XmlOwner::Connected));
    xml.SetOnValuesLoaded(
        new EventHandler<XmlOwner, TIoXmlValuesEventArgs>(this, &XmlOwner::ValuesLoaded));
    xml.SetOnSetupLoaded(
        new EventHandler<XmlOwner, TIoXmlSetupEventArgs>(this, &XmlOwner::SetupLoaded));
    xml.SetOnSetupSent(
        new EventHandler<XmlOwner, TIoXmlSetupEventArgs>(this, &XmlOwner::SetupSent));
    xml.SetOnError(new EventHandler<XmlOwner, TSdkErrorEventArgs>(this, &XmlOwner::Error));
}

void XmlOwner::Record(const char *kind, int code, TEventArgs &args, const TSdkError *error) {
    XmlSeen s;
    s.Kind = kind;
    s.Code = code;
    if (error != nullptr) s.Error = *error;
    s.Thread = std::this_thread::get_id();
    if (args.Sender != static_cast<TSdkObject *>(&Xml)) s.Kind += "(wrong sender)";
    States.push_back(Xml.State.load());
    Log.add(s);
    if (Then) Then(s);
}

void XmlOwner::OpenDone(TSdkSimpleEventArgs &args) {
    Record("open", -1, args);
}
void XmlOwner::CloseDone(TSdkSimpleEventArgs &args) {
    Record("close", -1, args);
}
void XmlOwner::Loading(TSdkSimpleEventArgs &args) {
    Record("loading", -1, args);
}
void XmlOwner::Connected(TIoXmlConnectedEventArgs &args) {
    Record("connected", args.Request, args);
}

void XmlOwner::ValuesLoaded(TIoXmlValuesEventArgs &args) {
    // As the wizard does: read the document while the event runs.
    Details = TXmlGlobal();
    TValuesXml<TValuesXmlBuffer>(args).GetDeviceInfo(Details);
    Host = args.Host;
    Port = args.Port;
    Record("values", -1, args);
}

void XmlOwner::SetupLoaded(TIoXmlSetupEventArgs &args) {
    Details = TXmlGlobal();
    TSetupXml<TSetupXmlBuffer>(args).GetDeviceInfo(Details);
    Host = args.Host;
    Port = args.Port;
    Record("setup", args.Request, args);
}

void XmlOwner::SetupSent(TIoXmlSetupEventArgs &args) {
    Details = TXmlGlobal();
    TSetupXml<TSetupXmlBuffer>(args).GetDeviceInfo(Details);
    Host = args.Host;
    Port = args.Port;
    Record("sent", args.Request, args);
}

void XmlOwner::Error(TSdkErrorEventArgs &args) {
    Record("error", args.Operation, args, &args.Error);
}

std::vector<std::string> XmlOwner::Kinds() const {
    std::vector<std::string> out;
    for (const XmlSeen &s : Log.all())
        out.push_back(s.Code >= 0 ? s.Kind + ":" + std::to_string(s.Code) : s.Kind);
    return out;
}

XmlSeen XmlOwner::Last(const std::string &kind) const {
    std::vector<XmlSeen> all = Log.all();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (it->Kind == kind) return *it;
    return XmlSeen();
}

} // namespace sdktest

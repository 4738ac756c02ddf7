// An owner of TIoXml objects for the tests: binds every event slot to a
// recorder, keeps what the events carried and pumps the calling thread's
// message queue, as the wizard's modal loops do.
#ifndef IOXML_OWNER_H
#define IOXML_OWNER_H

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "event_log.h"
#include "ioxml_object.h"
#include "msg_pump.h"
#include "xmlread_global.h"

namespace sdktest {

// One event as the owner saw it.
struct XmlSeen {
    std::string Kind; // open close loading connected values setup sent error
    int Code = -1;    // Request of connected/setup/sent, Operation of error
    vxlapi::TSdkError Error;
    std::thread::id Thread;
};

class XmlOwner {
public:
    // Binds all eight slots of xml; the handlers live in xml from then on.
    explicit XmlOwner(vxlapi::TIoXml &xml);

    void OpenDone(vxlapi::TSdkSimpleEventArgs &args);
    void CloseDone(vxlapi::TSdkSimpleEventArgs &args);
    void Loading(vxlapi::TSdkSimpleEventArgs &args);
    void Connected(vxlapi::TIoXmlConnectedEventArgs &args);
    void ValuesLoaded(vxlapi::TIoXmlValuesEventArgs &args);
    void SetupLoaded(vxlapi::TIoXmlSetupEventArgs &args);
    void SetupSent(vxlapi::TIoXmlSetupEventArgs &args);
    void Error(vxlapi::TSdkErrorEventArgs &args);

    // Kinds in order, "connected:2", "error:3" style.
    std::vector<std::string> Kinds() const;
    int Count(const std::string &kind) const { return Log.count(kind); }
    // The last event of the kind (an empty Kind when none came).
    XmlSeen Last(const std::string &kind) const;
    std::vector<XmlSeen> Events() const { return Log.all(); }

    // Filled by the document handlers through the readers.
    vxlapi::TXmlGlobal Details;
    std::string Host;
    int Port = 0;
    // The object's State as each handler saw it.
    std::vector<int> States;
    // Runs inside every handler after it recorded its event (may be empty).
    std::function<void(const XmlSeen &)> Then;

private:
    void Record(const char *kind, int code, vxlapi::TEventArgs &args,
                const vxlapi::TSdkError *error = nullptr);
    vxlapi::TIoXml &Xml;
    vxtest::EventLog<XmlSeen, &XmlSeen::Kind> Log;
};

} // namespace sdktest

#endif

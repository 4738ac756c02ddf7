// An owner of TIoXml objects for the tests: binds every event slot to a
// recorder, keeps what the events carried and pumps the calling thread's
// message queue, as the wizard's modal loops do.
#ifndef IOXML_OWNER_H
#define IOXML_OWNER_H

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ioxml_object.h"
#include "xmlread_global.h"

namespace ioxmltest {

// One event as the owner saw it.
struct Seen {
    std::string Kind; // open close loading connected values setup sent error
    int Code = -1;    // Request of connected/setup/sent, Operation of error
    vxlapi::TSdkError Error;
    std::thread::id Thread;
};

class Owner {
public:
    // Binds all eight slots of xml; the handlers live in xml from then on.
    explicit Owner(vxlapi::TIoXml &xml);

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
    int Count(const std::string &kind) const;
    const Seen *Last(const std::string &kind) const;

    std::vector<Seen> Events;
    // Filled by the document handlers through the readers.
    vxlapi::TXmlGlobal Details;
    std::string Host;
    int Port = 0;
    // The object's State as each handler saw it.
    std::vector<int> States;
    // Runs inside every handler after it recorded its event (may be empty).
    std::function<void(const Seen &)> Then;

private:
    void Record(const char *kind, int code, vxlapi::TEventArgs &args);
    vxlapi::TIoXml &Xml;
};

// Dispatches this thread's messages until pred holds or timeout_ms pass;
// pred's last value.
bool PumpUntil(const std::function<bool()> &pred, int timeout_ms);
// Dispatches this thread's messages for ms milliseconds.
void PumpFor(int ms);

} // namespace ioxmltest

#endif

// Event arguments and window messages of the XML object layer.
#ifndef IOXML_ARGS_H
#define IOXML_ARGS_H

#include <stdint.h>
#include <string.h>

#include "sdk_events.h"
#include "vxxml.h"
#include "win/win_types.h"

namespace vxlapi {

// Messages of the hidden window "TIoXmlWndClass": wParam the object,
// lParam a heap block that the window side frees.
enum : UINT {
    WM_IOXML_CONNECTED = WM_USER + 0,
    WM_IOXML_VALUES = WM_USER + 1,
    WM_IOXML_SETUP = WM_USER + 2,
    WM_IOXML_SETUP_SENT = WM_USER + 3,
    WM_IOXML_ERROR = WM_USER + 4,
};

// Copies a resolved address text into a 16-byte field, always terminated.
inline void IoXmlCopyHost(char (&dst)[16], const char *src) {
    memset(dst, 0, sizeof dst);
    if (src != nullptr) memcpy(dst, src, strnlen(src, sizeof dst - 1));
}

// A parsed values document. Values and Counts point into the connection's
// parse cache: valid only while the handler runs, and only until it closes
// the object or starts another request on it.
class TIoXmlValuesEventArgs : public TEventArgs {
public:
    TIoXmlValuesEventArgs(TSdkObject *sender, vxxml_values_t *values, vxxml_values_count_t *counts,
                          const char *host, int port)
        : TEventArgs(sender), Values(values), Counts(counts), Port(port) {
        IoXmlCopyHost(Host, host);
    }

    vxxml_values_t *Values;
    vxxml_values_count_t *Counts;
    char Host[16];
    int Port;
};

// A parsed setup document: read (Request 3) or the device's answer to a
// send (Request 4 to 8). The pointers are valid as in the values event.
class TIoXmlSetupEventArgs : public TEventArgs {
public:
    TIoXmlSetupEventArgs(TSdkObject *sender, vxxml_setup_t *setup, vxxml_setup_count_t *counts,
                         const char *host, int port, uint8_t request)
        : TEventArgs(sender), Setup(setup), Counts(counts), Port(port), Request(request) {
        IoXmlCopyHost(Host, host);
    }

    vxxml_setup_t *Setup;
    vxxml_setup_count_t *Counts;
    char Host[16];
    int Port;
    uint8_t Request;
};

// A successful connect of a job; Request is the kind of the job (2 to 8).
class TIoXmlConnectedEventArgs : public TEventArgs {
public:
    TIoXmlConnectedEventArgs(TSdkObject *sender, uint8_t request)
        : TEventArgs(sender), Request(request) {}

    uint8_t Request;
};

} // namespace vxlapi

#endif

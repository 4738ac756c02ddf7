// Project module of the UDP setup server library: the COM module object,
// its one-entry object table, the steps of load and unload, and the four
// COM entry points the library exports.
//
// Load: static initialisation constructs the module object (COM for the
// loading thread), then the entry point initialises the module with the
// table. Unload: the entry point, then ShutdownModule, then the module
// object goes (COM uninitialised when the load initialised it). The exit
// routine has no steps of its own: there is no XML library here, and
// nothing stops the UDP library; its worker waits until the process ends,
// and the library is linked never to be unmapped, so work still running for
// a released object always finds its code.
#include "UdpsImpl.h"
#include "com_entry.h"

// Constructed before, and destroyed after, the entry hooks below.
TComModule ComModule;

namespace {

TObjectEntry ObjectMap[] = {
    {&Scoutax_tlb::CLSID_Udps, &TUdpsImpl::UpdateRegistry, &TUdpsImpl::CreateInstance, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

} // namespace

VX_COM_SERVER(ObjectMap, nullptr)

// Project module of the wizard library: what runs when a process loads and
// unloads it, and its four COM entry points.
//
// Load: static initialisation constructs the COM module object (which
// initialises COM on the loading thread) and the host's device list; then
// DllMain(DLL_PROCESS_ATTACH) initialises the module with its object table.
// Unload: DllMain(DLL_PROCESS_DETACH), the exit routine ShutdownModule (the
// XML library's steps, then the module's end), then static finalisation
// (the device list, then the module object, which uninitialises COM when it
// initialised it). The objects below are defined in that order, so
// construction and destruction follow it. The library is linked never to be
// unmapped, so it stays loaded while the main form or the UDP worker
// outlives the last COM object.
#include "InstWizImpl.h"
#include "UsedDevices.h"
#include "com_entry.h"
#include "vxxml.h"

TComModule ComModule;
TUsedDeviceList UsedDevices;

namespace {

TObjectEntry ObjectMap[] = {
    {&CLSID_InstWiz, &TInstWizImpl::UpdateRegistry, &TInstWizImpl::CreateInstance, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

// The exit routine's own steps: stops the XML library even while XML
// objects of a main form that the host never destroyed are alive.
void StopXmlLibrary() {
    vxxml_count_ref2zero();
    vxxml_uninit();
}

} // namespace

VX_COM_SERVER(ObjectMap, StopXmlLibrary)

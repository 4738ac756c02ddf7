// Project module of the wizard library: what runs when a process loads and
// unloads it, and its four COM entry points.
//
// Load: static initialisation constructs the COM module object (which
// initialises COM on the loading thread) and the host's device list; then
// DllMain(DLL_PROCESS_ATTACH) initialises the module with its object table.
// Unload: DllMain(DLL_PROCESS_DETACH), the exit routine ShutdownModule, then
// static finalisation (the device list, then the module object, which
// uninitialises COM when it initialised it). The objects below are defined
// in that order, so construction and destruction follow it. The library is
// linked never to be unmapped, so it stays loaded while the main form or the
// UDP worker outlives the last COM object.
#include "InstWizImpl.h"
#include "UsedDevices.h"
#include "com_loader.h"
#include "com_module.h"
#include "vxxml.h"

TComModule ComModule;
TUsedDeviceList UsedDevices;

namespace {

TObjectEntry ObjectMap[] = {
    {&CLSID_InstWiz, &TInstWizImpl::UpdateRegistry, &TInstWizImpl::CreateInstance, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

} // namespace

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        ComModule.Init(ObjectMap, instance);
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}

// The exit routine: stops the XML library even while XML objects of a main
// form that the host never destroyed are alive, then ends the module.
void ShutdownModule() {
    vxxml_count_ref2zero();
    vxxml_uninit();
    ComModule.Term();
}

namespace {

TLoaderHooks LoaderHooks(DllMain, ShutdownModule);

} // namespace

HRESULT DllCanUnloadNow(void) {
    return ComModule.CanUnloadNow();
}

HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID *ppv) {
    return ComModule.GetClassObject(clsid, iid, ppv);
}

HRESULT DllRegisterServer(void) {
    return ComModule.RegisterServer();
}

HRESULT DllUnregisterServer(void) {
    return ComModule.UnregisterServer();
}

// Project module of the UDP setup server library: the COM module object,
// its one-entry object table, the steps of load and unload, and the four
// COM entry points the library exports.
//
// Load: static initialisation constructs the module object (COM for the
// loading thread), then the entry point initialises the module with the
// table. Unload: the entry point, then ShutdownModule, then the module
// object goes (COM uninitialised when the load initialised it). Nothing
// stops the UDP library; its worker waits until the process ends, and the
// library is linked never to be unmapped, so work still running for a
// released object always finds its code.
#include "UdpsImpl.h"
#include "com_loader.h"
#include "com_module.h"
#include "vx_export.h"

// Constructed before, and destroyed after, the entry hooks below.
TComModule ComModule;

namespace {

TObjectEntry ObjectMap[] = {
    {&Scoutax_tlb::CLSID_Udps, &TUdpsImpl::UpdateRegistry, &TUdpsImpl::CreateInstance, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

// The library's exit routine: no XML library here, only the module.
void ShutdownModule() {
    ComModule.Term();
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        ComModule.Init(ObjectMap, instance);
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}

TLoaderHooks LoaderHooks(DllMain, ShutdownModule);

} // namespace

extern "C" {

VX_EXPORT HRESULT DllCanUnloadNow(void) {
    return ComModule.CanUnloadNow();
}

VX_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID *ppv) {
    return ComModule.GetClassObject(clsid, iid, ppv);
}

VX_EXPORT HRESULT DllRegisterServer(void) {
    return ComModule.RegisterServer();
}

VX_EXPORT HRESULT DllUnregisterServer(void) {
    return ComModule.UnregisterServer();
}

} // extern "C"

// The entry points of a server library, written once for every server:
// DllMain, the exit routine ShutdownModule, the loader hooks that call them
// (com_loader.h) and the four COM entry points the library exports, all
// over the library's module object ComModule.
//
// The project module defines at file scope, in this order:
//
//   TComModule ComModule;      // static initialisation: COM for the loading thread
//   ...                        // its other static objects, constructed before
//                              // the entry point runs and destroyed after the
//                              // exit routine
//   TObjectEntry ObjectMap[] = {...};
//   VX_COM_SERVER(ObjectMap, ExitSteps)
//
// Load: DllMain(DLL_PROCESS_ATTACH) initialises the module with the object
// table and the instance handle and turns off thread notifications; for any
// other reason it does nothing. Unload: DllMain(DLL_PROCESS_DETACH), then
// ShutdownModule runs ExitSteps, the library's own steps (a function
// without arguments, or nullptr for none), and terminates the module; the
// static objects then go in reverse order, ComModule last.
#ifndef VX_COM_SERVER_ENTRY_H
#define VX_COM_SERVER_ENTRY_H

#include "com_loader.h"
#include "com_module.h"

// The library's own steps of its exit routine, before its module ends.
typedef void (*TExitSteps)();

// The work of DllMain over ComModule and the object table.
BOOL ServerEntryPoint(TObjectEntry *table, HINSTANCE instance, DWORD reason);
// The work of the exit routine: steps (when not null), then ComModule.Term().
void ServerExitRoutine(TExitSteps steps);

#define VX_COM_SERVER_API extern "C" __attribute__((visibility("default")))

#define VX_COM_SERVER(objectTable, exitSteps)                                                      \
    BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {                                \
        return ServerEntryPoint(objectTable, instance, reason);                                    \
    }                                                                                              \
    void ShutdownModule() {                                                                        \
        ServerExitRoutine(exitSteps);                                                              \
    }                                                                                              \
    namespace {                                                                                    \
    TLoaderHooks LoaderHooks(DllMain, ShutdownModule);                                             \
    }                                                                                              \
    VX_COM_SERVER_API HRESULT DllCanUnloadNow(void) {                                              \
        return ComModule.CanUnloadNow();                                                           \
    }                                                                                              \
    VX_COM_SERVER_API HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID *ppv) {         \
        return ComModule.GetClassObject(clsid, iid, ppv);                                          \
    }                                                                                              \
    VX_COM_SERVER_API HRESULT DllRegisterServer(void) {                                            \
        return ComModule.RegisterServer();                                                         \
    }                                                                                              \
    VX_COM_SERVER_API HRESULT DllUnregisterServer(void) {                                          \
        return ComModule.UnregisterServer();                                                       \
    }

#endif

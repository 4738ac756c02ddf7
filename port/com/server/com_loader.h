// Plays the platform loader's part for a server library: its entry point
// with DLL_PROCESS_ATTACH after the static initialisation of the library;
// at unload, before static finalisation, the entry point with
// DLL_PROCESS_DETACH and then the library's exit routine. VX_COM_SERVER
// (com_entry.h) defines one in the project module, after its module object.
#ifndef VX_COM_SERVER_LOADER_H
#define VX_COM_SERVER_LOADER_H

#include "vxwin.h"

class TLoaderHooks {
public:
    typedef BOOL(WINAPI *TEntryPoint)(HINSTANCE instance, DWORD reason, LPVOID reserved);
    typedef void (*TExitRoutine)();

    TLoaderHooks(TEntryPoint entry, TExitRoutine exit) : Entry(entry), Exit(exit) {
        Entry(VX_THIS_MODULE(), DLL_PROCESS_ATTACH, nullptr);
    }
    ~TLoaderHooks() {
        Entry(VX_THIS_MODULE(), DLL_PROCESS_DETACH, nullptr);
        Exit();
    }
    TLoaderHooks(const TLoaderHooks &) = delete;
    TLoaderHooks &operator=(const TLoaderHooks &) = delete;

private:
    TEntryPoint Entry;
    TExitRoutine Exit;
};

#endif

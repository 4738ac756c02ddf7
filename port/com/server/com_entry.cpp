// The work of a server library's entry point and exit routine.
#include "com_entry.h"

BOOL ServerEntryPoint(TObjectEntry *table, HINSTANCE instance, DWORD reason) {
    if (reason == DLL_PROCESS_ATTACH) {
        ComModule.Init(table, instance);
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}

void ServerExitRoutine(TExitSteps steps) {
    if (steps != nullptr) steps();
    ComModule.Term();
}

// vxregsvr [-u] LIBRARY: registers an in-process COM server library in the
// registry store (its DllRegisterServer), or unregisters it (-u,
// DllUnregisterServer), and prints the HRESULT.
#include <stdio.h>
#include <string.h>

#include "error_text.h"
#include "vxcom.h"

int main(int argc, char **argv) {
    bool unregister = argc == 3 && strcmp(argv[1], "-u") == 0;
    if (argc != (unregister ? 3 : 2) || argv[argc - 1][0] == '-') {
        fprintf(stderr, "usage: vxregsvr [-u] LIBRARY\n");
        return 2;
    }
    const char *path = argv[argc - 1];
    const char *entry = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    CoInitialize(nullptr);
    HMODULE lib = LoadLibraryA(path);
    if (lib == nullptr) {
        fprintf(stderr, "vxregsvr: %s cannot be loaded\n", path);
        CoUninitialize();
        return 1;
    }
    auto fn = (LPFNREGISTERSERVER)GetProcAddress(lib, entry);
    if (fn == nullptr) {
        fprintf(stderr, "vxregsvr: %s has no %s\n", path, entry);
        CoUninitialize();
        return 1;
    }
    HRESULT hr = fn();
    if (SUCCEEDED(hr))
        printf("%s %s: 0x%08X\n", entry, path, (unsigned)hr);
    else
        printf("%s %s: %s\n", entry, path, HResultText(hr).c_str());
    fflush(stdout); // before the reasons on standard error
    if (FAILED(hr)) {
        char why[512];
        if (VxRegStoreError(why, sizeof why) > 0) fprintf(stderr, "vxregsvr: %s\n", why);
        if (VxTypeLibError(why, sizeof why) > 0) fprintf(stderr, "vxregsvr: %s\n", why);
    }
    // The library stays loaded: its worker threads may run until exit.
    CoUninitialize();
    return SUCCEEDED(hr) ? 0 : 1;
}

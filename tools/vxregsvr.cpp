// vxregsvr [-u] LIBRARY: registers an in-process COM server library in the
// registry store (its DllRegisterServer), or unregisters it (-u,
// DllUnregisterServer), and prints the HRESULT (vxregsvr --help).
#include <stdio.h>
#include <string.h>

#include "error_text.h"
#include "tool_usage.h"
#include "vxcom.h"

namespace {

const char Tool[] = "vxregsvr";

void usage(FILE *to) {
    fprintf(to, "usage: vxregsvr [-u] LIBRARY\n"
                "Registers an in-process COM server library (a .so with the four COM entry\n"
                "points) in the registry store by calling its DllRegisterServer, and prints the\n"
                "HRESULT it returned (a failure with its text).\n"
                "\n"
                "  -u          unregister: call DllUnregisterServer instead (default: register)\n"
                "  -h, --help  this text\n"
                "\n"
                "LIBRARY is a path; the store records it as given, so give the path the library\n"
                "will be loaded from. Settings: VX_REGISTRY the store's file (unset:\n"
                "$XDG_CONFIG_HOME/vxport/registry, or ~/.config/vxport/registry).\n"
                "Exit status: 0 done; 1 the library cannot be loaded, has no such entry point,\n"
                "or the entry point failed (with the store's or type library's reason, where\n"
                "known); 2 bad usage.\n");
}

} // namespace

int main(int argc, char **argv) {
    bool unregister = false;
    const char *path = nullptr;
    for (int i = 1; i < argc; i++) {
        if (IsHelpOption(argv[i])) {
            usage(stdout);
            return 0;
        } else if (strcmp(argv[i], "-u") == 0) {
            unregister = true;
        } else if (argv[i][0] == '-') {
            return BadUsage(Tool, usage, "unknown option: %s", argv[i]);
        } else if (path != nullptr) {
            return BadUsage(Tool, usage, "one library only: %s", argv[i]);
        } else {
            path = argv[i];
        }
    }
    if (path == nullptr) return BadUsage(Tool, usage, "no library given");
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

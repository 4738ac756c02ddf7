// A host program of the wizard library for the tests that need a process of
// their own: it loads the library as a host does and plays one scene.
//   instwiz_host apartment sta|mta LIBRARY
//       loads the library on a thread without COM (sta) or in the
//       multithreaded apartment (mta) and prints, after the library's
//       unload at exit, what CoInitializeEx(apartment-threaded) then gives
//   instwiz_host add-exit LIBRARY
//       adds a device (which creates the wizard's form) and exits without
//       InstWiz_Destroy
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "vxcom.h"

namespace {

void ReportApartment() {
    HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    printf("after unload: 0x%08X\n", static_cast<unsigned>(hr));
    fflush(stdout);
}

void *Load(const char *path) {
    void *lib = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (lib == nullptr) {
        fprintf(stderr, "instwiz_host: %s\n", dlerror());
        exit(3);
    }
    return lib;
}

int Usage() {
    fprintf(stderr, "usage: instwiz_host apartment sta|mta LIBRARY | add-exit LIBRARY\n");
    return 2;
}

} // namespace

int main(int argc, char **argv) {
    if (argc == 4 && strcmp(argv[1], "apartment") == 0) {
        if (strcmp(argv[2], "mta") == 0) {
            HRESULT hr = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
            if (hr != S_OK) return 4;
        } else if (strcmp(argv[2], "sta") != 0) {
            return Usage();
        }
        // Runs after the library's static finalisation, which the load registered later.
        atexit(ReportApartment);
        Load(argv[3]);
        return 0;
    }
    if (argc == 3 && strcmp(argv[1], "add-exit") == 0) {
        void *lib = Load(argv[2]);
        auto add = reinterpret_cast<int (*)(const char *, int)>(dlsym(lib, "InstWiz_AddDevice"));
        auto count = reinterpret_cast<int (*)()>(dlsym(lib, "InstWiz_GetCount"));
        if (add == nullptr || count == nullptr) return 5;
        int r = add("10.0.0.9", 80);
        printf("added: %d, count: %d\n", r, count());
        fflush(stdout);
        return 0;
    }
    return Usage();
}

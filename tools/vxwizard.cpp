// vxwizard: an example host of the installation wizard. It loads the wizard
// library, shows the wizard, and prints the devices the user chose, as a
// host program that enrols devices would read them back.
// Usage: vxwizard [--runs N] [--library PATH]
//   --runs N        shows the wizard N times (default 1), printing the list
//                   after each run; the list and the form stay between runs
//   --library PATH  the wizard library (default: the one built beside this tool)
// Exit status 0; 1 when the library cannot be used; 2 for a wrong call; 3
// when a UI script (VX_UI_SCRIPT) played in the wizard reported a failure
// ("ui: ..." on standard error), so a scripted run never passes unnoticed.
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "stderr_watch.h"

#ifndef VXWIZARD_LIBRARY
#define VXWIZARD_LIBRARY "libVelKorInstWizAx.so"
#endif

namespace {

// The host functions of the wizard library, as its interface documents them.
struct WizardApi {
    int (*Show)();
    void (*Destroy)();
    int (*GetCount)();
    int (*GetDevice)(int i, char *ip, int *port);
};

int usage() {
    fprintf(stderr, "usage: vxwizard [--runs N] [--library PATH]\n");
    return 2;
}

bool bind(void *lib, const char *name, void **slot) {
    *slot = dlsym(lib, name);
    if (*slot == nullptr) fprintf(stderr, "vxwizard: the library has no %s\n", name);
    return *slot != nullptr;
}

void print_devices(const WizardApi &api) {
    int count = api.GetCount();
    printf("vxwizard: %d device(s) chosen\n", count);
    for (int i = 0; i < count; i++) {
        char ip[20] = "";
        int port = 0;
        if (api.GetDevice(i, ip, &port) == 0) printf("  %d: %s port %d\n", i + 1, ip, port);
    }
    fflush(stdout);
}

} // namespace

int main(int argc, char **argv) {
    // The wizard's modal loops play the script and report its failures.
    StderrWatch uiFailures("ui: ");
    int runs = 1;
    const char *path = VXWIZARD_LIBRARY;
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            char *end = nullptr;
            long n = strtol(argv[++i], &end, 10);
            if (end == argv[i] || *end != '\0' || n < 1 || n > 100) return usage();
            runs = (int)n;
        } else if (strcmp(argv[i], "--library") == 0 && i + 1 < argc) {
            path = argv[++i];
        } else {
            return usage();
        }
    }
    void *lib = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (lib == nullptr) {
        fprintf(stderr, "vxwizard: cannot load the wizard library: %s\n", dlerror());
        return 1;
    }
    WizardApi api{};
    if (!bind(lib, "InstWiz_Show", (void **)&api.Show) ||
        !bind(lib, "InstWiz_Destroy", (void **)&api.Destroy) ||
        !bind(lib, "InstWiz_GetCount", (void **)&api.GetCount) ||
        !bind(lib, "InstWiz_GetDevice", (void **)&api.GetDevice))
        return 1;

    for (int run = 1; run <= runs; run++) {
        int added = api.Show();
        printf("vxwizard: run %d handed over %d device(s)\n", run, added);
        print_devices(api);
    }
    api.Destroy();
    // The library stays loaded: its worker threads run until the process ends.
    if (uiFailures.Stop()) {
        fprintf(stderr, "vxwizard: the UI script reported a failure\n");
        return 3;
    }
    return 0;
}

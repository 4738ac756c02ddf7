// vxwizard: an example host of the installation wizard. It loads the wizard
// library, shows the wizard, and prints the devices the user chose, as a
// host program that enrols devices would read them back.
// Usage: vxwizard [--runs N] [--library PATH] (vxwizard --help). The wizard
// library is found beside the tool's own folder: ../lib when installed,
// the wizard's build folder in the build tree. Exit status 3 when a UI
// script (VX_UI_SCRIPT) played in the wizard reported a failure ("ui: ..."
// on standard error), so a scripted run never passes unnoticed.
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>

#include "stderr_watch.h"
#include "tool_usage.h"

namespace {

const char Tool[] = "vxwizard";

// The wizard library beside this program's folder (see above), else the
// one the loader finds by name. A path of its own, not the run path: under
// the sanitizers dlopen does not search the program's run path.
std::string DefaultLibrary() {
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0) {
        std::string dir(self, (size_t)n);
        dir.erase(dir.rfind('/') + 1);
        for (const char *rel : {VXWIZARD_INSTALLED, VXWIZARD_BUILT})
            if (access((dir + rel).c_str(), F_OK) == 0) return dir + rel;
    }
    return "libVelKorInstWizAx.so";
}

// The host functions of the wizard library, as its interface documents them.
struct WizardApi {
    int (*Show)();
    void (*Destroy)();
    int (*GetCount)();
    int (*GetDevice)(int i, char *ip, int *port);
};

void usage(FILE *to) {
    fprintf(to, "usage: vxwizard [--runs N] [--library PATH]\n"
                "An example host of the installation wizard: loads the wizard library, shows\n"
                "the wizard and prints the devices the user chose (address and port), as a\n"
                "host program that enrols devices reads them back.\n"
                "\n"
                "  --runs N        shows the wizard N times (1 to 100, default 1), printing the\n"
                "                  list after each run; the list and the form stay between runs\n"
                "  --library PATH  the wizard library (default: libVelKorInstWizAx.so in the\n"
                "                  lib/ folder beside the tool's bin/, or in the build's\n"
                "                  wizard folder)\n"
                "  -h, --help      this text\n"
                "\n"
                "Without a display, or with VX_HEADLESS=1, the wizard runs without windows and\n"
                "VX_UI_SCRIPT names a UI script that plays the user's part (an example:\n"
                "vxwizard.ui); VX_UI_TIMEOUT how long a step may wait (ms, default 10000).\n"
                "Searching sends broadcasts: run it only on a network meant for it.\n"
                "Exit status: 0 the runs ended; 1 the library cannot be loaded or lacks an\n"
                "export; 2 bad usage; 3 the UI script reported a failure (a line \"ui: ...\"\n"
                "on standard error).\n");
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
    int runs = 1;
    std::string library;
    const char *path = nullptr;
    for (int i = 1; i < argc; i++) {
        bool value = i + 1 < argc;
        if (IsHelpOption(argv[i])) {
            usage(stdout);
            return 0;
        } else if (strcmp(argv[i], "--runs") == 0) {
            if (!value) return BadUsage(Tool, usage, "a value is missing: %s", argv[i]);
            long n;
            if (!ParseBounded(argv[++i], 1, 100, &n))
                return BadUsage(Tool, usage, "not a number of runs from 1 to 100: %s", argv[i]);
            runs = (int)n;
        } else if (strcmp(argv[i], "--library") == 0) {
            if (!value) return BadUsage(Tool, usage, "a value is missing: %s", argv[i]);
            path = argv[++i];
        } else {
            return BadUsage(Tool, usage, "unknown option: %s", argv[i]);
        }
    }
    if (path == nullptr) path = (library = DefaultLibrary()).c_str();
    // The wizard's modal loops play the script and report its failures.
    StderrWatch uiFailures("ui: ");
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

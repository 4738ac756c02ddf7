// A host program of the wizard library for the tests that need a process of
// their own: it loads the library as a host does and plays one scene.
//   instwiz_host apartment sta|mta LIBRARY
//       loads the library on a thread without COM (sta) or in the
//       multithreaded apartment (mta) and prints, after the library's
//       unload at exit, what CoInitializeEx(apartment-threaded) then gives
//   instwiz_host add-exit LIBRARY
//       adds a device (which creates the wizard's form) and exits without
//       InstWiz_Destroy
//   instwiz_host reenter LIBRARY
//       shows the wizard twice (VX_UI_SCRIPT ends each run); during the
//       first run a message of the host calls InstWiz_Show and
//       InstWiz_Destroy from inside the run
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "vxcom.h"

namespace {

struct TWizard {
    int (*Show)();
    void (*Destroy)();
    int (*GetCount)();
    int (*AddDevice)(const char *, int);
};
TWizard Wizard;

template <class F> void Bind(void *lib, const char *name, F &slot) {
    slot = reinterpret_cast<F>(dlsym(lib, name));
    if (slot == nullptr) {
        fprintf(stderr, "instwiz_host: no %s\n", name);
        exit(5);
    }
}

void BindWizard(void *lib) {
    Bind(lib, "InstWiz_Show", Wizard.Show);
    Bind(lib, "InstWiz_Destroy", Wizard.Destroy);
    Bind(lib, "InstWiz_GetCount", Wizard.GetCount);
    Bind(lib, "InstWiz_AddDevice", Wizard.AddDevice);
}

// The host's own window; its message arrives while the wizard's run loops.
LRESULT CALLBACK HostWindowProc(HWND wnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message != WM_USER) return DefWindowProcA(wnd, message, wparam, lparam);
    printf("nested show: %d\n", Wizard.Show());
    Wizard.Destroy();
    printf("nested destroy: count %d\n", Wizard.GetCount());
    fflush(stdout);
    return 0;
}

int Reenter(void *lib) {
    BindWizard(lib);
    WNDCLASSA cls{};
    cls.lpfnWndProc = HostWindowProc;
    cls.lpszClassName = "InstWizTestHost";
    if (RegisterClassA(&cls) == 0) return 6;
    HWND wnd = CreateWindowExA(0, "InstWizTestHost", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr,
                               nullptr);
    if (wnd == nullptr) return 6;
    printf("add: %d\n", Wizard.AddDevice("10.0.0.1", 80));
    PostMessageA(wnd, WM_USER, 0, 0);
    for (int i = 0; i < 2; i++) {
        int r = Wizard.Show();
        printf("run: %d, count %d\n", r, Wizard.GetCount());
    }
    Wizard.Destroy();
    DestroyWindow(wnd);
    return 0;
}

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
    fprintf(stderr,
            "usage: instwiz_host apartment sta|mta LIBRARY | add-exit LIBRARY | reenter LIBRARY\n");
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
        BindWizard(Load(argv[2]));
        int r = Wizard.AddDevice("10.0.0.9", 80);
        printf("added: %d, count: %d\n", r, Wizard.GetCount());
        fflush(stdout);
        return 0;
    }
    if (argc == 3 && strcmp(argv[1], "reenter") == 0) {
        int rc = Reenter(Load(argv[2]));
        fflush(stdout);
        return rc;
    }
    return Usage();
}

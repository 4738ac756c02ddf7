// The host functions InstWiz_*: the wizard run and the host's device list.
// They run on the thread that loaded the library; no exception leaves them.
#include <string.h>

#include "Mainf.h"
#include "UsedDevices.h"
#include "VelKorInstWizAx.h"

namespace {

// Set while InstWiz_Show runs the form: a call from inside that run (a
// host handler the modal loop dispatched) must not show or free it again.
bool ShowRunning = false;

struct TShowRun {
    TShowRun() { ShowRunning = true; }
    ~TShowRun() { ShowRunning = false; }
};

void CreateMainForm() {
    if (MainForm == nullptr) MainForm = new TMainForm(Application);
}

bool InRange(int i) {
    return i >= 0 && static_cast<size_t>(i) < UsedDevices.size();
}

} // namespace

int InstWiz_Show(void) {
    if (ShowRunning) return 0;
    try {
        CreateMainForm();
        TShowRun run;
        if (MainForm->ShowModal() == mrOk) return MainForm->CollectSelected(UsedDevices);
        // Ticks of a run that did not end with OK are not the host's: drop
        // them now, not at the next show, so that no later InstWiz_AddDevice
        // hands them over.
        MainForm->DropUnfinishedTicks();
    } catch (...) {
    }
    return 0;
}

void InstWiz_Destroy(void) {
    try {
        if (ShowRunning) {
            // Called from inside the run: the form stays for the run that
            // uses it; the list and the ticks handed over go as asked.
            MainForm->ClearSelection();
        } else if (MainForm != nullptr) {
            delete MainForm;
            MainForm = nullptr;
        }
    } catch (...) {
    }
    UsedDevices.clear();
}

int InstWiz_GetCount(void) {
    return static_cast<int>(UsedDevices.size());
}

int InstWiz_GetDevice(int i, char *ip, int *port) {
    if (ip == nullptr || port == nullptr || !InRange(i)) return -1;
    const TUsedDevice &d = UsedDevices[i];
    size_t n = d.IP.size() < 19 ? d.IP.size() : 19;
    memcpy(ip, d.IP.data(), n);
    ip[n] = '\0';
    *port = d.Port;
    return 0;
}

int InstWiz_RemoveDevice(int i) {
    if (!InRange(i)) return -1;
    try {
        if (MainForm != nullptr) MainForm->RemoveUsedDevice(UsedDevices[i].IP, UsedDevices[i].Port);
    } catch (...) {
    }
    UsedDevices.erase(UsedDevices.begin() + i);
    return 0;
}

int InstWiz_AddDevice(const char *ip, int port) {
    if (ip == nullptr) return -1;
    try {
        CreateMainForm();
        size_t before = UsedDevices.size();
        int r = MainForm->AddUsedDevice(UsedDevices, ip, port);
        // 0 means the device is now in the list.
        if (r == 0 && UsedDevices.size() == before) r = -1;
        return r;
    } catch (...) {
        return -1;
    }
}

void InstWiz_Clear(void) {
    try {
        if (MainForm != nullptr) MainForm->ClearSelection();
    } catch (...) {
    }
    UsedDevices.clear();
}

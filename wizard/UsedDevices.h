// The host's device list: the devices handed over to the host, in the
// order they were handed over. One list per process, created empty at load
// and destroyed at unload; the main form appends to it (CollectSelected)
// and the InstWiz_* exports read and edit it. No lock: it is used only on
// the thread that runs the wizard.
#ifndef VX_WIZARD_USED_DEVICES_H
#define VX_WIZARD_USED_DEVICES_H

#include "Useddevice.h"

extern TUsedDeviceList UsedDevices;

#endif

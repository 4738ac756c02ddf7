// A device handed over to the host: its address as handed over and its
// HTTP port. The host's list keeps them in the order they were handed over.
#ifndef USEDDEVICE_H
#define USEDDEVICE_H

#include <stdint.h>

#include <string>
#include <vector>

struct TUsedDevice {
    std::string IP;
    int32_t Port = 0;
};

typedef std::vector<TUsedDevice> TUsedDeviceList;

#endif

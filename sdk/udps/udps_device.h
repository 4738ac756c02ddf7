// The UDP object layer's copy of one device record.
#ifndef UDPS_DEVICE_H
#define UDPS_DEVICE_H

#include <stdint.h>

#include <string>

#include "vxudps.h"

namespace vxlapi {

// A value record; owns its texts. Numbers are the record's unsigned fields
// zero-extended. Only Name, IP, Port, Mask, Gateway, FilterIP, FilterMask
// and the four enable flags are written back by SetDevice.
struct TUdpsDevice {
    std::string Name;
    std::string MAC;
    std::string IP;
    int32_t Port = 0;
    std::string Mask;
    std::string Gateway;
    std::string FilterIP;
    std::string FilterMask;
    int32_t NvtEnable = 0;
    int32_t TcpSetupEnable = 0;
    int32_t TeaEnable = 0;
    int32_t DhcpEnable = 0;
    int32_t DhcpSupport = 0;
    std::string DevType;
    int32_t DevTypeNum = 0;
    std::string Firmware;
    int32_t CapWord5 = 0;
    int32_t CapWord6 = 0;
    int32_t SetupTea = 0;
    int32_t CapBit1 = 0;
    int32_t CapBit2 = 0;
    int32_t CapBit3 = 0;
    int32_t CapBit4 = 0;
    int32_t CapBit5 = 0;
    int32_t HasName = 0;
    int32_t CapBit6 = 0;
    int32_t CapWord7 = 0;
};

// Copies every field of the record into the device.
void UdpsDeviceFromRecord(TUdpsDevice &device, const vxudps_record_t &record);

// Writes the device's writable fields into the record: texts cut to their
// field (99 characters for the name, 15 for addresses) and zero-filled to
// its end, the port's low 16 bits and the flags' low 8 bits.
void UdpsDeviceToRecord(vxudps_record_t &record, const TUdpsDevice &device);

} // namespace vxlapi

#endif

// The device-details record that the readers fill from one parsed document.
#ifndef XMLREAD_GLOBAL_H
#define XMLREAD_GLOBAL_H

#include <stdint.h>

#include <string>

namespace vxlapi {

// Plain value record. A fresh record has empty texts and numbers that say
// "not known": ports and the trap count -1, unit 8, alarm action 4, family 2.
struct TXmlGlobal {
    struct TTrapDest {
        std::string Community;
        std::string Address;
        int32_t Port = 0;
        int32_t Enabled = 0;
    };
    struct TTrapAccess {
        std::string Community;
        int32_t Read = 0;
        int32_t Write = 0;
        int32_t Enabled = 0;
    };
    struct THttpFilter {
        std::string Address;
        std::string Mask;
    };
    struct TSnmpFilter {
        std::string Address;
        std::string Mask;
    };

    std::string Name;
    std::string Title;
    uint8_t Family = 2;
    std::string MAC;
    std::string IP;
    std::string DnsPrimary;
    std::string DnsSecondary;
    int32_t HttpPort = -1;
    int32_t TelnetPort = -1;
    int32_t SnmpPort = -1;
    int32_t Type = 0;
    std::string Firmware;
    std::string XmlVersion;
    int32_t SensorCount = 0;
    int32_t InputCount = 0;
    int32_t OutputCount = 0;
    uint8_t Units = 8;
    uint8_t AlarmAction = 4;
    int32_t TrapDestCount = -1;
    TTrapAccess TrapAccess[2];
    TTrapDest TrapDest[4];
    THttpFilter HttpFilter;
    TSnmpFilter SnmpFilter;
    std::string SntpServer;
};

} // namespace vxlapi

#endif

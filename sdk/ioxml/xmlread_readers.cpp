#include "xmlread_readers.h"

#include <limits.h>
#include <string.h>

#include "vx_field_text.h"
#include "xmlread_decode.h"

namespace vxlapi {

namespace {

template <size_t N> const char *CText(const char (&field)[N], char (&buf)[N + 1]) {
    size_t n = strnlen(field, N);
    memcpy(buf, field, n);
    buf[n] = '\0';
    return buf;
}

// Decimal conversion: leading blanks skipped, optional sign, digits up to
// the first other character, 0 without digits; out-of-range values are
// clamped rather than overflowing.
template <size_t N> int32_t Number(const char (&field)[N]) {
    size_t i = 0, n = strnlen(field, N);
    while (i < n && (field[i] == ' ' || (field[i] >= '\t' && field[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < n && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
    long long v = 0;
    for (; i < n && field[i] >= '0' && field[i] <= '9'; ++i) {
        if (v <= (long long)INT_MAX + 1) v = v * 10 + (field[i] - '0');
    }
    if (negative) v = -v;
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return (int32_t)v;
}

// A flag is set only by the exact text "1".
template <size_t N> int32_t Flag(const char (&field)[N]) {
    return (N >= 2 && field[0] == '1' && field[1] == '\0') ? 1 : 0;
}

// Entries to copy from a list: no more than the document counted, the
// record holds, or the structure has room for.
int Entries(int32_t count, int room) {
    if (count <= 0) return 0;
    return count < room ? count : room;
}

// Stands in for a document that is not there, so a reader over null
// pointers yields empty texts and zero numbers instead of crashing.
template <class Buffer> const Buffer &EmptyBuffer() {
    static const Buffer empty{};
    return empty;
}

template <class Counts> const Counts &EmptyCounts() {
    static const Counts empty{};
    return empty;
}

} // namespace

uint8_t XmlFamilyOfModel(int32_t model) {
    switch (model) {
    case 3:
    case 4:
    case 6:
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 21:
    case 22:
    case 23:
    case 24:
    case 25:
    case 26:
    case 34:
    case 36:
        return 0;
    case 2:
    case 15:
    case 16:
    case 17:
    case 40:
        return 1;
    case 33:
        return 3;
    default:
        return 2;
    }
}

template <class Buffer>
TValuesXml<Buffer>::TValuesXml(Buffer *data, TCounts *counts, const char *host, int32_t port)
    : Data(data), Counts(counts), Port(port) {
    memset(Host, 0, sizeof Host);
    if (host != nullptr) {
        size_t n = strnlen(host, sizeof Host - 1);
        memcpy(Host, host, n);
    }
}

template <class Buffer> uint8_t TValuesXml<Buffer>::GetFamily() {
    const Buffer &d = Data != nullptr ? *Data : EmptyBuffer<Buffer>();
    return XmlFamilyOfModel(Number(d.Root_Agent_Model));
}

template <class Buffer> void TValuesXml<Buffer>::GetDeviceInfo(TXmlGlobal &out) {
    const Buffer &d = Data != nullptr ? *Data : EmptyBuffer<Buffer>();
    const TCounts &c = Counts != nullptr ? *Counts : EmptyCounts<TCounts>();
    out.Name = vx_field_text(d.Root_Agent_DeviceName);
    out.Title = vx_field_text(d.Root_Agent_Title);
    out.Family = GetFamily();
    out.MAC = vx_field_text(d.Root_Agent_MAC);
    // The address the connection resolved, not a text of the document.
    out.IP = std::string(Host, strnlen(Host, sizeof Host));
    out.DnsPrimary.clear();
    out.DnsSecondary.clear();
    out.HttpPort = Port;
    out.TelnetPort = -1;
    out.SnmpPort = -1;
    out.Firmware = vx_field_text(d.Root_Agent_Version);
    out.XmlVersion = vx_field_text(d.Root_Agent_XmlVer);
    out.SensorCount = c.SenSet;
    out.InputCount = c.BinaryInSet;
    out.OutputCount = c.BinaryOutSet;
    out.TrapDestCount = -1;
    out.Units = 8;
    out.Type = Number(d.Root_Agent_Model);
    char action[sizeof d.Root_BinaryInSet_AlarmAction + 1];
    DecodeAlarmAction(out.Family, CText(d.Root_BinaryInSet_AlarmAction, action), out.AlarmAction);
}

template <class Buffer> void TSetupXml<Buffer>::GetDeviceInfo(TXmlGlobal &out) {
    const Buffer &d = this->Data != nullptr ? *this->Data : EmptyBuffer<Buffer>();
    const TCounts &c = this->Counts != nullptr ? *this->Counts : EmptyCounts<TCounts>();
    out.Name = vx_field_text(d.Root_Agent_DeviceName);
    out.Title = vx_field_text(d.Root_Agent_Title);
    out.Family = this->GetFamily();
    out.MAC = vx_field_text(d.Root_Agent_MAC);
    out.IP = vx_field_text(d.Root_Network_IPAddr);
    out.DnsPrimary = vx_field_text(d.Root_Network_DNSPrimary);
    out.DnsSecondary = vx_field_text(d.Root_Network_DNSSecondary);
    out.HttpPort = Number(d.Root_Network_HTTPport);
    out.TelnetPort = Number(d.Root_Network_TelnetPort);
    out.SnmpPort = Number(d.Root_Network_SNMPPort);
    out.Firmware = vx_field_text(d.Root_Agent_Version);
    out.XmlVersion = vx_field_text(d.Root_Agent_XmlVer);
    out.SensorCount = c.SenSet;
    out.InputCount = c.BinaryInSet;
    out.OutputCount = c.BinaryOutSet;
    out.HttpFilter.Address = vx_field_text(d.Root_HTTPIPFilter_IPAddr);
    out.HttpFilter.Mask = vx_field_text(d.Root_HTTPIPFilter_Mask);
    out.SnmpFilter.Address = vx_field_text(d.Root_SNMPIPFilter_IPAddr);
    out.SnmpFilter.Mask = vx_field_text(d.Root_SNMPIPFilter_Mask);
    out.SntpServer = vx_field_text(d.Root_Time_SNTPServer);
    out.Type = Number(d.Root_Agent_Model);
    out.TrapDestCount = c.SnmpTraps;

    const int trapRoom = sizeof out.TrapDest / sizeof out.TrapDest[0];
    const int trapCap = sizeof d.Root_SnmpTraps_Entry_E / sizeof d.Root_SnmpTraps_Entry_E[0];
    const int traps = Entries(c.SnmpTraps, trapRoom < trapCap ? trapRoom : trapCap);
    for (int i = 0; i < traps; ++i) {
        TXmlGlobal::TTrapDest &t = out.TrapDest[i];
        t.Community = vx_field_text(d.Root_SnmpTraps_Entry_Community[i]);
        t.Address = vx_field_text(d.Root_SnmpTraps_Entry_IPaddr[i]);
        t.Port = Number(d.Root_SnmpTraps_Entry_Port[i]);
        t.Enabled = Flag(d.Root_SnmpTraps_Entry_E[i]);
    }

    const int accessRoom = sizeof out.TrapAccess / sizeof out.TrapAccess[0];
    const int accessCap = sizeof d.Root_SnmpAccess_Entry_E / sizeof d.Root_SnmpAccess_Entry_E[0];
    const int access = Entries(c.SnmpAccess, accessRoom < accessCap ? accessRoom : accessCap);
    for (int i = 0; i < access; ++i) {
        TXmlGlobal::TTrapAccess &a = out.TrapAccess[i];
        a.Community = vx_field_text(d.Root_SnmpAccess_Entry_Community[i]);
        a.Read = Flag(d.Root_SnmpAccess_Entry_R[i]);
        a.Write = Flag(d.Root_SnmpAccess_Entry_W[i]);
        a.Enabled = Flag(d.Root_SnmpAccess_Entry_E[i]);
    }

    char units[sizeof d.Root_Global_Units + 1];
    DecodeUnits(CText(d.Root_Global_Units, units), out.Units);
    // Family is already set: the alarm-action code depends on it.
    char action[sizeof d.Root_BinaryInSet_AlarmAction + 1];
    DecodeAlarmAction(out.Family, CText(d.Root_BinaryInSet_AlarmAction, action), out.AlarmAction);
}

template class TValuesXml<TValuesXmlBuffer>;
template class TValuesXml<TSetupXmlBuffer>;
template class TSetupXml<TSetupXmlBuffer>;

} // namespace vxlapi

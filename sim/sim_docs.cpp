#include "sim_docs.h"

#include "sim_wire.h"

#include <cstdio>
#include <cstdlib>

namespace vxsim {
namespace docs {

namespace {

const char *const kModels[27] = {
    "Unspecified device",
    "Development version",
    "Korvane model 7420",
    "Velmora",
    "Velmora model 5120",
    "Pulsegard industrial",
    "Velmora model reserved",
    "Cabrix",
    "Pulsegard lite",
    "Cabrix2",
    "Velmora model 5130",
    "Velmora model 5140",
    "Velmora model 5150",
    "Velmora model 5160",
    "Velmora model 5170",
    "Korvane model MINI",
    "Korvane",
    "Korvane model 7430",
    "I/O Controller",
    "Tessit",
    "Cabrix4",
    "Olvido MINI",
    "Voltrane, Orsk a.s.",
    "Zonalis",
    "Velmora 5180",
    "Velmora 5190",
    "Velmora 5200",
};

std::string num(long v) {
    return std::to_string(v);
}

/* <Tag>escaped text</Tag> and a line feed. */
void leaf(std::string *out, const char *tag, const std::string &text) {
    *out += '<';
    *out += tag;
    *out += '>';
    *out += escape(text);
    *out += "</";
    *out += tag;
    *out += ">\n";
}

std::string firmware(const DeviceConfig &c) {
    char t[16];
    std::snprintf(t, sizeof t, "%u.%u.%u", unsigned(c.fw_major & 7), unsigned(c.fw_minor & 15),
                  unsigned(c.fw_patch & 15));
    return t;
}

int model_number(const DeviceConfig &c) {
    if ((c.type_code & 31) == 31 && c.type_number >= 0) return c.type_number;
    return c.type_code & 31;
}

std::string mac_text(const DeviceConfig &c) {
    return wire::format_mac(c.mac.data());
}

void agent(std::string *d, const DeviceConfig &c) {
    *d += "<Agent>\n";
    leaf(d, "Version", firmware(c));
    leaf(d, "XmlVer", "2.0");
    leaf(d, "DeviceName", c.name);
    leaf(d, "Model", num(model_number(c)));
    leaf(d, "VendorID", "0");
    leaf(d, "MAC", mac_text(c));
    leaf(d, "Title", c.title.empty() ? model_of(c) : c.title);
    leaf(d, "Contact", "Operations desk");
    *d += "</Agent>\n";
}

/* One destination group of an input, sensor or group entry. */
void dest(std::string *d) {
    *d += "<Dest>\n";
    leaf(d, "Snmp1", "0");
    leaf(d, "Snmp2", "0");
    leaf(d, "Snmp3", "0");
    leaf(d, "Snmp4", "0");
    leaf(d, "Mail1", "0");
    leaf(d, "Mail2", "0");
    leaf(d, "Delay", "0");
    leaf(d, "E", "0");
    *d += "</Dest>\n";
}

const char *const kSensorNames[2] = {"Temperature", "Humidity"};
const char *const kSensorUnits[2] = {"C", "%RH"};
const char *const kSensorValues[2] = {"21.5", "45.0"};

} // namespace

const char *model_text(int type_code) {
    if (type_code >= 0 && type_code < 27) return kModels[type_code];
    return "Reserved for future devices";
}

std::string model_of(const DeviceConfig &c) {
    if ((c.type_code & 31) == 31 && !c.model.empty()) return c.model;
    return model_text(c.type_code & 31);
}

std::string escape(const std::string &text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        if (ch == '&')
            out += "&amp;";
        else if (ch == '<')
            out += "&lt;";
        else if (ch == '>')
            out += "&gt;";
        else
            out += ch;
    }
    return out;
}

namespace {

void put_utf8(std::string *out, unsigned long cp) {
    if (cp < 0x80) {
        *out += char(cp);
    } else if (cp < 0x800) {
        *out += char(0xC0 | (cp >> 6));
        *out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *out += char(0xE0 | (cp >> 12));
        *out += char(0x80 | ((cp >> 6) & 0x3F));
        *out += char(0x80 | (cp & 0x3F));
    } else {
        *out += char(0xF0 | (cp >> 18));
        *out += char(0x80 | ((cp >> 12) & 0x3F));
        *out += char(0x80 | ((cp >> 6) & 0x3F));
        *out += char(0x80 | (cp & 0x3F));
    }
}

} // namespace

std::string unescape(const std::string &text) {
    static const struct {
        const char *name;
        char ch;
    } named[] = {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        size_t semi = text[i] == '&' ? text.find(';', i) : std::string::npos;
        if (semi == std::string::npos || semi - i > 10) {
            out += text[i++];
            continue;
        }
        std::string ent = text.substr(i + 1, semi - i - 1);
        bool done = false;
        for (const auto &n : named) {
            if (ent == n.name) {
                out += n.ch;
                done = true;
            }
        }
        if (!done && ent.size() > 1 && ent[0] == '#') {
            bool hex = ent[1] == 'x' || ent[1] == 'X';
            const char *digits = ent.c_str() + (hex ? 2 : 1);
            char *end = nullptr;
            unsigned long cp = std::strtoul(digits, &end, hex ? 16 : 10);
            if (*digits && end && *end == 0 && cp > 0 && cp <= 0x10FFFF) {
                put_utf8(&out, cp);
                done = true;
            }
        }
        if (done) {
            i = semi + 1;
        } else {
            out += text[i++];
        }
    }
    return out;
}

std::string values_xml(const DeviceConfig &c) {
    if (!c.values_xml.empty()) return c.values_xml;
    std::string d = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                    "<val:Root xmlns:val=\"urn:vx:values\">\n";
    agent(&d, c);
    d += "<TemperRange>\n";
    leaf(&d, "Min", "-20");
    leaf(&d, "Max", "80");
    d += "</TemperRange>\n<BinaryInSet>\n";
    for (int i = 0; i < 2; ++i) {
        d += "<Entry>\n";
        leaf(&d, "ID", num(101 + i));
        leaf(&d, "Name", "Input " + num(i + 1));
        leaf(&d, "Value", "0");
        leaf(&d, "AlarmState", "0");
        leaf(&d, "Alarm", "1");
        leaf(&d, "State", "1");
        leaf(&d, "Cnt", "0");
        leaf(&d, "Color", "1");
        leaf(&d, "SNMPTrap", "0");
        leaf(&d, "EmailSMS", "0");
        leaf(&d, "Idx", num(i));
        d += "</Entry>\n";
    }
    leaf(&d, "AlarmAction", "0");
    d += "</BinaryInSet>\n<BinaryOutSet>\n<Entry>\n";
    leaf(&d, "ID", "201");
    leaf(&d, "Name", "Output 1");
    leaf(&d, "Type", "0");
    leaf(&d, "Value", "0");
    leaf(&d, "Mode", "0");
    leaf(&d, "CondInputID", "0");
    leaf(&d, "Trigger", "0");
    leaf(&d, "Idx", "0");
    d += "</Entry>\n</BinaryOutSet>\n<SenSet>\n";
    for (int i = 0; i < 2; ++i) {
        d += "<Entry>\n";
        leaf(&d, "Name", kSensorNames[i]);
        leaf(&d, "ID", num(1001 + i));
        leaf(&d, "Units", kSensorUnits[i]);
        leaf(&d, "Value", kSensorValues[i]);
        leaf(&d, "Min", "10.0");
        leaf(&d, "Max", "30.0");
        leaf(&d, "Hyst", "0.5");
        leaf(&d, "SNMPTrap", "0");
        leaf(&d, "EmailSMS", "0");
        leaf(&d, "Color", "1");
        leaf(&d, "State", "1");
        leaf(&d, "Calib", "0.0");
        leaf(&d, "Idx", num(i));
        d += "</Entry>\n";
    }
    d += "</SenSet>\n<Time>\n";
    leaf(&d, "Date", "01.06.2024");
    leaf(&d, "Time", "12:00:00");
    d += "</Time>\n</val:Root>\n";
    return d;
}

std::string setup_xml(const DeviceConfig &c) {
    if (!c.setup_xml.empty()) return c.setup_xml;
    std::string d = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                    "<set:Root xmlns:set=\"urn:vx:setup\">\n";
    agent(&d, c);
    d += "<Status>\n";
    leaf(&d, "NtpState", "0");
    d += "</Status>\n<TemperRange>\n";
    leaf(&d, "Min", "-20");
    leaf(&d, "Max", "80");
    d += "</TemperRange>\n<BinaryInSet>\n";
    for (int i = 0; i < 2; ++i) {
        d += "<Entry>\n";
        leaf(&d, "ID", num(101 + i));
        leaf(&d, "Name", "Input " + num(i + 1));
        leaf(&d, "NameOpen", "Open");
        leaf(&d, "NameClose", "Closed");
        leaf(&d, "Cnt", "0");
        leaf(&d, "Value", "0");
        leaf(&d, "AlarmState", "0");
        leaf(&d, "Alarm", "1");
        leaf(&d, "Color", "1");
        leaf(&d, "State", "1");
        leaf(&d, "Mask1", "0");
        leaf(&d, "Mask2", "0");
        dest(&d);
        leaf(&d, "SNMPTrap", "0");
        leaf(&d, "EmailSMS", "0");
        leaf(&d, "Idx", num(i));
        d += "</Entry>\n";
    }
    leaf(&d, "AlarmAction", "0");
    d += "</BinaryInSet>\n<BinaryOutSet>\n<Entry>\n";
    leaf(&d, "ID", "201");
    leaf(&d, "Name", "Output 1");
    leaf(&d, "NameOpen", "Off");
    leaf(&d, "NameClose", "On");
    leaf(&d, "Value", "0");
    leaf(&d, "Type", "0");
    leaf(&d, "Mode", "0");
    leaf(&d, "CondInputID", "0");
    leaf(&d, "Trigger", "0");
    leaf(&d, "Idx", "0");
    d += "</Entry>\n</BinaryOutSet>\n<SenSet>\n";
    for (int i = 0; i < 2; ++i) {
        d += "<Entry>\n";
        leaf(&d, "Name", kSensorNames[i]);
        leaf(&d, "ID", num(1001 + i));
        leaf(&d, "Units", kSensorUnits[i]);
        leaf(&d, "Min", "10.0");
        leaf(&d, "Max", "30.0");
        leaf(&d, "Hyst", "0.5");
        leaf(&d, "E", "1");
        leaf(&d, "Value", kSensorValues[i]);
        leaf(&d, "SNMPTrap", "0");
        leaf(&d, "EmailSMS", "0");
        leaf(&d, "Color", "1");
        leaf(&d, "State", "1");
        leaf(&d, "Calib", "0.0");
        dest(&d);
        leaf(&d, "Idx", num(i));
        d += "</Entry>\n";
    }
    d += "</SenSet>\n<SnmpTraps>\n";
    for (int i = 0; i < 2; ++i) {
        d += "<Entry>\n";
        leaf(&d, "Community", "public");
        leaf(&d, "IPaddr", i == 0 ? "10.200.0.1" : "0.0.0.0");
        leaf(&d, "Port", "162");
        leaf(&d, "E", i == 0 ? "1" : "0");
        leaf(&d, "Idx", num(i + 1));
        d += "</Entry>\n";
    }
    d += "</SnmpTraps>\n<Global>\n";
    leaf(&d, "Units", "0");
    leaf(&d, "Logo", "");
    leaf(&d, "VXSec", "0");
    leaf(&d, "AlarmDelay", "0");
    d += "</Global>\n<Network>\n";
    leaf(&d, "Name", c.name);
    leaf(&d, "IPAddr", c.ip);
    leaf(&d, "Submask", c.mask);
    leaf(&d, "Gateway", c.gateway);
    leaf(&d, "HTTPport", num(c.http_port));
    leaf(&d, "TelnetPort", "23");
    leaf(&d, "SNMPPort", "161");
    leaf(&d, "DNSPrimary", "10.200.0.254");
    leaf(&d, "DNSSecondary", "0.0.0.0");
    leaf(&d, "DHCP", (c.options & kOptDhcp) ? "1" : "0");
    d += "</Network>\n<Time>\n";
    leaf(&d, "SNTPServer", "10.200.0.254");
    leaf(&d, "TimeShift", "0");
    leaf(&d, "Date", "01.06.2024");
    leaf(&d, "Time", "12:00:00");
    leaf(&d, "Port", "123");
    leaf(&d, "Period", "60");
    d += "</Time>\n<HTTPIPFilter>\n";
    leaf(&d, "IPAddr", c.filter_ip);
    leaf(&d, "Mask", c.filter_mask);
    d += "</HTTPIPFilter>\n<SNMPIPFilter>\n";
    leaf(&d, "IPAddr", "0.0.0.0");
    leaf(&d, "Mask", "0.0.0.0");
    d += "</SNMPIPFilter>\n<SnmpAccess>\n<Entry>\n";
    leaf(&d, "Community", "public");
    leaf(&d, "R", "1");
    leaf(&d, "W", "0");
    leaf(&d, "E", "1");
    leaf(&d, "Idx", "1");
    d += "</Entry>\n</SnmpAccess>\n<MIBIISysGroup>\n";
    leaf(&d, "SysContact", "Operations desk");
    leaf(&d, "SysName", c.name);
    leaf(&d, "SysLocation", "Test network");
    d += "</MIBIISysGroup>\n</set:Root>\n";
    return d;
}

bool posted_name(const std::string &body, std::string *name) {
    size_t net = body.find("<Network>");
    if (net == std::string::npos) return false;
    size_t net_end = body.find("</Network>", net);
    size_t open = body.find("<Name>", net);
    if (open == std::string::npos || (net_end != std::string::npos && open > net_end)) return false;
    open += 6;
    size_t close = body.find("</Name>", open);
    if (close == std::string::npos) return false;
    *name = unescape(body.substr(open, close - open));
    return true;
}

} // namespace docs
} // namespace vxsim

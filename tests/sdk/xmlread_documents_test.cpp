// Readers over realistic documents of both families, parsed by the XML
// library itself, checked field by field against tables.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/xmlread_docs.h"
#include "vxxml.h"
#include "xmlread_readers.h"

namespace {

using vxlapi::TSetupXml;
using vxlapi::TSetupXmlBuffer;
using vxlapi::TValuesXml;
using vxlapi::TValuesXmlBuffer;
using vxlapi::TXmlGlobal;

typedef std::map<std::string, std::string> Fields;

// Every field of the record as text, named as in the record.
Fields Flatten(const TXmlGlobal &g) {
    Fields f;
    f["Name"] = g.Name;
    f["Title"] = g.Title;
    f["Family"] = std::to_string(g.Family);
    f["MAC"] = g.MAC;
    f["IP"] = g.IP;
    f["DnsPrimary"] = g.DnsPrimary;
    f["DnsSecondary"] = g.DnsSecondary;
    f["HttpPort"] = std::to_string(g.HttpPort);
    f["TelnetPort"] = std::to_string(g.TelnetPort);
    f["SnmpPort"] = std::to_string(g.SnmpPort);
    f["Type"] = std::to_string(g.Type);
    f["Firmware"] = g.Firmware;
    f["XmlVersion"] = g.XmlVersion;
    f["SensorCount"] = std::to_string(g.SensorCount);
    f["InputCount"] = std::to_string(g.InputCount);
    f["OutputCount"] = std::to_string(g.OutputCount);
    f["Units"] = std::to_string(g.Units);
    f["AlarmAction"] = std::to_string(g.AlarmAction);
    f["TrapDestCount"] = std::to_string(g.TrapDestCount);
    for (int i = 0; i < 2; ++i) {
        std::string p = "TrapAccess[" + std::to_string(i) + "].";
        f[p + "Community"] = g.TrapAccess[i].Community;
        f[p + "Read"] = std::to_string(g.TrapAccess[i].Read);
        f[p + "Write"] = std::to_string(g.TrapAccess[i].Write);
        f[p + "Enabled"] = std::to_string(g.TrapAccess[i].Enabled);
    }
    for (int i = 0; i < 4; ++i) {
        std::string p = "TrapDest[" + std::to_string(i) + "].";
        f[p + "Community"] = g.TrapDest[i].Community;
        f[p + "Address"] = g.TrapDest[i].Address;
        f[p + "Port"] = std::to_string(g.TrapDest[i].Port);
        f[p + "Enabled"] = std::to_string(g.TrapDest[i].Enabled);
    }
    f["HttpFilter.Address"] = g.HttpFilter.Address;
    f["HttpFilter.Mask"] = g.HttpFilter.Mask;
    f["SnmpFilter.Address"] = g.SnmpFilter.Address;
    f["SnmpFilter.Mask"] = g.SnmpFilter.Mask;
    f["SntpServer"] = g.SntpServer;
    return f;
}

enum Kind { Values, Setup };

struct DocumentCase {
    const char *label;
    Kind kind;
    std::string (*xml)();
    Fields want; // fields not listed must hold what a fresh record holds
};

void PrintTo(const DocumentCase &c, std::ostream *os) {
    *os << c.label;
}

// The reader's connection: host and port of the (imagined) device.
const char ReaderHost[] = "10.200.1.7";
const int ReaderPort = 8080;

const DocumentCase Cases[] = {
    {"velmora_values",
     Values,
     sdktest::VelmoraValuesXml,
     {{"Name", "Server room & UPS"},
      {"Title", "Velmora Sensor Hub 3"},
      {"Family", "0"},
      {"MAC", "00:0A:59:01:02:03"},
      {"IP", "10.200.1.7"},
      {"HttpPort", "8080"},
      {"Type", "3"},
      {"Firmware", "4.2.1"},
      {"XmlVersion", "2.0"},
      {"SensorCount", "3"},
      {"InputCount", "2"},
      {"OutputCount", "1"},
      {"AlarmAction", "2"}}},
    {"korvane_values",
     Values,
     sdktest::KorvaneValuesXml,
     {{"Name", "Boiler I/O"},
      {"Title", "Korvane IO 15"},
      {"Family", "1"},
      {"MAC", "00:0A:59:AA:BB:CC"},
      {"IP", "10.200.1.7"},
      {"HttpPort", "8080"},
      {"Type", "15"},
      {"Firmware", "1.07"},
      {"XmlVersion", "1.1"},
      {"SensorCount", "1"},
      {"InputCount", "4"},
      {"OutputCount", "2"},
      {"AlarmAction", "4"}}},
    {"velmora_setup",
     Setup,
     sdktest::VelmoraSetupXml,
     {{"Name", "Server room & UPS"},
      {"Title", "Velmora Sensor Hub 3"},
      {"Family", "0"},
      {"MAC", "00:0A:59:01:02:03"},
      {"IP", "10.200.1.7"},
      {"DnsPrimary", "10.200.0.53"},
      {"DnsSecondary", "10.200.0.54"},
      {"HttpPort", "8080"},
      {"TelnetPort", "23"},
      {"SnmpPort", "161"},
      {"Type", "3"},
      {"Firmware", "4.2.1"},
      {"XmlVersion", "2.0"},
      {"SensorCount", "3"},
      {"InputCount", "2"},
      {"OutputCount", "1"},
      {"Units", "10"},
      {"AlarmAction", "3"},
      {"TrapDestCount", "3"},
      {"TrapAccess[0].Community", "public"},
      {"TrapAccess[0].Read", "1"},
      {"TrapAccess[0].Enabled", "1"},
      {"TrapAccess[1].Community", "private"},
      {"TrapAccess[1].Read", "1"},
      {"TrapAccess[1].Write", "1"},
      {"TrapDest[0].Community", "public"},
      {"TrapDest[0].Address", "10.0.0.5"},
      {"TrapDest[0].Port", "162"},
      {"TrapDest[0].Enabled", "1"},
      {"TrapDest[1].Community", "alarms"},
      {"TrapDest[1].Address", "10.0.0.6"},
      {"TrapDest[1].Port", "1162"},
      {"TrapDest[2].Community", "spare"},
      {"TrapDest[2].Address", "0.0.0.0"},
      {"TrapDest[2].Port", "162"},
      {"HttpFilter.Address", "10.200.0.0"},
      {"HttpFilter.Mask", "255.255.0.0"},
      {"SnmpFilter.Address", "10.0.0.0"},
      {"SnmpFilter.Mask", "255.0.0.0"},
      {"SntpServer", "pool.ntp.example"}}},
    {"korvane_setup",
     Setup,
     sdktest::KorvaneSetupXml,
     {{"Name", "Boiler I/O"},
      {"Title", "Korvane IO 15"},
      {"Family", "1"},
      {"MAC", "00:0A:59:AA:BB:CC"},
      {"IP", "10.200.1.20"},
      {"HttpPort", "80"},  // "80a"
      {"TelnetPort", "0"}, // empty text
      {"SnmpPort", "161"}, // " 161"
      {"Type", "15"},
      {"Firmware", "1.07"},
      {"XmlVersion", "1.1"},
      {"SensorCount", "1"},
      {"InputCount", "4"},
      {"OutputCount", "2"},
      {"Units", "8"},       // "F"
      {"AlarmAction", "4"}, // second family, whatever the text
      // Five destinations in the document: the list and the record hold four.
      {"TrapDestCount", "4"},
      // "01" and " 1" are no flags.
      {"TrapAccess[0].Community", "public"},
      {"TrapAccess[0].Enabled", "1"},
      {"TrapDest[0].Community", "c1"},
      {"TrapDest[0].Address", "192.0.2.1"},
      {"TrapDest[0].Port", "161"},
      {"TrapDest[0].Enabled", "1"},
      {"TrapDest[1].Community", "c2"},
      {"TrapDest[1].Address", "192.0.2.2"},
      {"TrapDest[1].Port", "162"},
      {"TrapDest[2].Community", "c3"},
      {"TrapDest[2].Address", "192.0.2.3"},
      {"TrapDest[2].Port", "163"},
      {"TrapDest[2].Enabled", "1"},
      {"TrapDest[3].Community", "c4"},
      {"TrapDest[3].Address", "192.0.2.4"},
      {"TrapDest[3].Port", "164"}}},
};

// What the reader leaves at the values of a fresh record, by document kind.
Fields Expected(const DocumentCase &c) {
    TXmlGlobal fresh;
    Fields f = Flatten(fresh);
    if (c.kind == Setup) {
        // Numbers the setup reader always sets: absent texts give 0.
        f["HttpPort"] = f["TelnetPort"] = f["SnmpPort"] = f["TrapDestCount"] = "0";
    } else {
        f["Units"] = "8";
    }
    for (const auto &kv : c.want) f[kv.first] = kv.second;
    return f;
}

// One library connection that parses the given texts; it never connects.
class ParsedDocumentTest : public ::testing::TestWithParam<DocumentCase> {
protected:
    void SetUp() override {
        ASSERT_EQ(0, vxxml_init());
        id = vxxml_open("127.0.0.1", 80, nullptr, nullptr);
        ASSERT_GT(id, 0);
        ASSERT_EQ(0, vxxml_wait_finish(id, VXXML_FINISH_OPEN, 5));
    }
    void TearDown() override {
        if (id > 0) {
            EXPECT_EQ(0, vxxml_close(id));
        }
        EXPECT_EQ(0, vxxml_uninit());
    }
    int id = -1;
};

TEST_P(ParsedDocumentTest, RecordHoldsTheDocumentsFields) {
    const DocumentCase &c = GetParam();
    std::string xml = c.xml();
    TXmlGlobal g;
    if (c.kind == Values) {
        ASSERT_EQ(0, vxxml_load_values(id, xml.c_str(), (int)xml.size()));
        ASSERT_EQ(0, vxxml_wait_finish(id, VXXML_FINISH_LOAD_VALUES, 5));
        vxxml_values_t *v = nullptr;
        vxxml_values_count_t *n = nullptr;
        ASSERT_EQ(0, vxxml_get_values_cache(id, &v, &n));
        TValuesXml<TValuesXmlBuffer>(v, n, ReaderHost, ReaderPort).GetDeviceInfo(g);
    } else {
        ASSERT_EQ(0, vxxml_load_setup(id, xml.c_str(), (int)xml.size()));
        ASSERT_EQ(0, vxxml_wait_finish(id, VXXML_FINISH_LOAD_SETUP, 5));
        vxxml_setup_t *s = nullptr;
        vxxml_setup_count_t *n = nullptr;
        ASSERT_EQ(0, vxxml_get_setup_cache(id, &s, &n));
        TSetupXml<TSetupXmlBuffer>(s, n, "10.9.9.9", 81).GetDeviceInfo(g);
    }
    Fields got = Flatten(g), want = Expected(c);
    for (const auto &kv : want) EXPECT_EQ(kv.second, got[kv.first]) << "field " << kv.first;
}

INSTANTIATE_TEST_SUITE_P(BothFamilies, ParsedDocumentTest, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<DocumentCase> &i) {
                             return std::string(i.param.label);
                         });

} // namespace

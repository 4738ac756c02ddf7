// Readers over documents that the XML library itself has parsed.
#include <gtest/gtest.h>

#include <string>

#include "support/xmlread_docs.h"
#include "vxxml.h"
#include "xmlread_readers.h"

namespace {

using vxlapi::TSetupXml;
using vxlapi::TSetupXmlBuffer;
using vxlapi::TValuesXml;
using vxlapi::TValuesXmlBuffer;
using vxlapi::TXmlGlobal;

// One library connection that parses given texts; it never connects.
class ParsedDocumentTest : public ::testing::Test {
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

    TXmlGlobal ReadValues(const std::string &xml) {
        TXmlGlobal g;
        EXPECT_EQ(0, vxxml_load_values(id, xml.c_str(), (int)xml.size()));
        EXPECT_EQ(0, vxxml_wait_finish(id, VXXML_FINISH_LOAD_VALUES, 5));
        vxxml_values_t *v = nullptr;
        vxxml_values_count_t *c = nullptr;
        EXPECT_EQ(0, vxxml_get_values_cache(id, &v, &c));
        if (v != nullptr) TValuesXml<TValuesXmlBuffer>(v, c, "10.200.1.7", 80).GetDeviceInfo(g);
        return g;
    }

    TXmlGlobal ReadSetup(const std::string &xml) {
        TXmlGlobal g;
        EXPECT_EQ(0, vxxml_load_setup(id, xml.c_str(), (int)xml.size()));
        EXPECT_EQ(0, vxxml_wait_finish(id, VXXML_FINISH_LOAD_SETUP, 5));
        vxxml_setup_t *s = nullptr;
        vxxml_setup_count_t *c = nullptr;
        EXPECT_EQ(0, vxxml_get_setup_cache(id, &s, &c));
        if (s != nullptr) TSetupXml<TSetupXmlBuffer>(s, c, "10.9.9.9", 81).GetDeviceInfo(g);
        return g;
    }

    int id = -1;
};

TEST_F(ParsedDocumentTest, ValuesOfBothFamilies) {
    TXmlGlobal v = ReadValues(ioxmltest::VelmoraValuesXml());
    EXPECT_EQ("Server room & UPS", v.Name);
    EXPECT_EQ("Velmora Sensor Hub 3", v.Title);
    EXPECT_EQ(0, v.Family);
    EXPECT_EQ(3, v.Type);
    EXPECT_EQ("00:0A:59:01:02:03", v.MAC);
    EXPECT_EQ("10.200.1.7", v.IP);
    EXPECT_EQ(80, v.HttpPort);
    EXPECT_EQ("4.2.1", v.Firmware);
    EXPECT_EQ("2.0", v.XmlVersion);
    EXPECT_EQ(2, v.InputCount);
    EXPECT_EQ(1, v.OutputCount);
    EXPECT_EQ(3, v.SensorCount);
    EXPECT_EQ(2, v.AlarmAction);
    EXPECT_EQ(8, v.Units);
    EXPECT_EQ(-1, v.TelnetPort);
    EXPECT_EQ(-1, v.TrapDestCount);

    TXmlGlobal k = ReadValues(ioxmltest::KorvaneValuesXml());
    EXPECT_EQ("Boiler I/O", k.Name);
    EXPECT_EQ("Korvane IO 15", k.Title);
    EXPECT_EQ(1, k.Family);
    EXPECT_EQ(15, k.Type);
    EXPECT_EQ("1.07", k.Firmware);
    EXPECT_EQ(4, k.InputCount);
    EXPECT_EQ(2, k.OutputCount);
    EXPECT_EQ(1, k.SensorCount);
    EXPECT_EQ(4, k.AlarmAction);
}

TEST_F(ParsedDocumentTest, SetupOfFirstFamily) {
    TXmlGlobal g = ReadSetup(ioxmltest::VelmoraSetupXml());
    EXPECT_EQ("Server room & UPS", g.Name);
    EXPECT_EQ("Velmora Sensor Hub 3", g.Title);
    EXPECT_EQ(0, g.Family);
    EXPECT_EQ(3, g.Type);
    EXPECT_EQ("00:0A:59:01:02:03", g.MAC);
    EXPECT_EQ("10.200.1.7", g.IP);
    EXPECT_EQ("10.200.0.53", g.DnsPrimary);
    EXPECT_EQ("10.200.0.54", g.DnsSecondary);
    EXPECT_EQ(8080, g.HttpPort);
    EXPECT_EQ(23, g.TelnetPort);
    EXPECT_EQ(161, g.SnmpPort);
    EXPECT_EQ("4.2.1", g.Firmware);
    EXPECT_EQ("2.0", g.XmlVersion);
    EXPECT_EQ(3, g.SensorCount);
    EXPECT_EQ(2, g.InputCount);
    EXPECT_EQ(1, g.OutputCount);
    EXPECT_EQ(10, g.Units);
    EXPECT_EQ(3, g.AlarmAction);
    EXPECT_EQ("10.200.0.0", g.HttpFilter.Address);
    EXPECT_EQ("255.255.0.0", g.HttpFilter.Mask);
    EXPECT_EQ("10.0.0.0", g.SnmpFilter.Address);
    EXPECT_EQ("255.0.0.0", g.SnmpFilter.Mask);
    EXPECT_EQ("pool.ntp.example", g.SntpServer);

    struct {
        const char *community, *address;
        int port, enabled;
    } traps[] = {{"public", "10.0.0.5", 162, 1}, {"alarms", "10.0.0.6", 1162, 0},
                 {"spare", "0.0.0.0", 162, 0}, {"", "", 0, 0}};
    EXPECT_EQ(3, g.TrapDestCount);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(traps[i].community, g.TrapDest[i].Community) << i;
        EXPECT_EQ(traps[i].address, g.TrapDest[i].Address) << i;
        EXPECT_EQ(traps[i].port, g.TrapDest[i].Port) << i;
        EXPECT_EQ(traps[i].enabled, g.TrapDest[i].Enabled) << i;
    }
    EXPECT_EQ("public", g.TrapAccess[0].Community);
    EXPECT_EQ(1, g.TrapAccess[0].Read);
    EXPECT_EQ(0, g.TrapAccess[0].Write);
    EXPECT_EQ(1, g.TrapAccess[0].Enabled);
    EXPECT_EQ("private", g.TrapAccess[1].Community);
    EXPECT_EQ(1, g.TrapAccess[1].Read);
    EXPECT_EQ(1, g.TrapAccess[1].Write);
    EXPECT_EQ(0, g.TrapAccess[1].Enabled);
}

TEST_F(ParsedDocumentTest, SetupOfSecondFamily) {
    TXmlGlobal g = ReadSetup(ioxmltest::KorvaneSetupXml());
    EXPECT_EQ("Boiler I/O", g.Name);
    EXPECT_EQ(1, g.Family);
    EXPECT_EQ(15, g.Type);
    EXPECT_EQ("10.200.1.20", g.IP);
    EXPECT_EQ(80, g.HttpPort);   // "80a"
    EXPECT_EQ(0, g.TelnetPort);  // empty text
    EXPECT_EQ(161, g.SnmpPort);  // " 161"
    EXPECT_EQ("", g.DnsPrimary); // not in the document
    EXPECT_EQ(8, g.Units);       // "F"
    EXPECT_EQ(4, g.AlarmAction); // second family, whatever the text
    EXPECT_EQ(4, g.InputCount);
    EXPECT_EQ(2, g.OutputCount);
    EXPECT_EQ(1, g.SensorCount);
    // Five destinations in the document; the list and the record hold four.
    EXPECT_EQ(4, g.TrapDestCount);
    for (int i = 0; i < 4; ++i) {
        std::string n = std::to_string(i + 1);
        EXPECT_EQ("c" + n, g.TrapDest[i].Community);
        EXPECT_EQ("192.0.2." + n, g.TrapDest[i].Address);
        EXPECT_EQ(160 + i + 1, g.TrapDest[i].Port);
        EXPECT_EQ(i % 2 ? 0 : 1, g.TrapDest[i].Enabled);
    }
    // "01" and " 1" are no flags.
    EXPECT_EQ(0, g.TrapAccess[0].Read);
    EXPECT_EQ(0, g.TrapAccess[0].Write);
    EXPECT_EQ(1, g.TrapAccess[0].Enabled);
    EXPECT_EQ("", g.TrapAccess[1].Community);
}

} // namespace

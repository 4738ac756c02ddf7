// Readers over hand-filled document structures.
#include <gtest/gtest.h>

#include <string.h>

#include <memory>
#include <string>

#include "xmlread_readers.h"

namespace {

using vxlapi::TSetupXml;
using vxlapi::TSetupXmlBuffer;
using vxlapi::TValuesXml;
using vxlapi::TValuesXmlBuffer;
using vxlapi::TXmlGlobal;

// The length check keeps room for a terminator, and the zeroing clears what an earlier Put left,
// so a short text cannot end in the tail of a longer one. A failed ASSERT leaves this helper
// alone: the field stays as it was and the calling test runs on.
template <size_t N> void Put(char (&field)[N], const char *text) {
    ASSERT_LT(strlen(text), N);
    memset(field, 0, N);
    memcpy(field, text, strlen(text));
}

// The structures are large: keep them on the heap, zeroed as a parse leaves them.
struct ValuesDoc {
    std::unique_ptr<vxxml_values_t> data{new vxxml_values_t()};
    std::unique_ptr<vxxml_values_count_t> counts{new vxxml_values_count_t()};
};
struct SetupDoc {
    std::unique_ptr<vxxml_setup_t> data{new vxxml_setup_t()};
    std::unique_ptr<vxxml_setup_count_t> counts{new vxxml_setup_count_t()};
};

struct FamilyCase {
    const char *model;
    uint8_t family;
    int32_t type;
};

class ReaderFamilyTest : public ::testing::TestWithParam<FamilyCase> {};

// The text is read as a number and the family looked up from that number. The values reader is
// asked through GetFamily and through GetDeviceInfo, and both must agree; the setup reader must
// give the same family.
TEST_P(ReaderFamilyTest, ModelTextGivesFamilyAndType) {
    ValuesDoc v;
    Put(v.data->Root_Agent_Model, GetParam().model);
    TValuesXml<TValuesXmlBuffer> reader(v.data.get(), v.counts.get(), "10.0.0.1", 80);
    EXPECT_EQ(GetParam().family, reader.GetFamily());
    TXmlGlobal g;
    reader.GetDeviceInfo(g);
    EXPECT_EQ(GetParam().family, g.Family);
    EXPECT_EQ(GetParam().type, g.Type);

    SetupDoc s;
    Put(s.data->Root_Agent_Model, GetParam().model);
    TSetupXml<TSetupXmlBuffer> setup(s.data.get(), s.counts.get(), "10.0.0.1", 80);
    EXPECT_EQ(GetParam().family, setup.GetFamily());
}

// The odd texts pin the number reading: "010" is decimal 10 and so family 0, where an octal 8
// would give 2; " 15x" skips the blank and stops at the x, giving 15 and family 1; "x3" has no
// leading digit, so it counts as 0 and falls into family 2 like other numbers outside the table.
INSTANTIATE_TEST_SUITE_P(Models, ReaderFamilyTest,
                         ::testing::Values(FamilyCase{"33", 3, 33}, FamilyCase{"2", 1, 2},
                                           FamilyCase{"40", 1, 40}, FamilyCase{"41", 2, 41},
                                           FamilyCase{"5", 2, 5}, FamilyCase{"-3", 2, -3},
                                           FamilyCase{"010", 0, 10}, FamilyCase{"", 2, 0},
                                           FamilyCase{" 15x", 1, 15}, FamilyCase{"+36", 0, 36},
                                           FamilyCase{"x3", 2, 0},
                                           FamilyCase{"999999", 2, 999999}));

// Spells the table out a second time, so a changed entry in XmlFamilyOfModel has to be changed
// here too. Numbers in neither list give 2, negative ones included, and 33 alone gives 3.
TEST(ReaderFamily, WholeTable) {
    const int first[] = {3, 4, 6, 10, 11, 12, 13, 14, 21, 22, 23, 24, 25, 26, 34, 36};
    const int second[] = {2, 15, 16, 17, 40};
    for (int m = -2; m <= 64; ++m) {
        uint8_t want = 2;
        for (int f : first) want = m == f ? 0 : want;
        for (int f : second) want = m == f ? 1 : want;
        if (m == 33) want = 3;
        EXPECT_EQ(want, vxlapi::XmlFamilyOfModel(m)) << "model " << m;
    }
}

class ValuesReaderTest : public ::testing::Test {
protected:
    // Model 4 belongs to family 0, which lets the alarm action text through as its number. The
    // three counts differ from each other, so a mix-up of sensors, inputs and outputs shows.
    void SetUp() override {
        Put(v.data->Root_Agent_DeviceName, "Lab & Co");
        Put(v.data->Root_Agent_Title, "Velmora Hub");
        Put(v.data->Root_Agent_Model, "4");
        Put(v.data->Root_Agent_MAC, "00:0A:59:00:00:01");
        Put(v.data->Root_Agent_Version, "3.1.4");
        Put(v.data->Root_Agent_XmlVer, "2.0");
        Put(v.data->Root_BinaryInSet_AlarmAction, "1");
        v.counts->BinaryInSet = 5;
        v.counts->BinaryOutSet = 2;
        v.counts->SenSet = 7;
    }
    ValuesDoc v;
};

TEST_F(ValuesReaderTest, FillsTheSharedFieldsAndTheConnection) {
    // Start from a record whose every field is set, to see what is kept.
    TXmlGlobal g;
    g.DnsPrimary = "1.1.1.1";
    g.DnsSecondary = "2.2.2.2";
    g.TelnetPort = 23;
    g.SnmpPort = 161;
    g.TrapDestCount = 3;
    g.Units = 0;
    g.TrapDest[0].Community = "keep";
    g.TrapAccess[1].Community = "keep too";
    g.HttpFilter.Address = "10.0.0.0";
    g.SnmpFilter.Mask = "255.0.0.0";
    g.SntpServer = "ntp";

    // The document holds neither address nor port in this test, so both come from these
    // constructor arguments.
    TValuesXml<TValuesXmlBuffer> reader(v.data.get(), v.counts.get(), "10.200.1.9", 8081);
    reader.GetDeviceInfo(g);
    EXPECT_EQ("Lab & Co", g.Name);
    EXPECT_EQ("Velmora Hub", g.Title);
    EXPECT_EQ(0, g.Family);
    EXPECT_EQ("00:0A:59:00:00:01", g.MAC);
    EXPECT_EQ("10.200.1.9", g.IP);
    // The record held other values, so the reader has to clear these: empty text here, and -1 for
    // the ports and the trap count, the same marks a fresh record carries.
    EXPECT_EQ("", g.DnsPrimary);
    EXPECT_EQ("", g.DnsSecondary);
    EXPECT_EQ(8081, g.HttpPort);
    EXPECT_EQ(-1, g.TelnetPort);
    EXPECT_EQ(-1, g.SnmpPort);
    EXPECT_EQ(4, g.Type);
    EXPECT_EQ("3.1.4", g.Firmware);
    EXPECT_EQ("2.0", g.XmlVersion);
    EXPECT_EQ(7, g.SensorCount);
    EXPECT_EQ(5, g.InputCount);
    EXPECT_EQ(2, g.OutputCount);
    EXPECT_EQ(8, g.Units);
    EXPECT_EQ(1, g.AlarmAction);
    EXPECT_EQ(-1, g.TrapDestCount);
    // What a values document does not hold stays as it was.
    EXPECT_EQ("keep", g.TrapDest[0].Community);
    EXPECT_EQ("keep too", g.TrapAccess[1].Community);
    EXPECT_EQ("10.0.0.0", g.HttpFilter.Address);
    EXPECT_EQ("255.0.0.0", g.SnmpFilter.Mask);
    EXPECT_EQ("ntp", g.SntpServer);
}

TEST_F(ValuesReaderTest, AlarmActionOfSecondFamilyIsAlwaysOther) {
    // SetUp left the alarm action text at "1", but model 16 is family 1 and the family decides:
    // the result is 4, not 1.
    Put(v.data->Root_Agent_Model, "16");
    TXmlGlobal g;
    TValuesXml<TValuesXmlBuffer>(v.data.get(), v.counts.get(), "", 80).GetDeviceInfo(g);
    EXPECT_EQ(1, g.Family);
    EXPECT_EQ(4, g.AlarmAction);
}

TEST_F(ValuesReaderTest, HostIsCutToItsField) {
    TValuesXml<TValuesXmlBuffer> reader(v.data.get(), v.counts.get(), "255.255.255.255-and-more",
                                        80);
    EXPECT_EQ('\0', reader.Host[15]);
    TXmlGlobal g;
    reader.GetDeviceInfo(g);
    EXPECT_EQ("255.255.255.255", g.IP);
}

TEST_F(ValuesReaderTest, UnterminatedFieldIsReadOnlyToItsEnd) {
    // Neither field has a terminator now, so the reader has to stop at the field's size. Reading
    // on would add the bytes that follow in the structure to the text or the number.
    memset(v.data->Root_Agent_MAC, 'A', sizeof v.data->Root_Agent_MAC);
    memset(v.data->Root_Agent_Model, '7', sizeof v.data->Root_Agent_Model);
    TXmlGlobal g;
    TValuesXml<TValuesXmlBuffer>(v.data.get(), v.counts.get(), "", 80).GetDeviceInfo(g);
    EXPECT_EQ(std::string(sizeof v.data->Root_Agent_MAC, 'A'), g.MAC);
    EXPECT_EQ(77777777, g.Type);
}

// Null pointers act like an empty document. The missing model reads as 0, hence family 2. The port
// is 0 and not the constructor's 80, because a setup reader takes it from the document; the trap
// count is 0 rather than -1, as this kind of document does have a trap list.
TEST(ReaderWithoutDocument, GivesEmptyTextsAndZeros) {
    TXmlGlobal g;
    g.Name = "old";
    TSetupXml<TSetupXmlBuffer> reader(nullptr, nullptr, "10.0.0.2", 80);
    reader.GetDeviceInfo(g);
    EXPECT_EQ("", g.Name);
    EXPECT_EQ(2, g.Family);
    EXPECT_EQ(0, g.HttpPort);
    EXPECT_EQ(0, g.TrapDestCount);
    EXPECT_EQ(8, g.Units);
    TValuesXml<TValuesXmlBuffer> values(nullptr, nullptr, "10.0.0.2", 80);
    values.GetDeviceInfo(g);
    EXPECT_EQ("10.0.0.2", g.IP);
    EXPECT_EQ(0, g.SensorCount);
}

class SetupReaderTest : public ::testing::Test {
protected:
    // Starts from a fresh record each time, so a second Read in one test sees nothing of the
    // first. The address and port passed here differ from the documents' texts, which shows which
    // source wins.
    TXmlGlobal Read() {
        TXmlGlobal g;
        TSetupXml<TSetupXmlBuffer>(s.data.get(), s.counts.get(), "10.9.9.9", 81).GetDeviceInfo(g);
        return g;
    }
    SetupDoc s;
};

TEST_F(SetupReaderTest, TakesAddressAndPortsFromTheDocument) {
    Put(s.data->Root_Network_IPAddr, "10.200.1.7");
    Put(s.data->Root_Network_HTTPport, "8080");
    Put(s.data->Root_Network_TelnetPort, "23");
    Put(s.data->Root_Network_SNMPPort, "161");
    TXmlGlobal g = Read();
    EXPECT_EQ("10.200.1.7", g.IP);
    EXPECT_EQ(8080, g.HttpPort);
    EXPECT_EQ(23, g.TelnetPort);
    EXPECT_EQ(161, g.SnmpPort);
}

struct NumberCase {
    const char *text;
    int32_t value;
};

// WithParamInterface adds the parameter alone. TestWithParam would bring a second testing::Test
// base next to the one from SetupReaderTest.
class SetupNumberTest : public SetupReaderTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(SetupNumberTest, PortTextAsDecimalNumber) {
    Put(s.data->Root_Network_HTTPport, GetParam().text);
    EXPECT_EQ(GetParam().value, Read().HttpPort) << "text \"" << GetParam().text << "\"";
}

// Blanks and one sign are skipped, then digits are read up to the first other character: "80a"
// gives 80 and "0x1F" stops at the x with 0. No digits gives 0, and 999999 is not cut to the range
// of a port.
INSTANTIATE_TEST_SUITE_P(Texts, SetupNumberTest,
                         ::testing::Values(NumberCase{"80a", 80}, NumberCase{"", 0},
                                           NumberCase{" 8080", 8080}, NumberCase{"\t-12", -12},
                                           NumberCase{"+7", 7}, NumberCase{"a80", 0},
                                           NumberCase{"-", 0}, NumberCase{"0x1F", 0},
                                           NumberCase{"007", 7}, NumberCase{"999999", 999999}));

struct FlagCase {
    const char *text;
    int32_t flag;
};

class SetupFlagTest : public SetupReaderTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(SetupFlagTest, OnlyTheExactTextOneSetsAFlag) {
    // Entry 0 has to be counted: with a trap count of 0 it would not be copied, and the flag would
    // read 0 for "1" as well.
    s.counts->SnmpTraps = 1;
    s.counts->SnmpAccess = 1;
    Put(s.data->Root_SnmpTraps_Entry_E[0], GetParam().text);
    Put(s.data->Root_SnmpAccess_Entry_R[0], GetParam().text);
    Put(s.data->Root_SnmpAccess_Entry_W[0], GetParam().text);
    Put(s.data->Root_SnmpAccess_Entry_E[0], GetParam().text);
    TXmlGlobal g = Read();
    EXPECT_EQ(GetParam().flag, g.TrapDest[0].Enabled);
    EXPECT_EQ(GetParam().flag, g.TrapAccess[0].Read);
    EXPECT_EQ(GetParam().flag, g.TrapAccess[0].Write);
    EXPECT_EQ(GetParam().flag, g.TrapAccess[0].Enabled);
}

// Flags are compared as whole text, unlike the numbers above: "01" and " 1" would read as 1 there
// and are 0 here.
INSTANTIATE_TEST_SUITE_P(Texts, SetupFlagTest,
                         ::testing::Values(FlagCase{"1", 1}, FlagCase{"0", 0}, FlagCase{"", 0},
                                           FlagCase{"01", 0}, FlagCase{" 1", 0}, FlagCase{"1 ", 0},
                                           FlagCase{"yes", 0}, FlagCase{"11", 0}));

TEST_F(SetupReaderTest, NoTrapDestinations) {
    s.counts->SnmpTraps = 0;
    Put(s.data->Root_SnmpTraps_Entry_Community[0], "stale");
    TXmlGlobal g = Read();
    EXPECT_EQ(0, g.TrapDestCount);
    EXPECT_EQ("", g.TrapDest[0].Community);
}

TEST_F(SetupReaderTest, CopiesAtMostTheEntriesTheRecordHolds) {
    // A count beyond the lists' room (a caller's own structure) copies
    // only what fits and still reports the document's count.
    s.counts->SnmpTraps = 6;
    // The record has room for 4 trap destinations and 2 access entries, so 6 and 3 are both too
    // many; the loops below fill and check the entries that fit.
    s.counts->SnmpAccess = 3;
    for (int i = 0; i < 4; ++i) {
        std::string n = std::to_string(i);
        Put(s.data->Root_SnmpTraps_Entry_Community[i], ("c" + n).c_str());
        Put(s.data->Root_SnmpTraps_Entry_IPaddr[i], ("192.0.2." + n).c_str());
        Put(s.data->Root_SnmpTraps_Entry_Port[i], ("16" + n).c_str());
        Put(s.data->Root_SnmpTraps_Entry_E[i], i % 2 ? "0" : "1");
    }
    for (int i = 0; i < 2; ++i)
        Put(s.data->Root_SnmpAccess_Entry_Community[i], ("a" + std::to_string(i)).c_str());
    TXmlGlobal g = Read();
    EXPECT_EQ(6, g.TrapDestCount);
    for (int i = 0; i < 4; ++i) {
        std::string n = std::to_string(i);
        EXPECT_EQ("c" + n, g.TrapDest[i].Community);
        EXPECT_EQ("192.0.2." + n, g.TrapDest[i].Address);
        EXPECT_EQ(160 + i, g.TrapDest[i].Port);
        EXPECT_EQ(i % 2 ? 0 : 1, g.TrapDest[i].Enabled);
    }
    EXPECT_EQ("a0", g.TrapAccess[0].Community);
    EXPECT_EQ("a1", g.TrapAccess[1].Community);
}

TEST_F(SetupReaderTest, PartlyFilledListsLeaveLaterEntriesAlone) {
    s.counts->SnmpTraps = 1;
    Put(s.data->Root_SnmpTraps_Entry_Community[0], "one");
    Put(s.data->Root_SnmpTraps_Entry_Community[1], "not counted");
    // Read does not serve here: the record must hold values of its own before the reader runs, to
    // show that entry 1, present in the document but not counted, leaves them alone.
    TXmlGlobal g;
    g.TrapDest[1].Community = "mine";
    g.TrapDest[1].Port = 99;
    TSetupXml<TSetupXmlBuffer>(s.data.get(), s.counts.get(), "", 80).GetDeviceInfo(g);
    EXPECT_EQ("one", g.TrapDest[0].Community);
    EXPECT_EQ("mine", g.TrapDest[1].Community);
    EXPECT_EQ(99, g.TrapDest[1].Port);
}

TEST_F(SetupReaderTest, UnitsAndAlarmActionFollowTheFamily) {
    Put(s.data->Root_Global_Units, "mA");
    Put(s.data->Root_BinaryInSet_AlarmAction, "3");
    Put(s.data->Root_Agent_Model, "36");
    TXmlGlobal g = Read();
    EXPECT_EQ(5, g.Units);
    EXPECT_EQ(0, g.Family);
    EXPECT_EQ(3, g.AlarmAction);
    // The alarm text is still "3". Model 40 moves the device to family 1, where 4 replaces it,
    // while the unit code 5 for "mA" does not depend on the family.
    Put(s.data->Root_Agent_Model, "40");
    g = Read();
    EXPECT_EQ(1, g.Family);
    EXPECT_EQ(4, g.AlarmAction);
    EXPECT_EQ(5, g.Units);
}

// -1 tells unknown from a real 0, such as a document with no trap destinations. Family 2 and unit
// code 8 are also what a reader gives for an empty document.
TEST(XmlGlobal, FreshRecordSaysNothingIsKnown) {
    TXmlGlobal g;
    EXPECT_TRUE(g.Name.empty() && g.MAC.empty() && g.SntpServer.empty());
    EXPECT_EQ(-1, g.TelnetPort);
    EXPECT_EQ(-1, g.SnmpPort);
    EXPECT_EQ(-1, g.TrapDestCount);
    EXPECT_EQ(8, g.Units);
    EXPECT_EQ(2, g.Family);
    for (const TXmlGlobal::TTrapDest &t : g.TrapDest) {
        EXPECT_TRUE(t.Community.empty() && t.Address.empty());
        EXPECT_EQ(0, t.Port);
        EXPECT_EQ(0, t.Enabled);
    }
}

} // namespace

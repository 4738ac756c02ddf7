// The details page: reset, and the fill from one device-details record.
#include "support/mainf_fixture.h"

namespace {

using mainftest::MainFormTest;

// Checks how FillDetails turns one device record into captions and a family picture, and that
// ClearDetails sets the labels back to "-" and hides both pictures. Each fill here follows a
// reset, so a dash seen after a fill may come from either call, and the two must be kept together.
// Record supplies the common data, which the tests then vary, and Values lists the labels that the
// reset check walks through.
class DetailsTest : public MainFormTest {
protected:
    std::vector<TLabel *> Values() const {
        return {Form->FamilyLabel,    Form->TitleLabel,   Form->NameLabel,    Form->MACLabel,
                Form->IPLabel,        Form->PDNSLabel,    Form->SDNSLabel,    Form->XMLLabel,
                Form->FWLabel,        Form->WEBLabel,     Form->TelnetLabel,  Form->SNMPLabel,
                Form->TrapALabel,     Form->TrapBLabel,   Form->TrapCLabel,   Form->TrapDLabel,
                Form->SensCountLabel, Form->InCountLabel, Form->OutCountLabel};
    }
    static vxlapi::TXmlGlobal Record() {
        vxlapi::TXmlGlobal g;
        g.Family = 0;
        g.Title = "Server room probe";
        g.Name = "Probe 1";
        g.MAC = "02:00:00:00:00:01";
        g.IP = "10.0.0.5";
        g.DnsPrimary = "10.0.0.1";
        g.DnsSecondary = "";
        g.HttpPort = 8080;
        g.TelnetPort = 9999;
        g.SnmpPort = 161;
        g.Firmware = "2.1.5";
        g.XmlVersion = "3.0";
        g.SensorCount = 4;
        g.InputCount = 2;
        g.OutputCount = 0;
        g.TrapDestCount = 2;
        // The last member is the Enabled flag: the first destination is off and the second on, so
        // a fill must tell a disabled entry from an enabled one.
        g.TrapDest[0] = {"public", "192.168.1.9", 162, 0};
        g.TrapDest[1] = {"public", "192.168.1.10", 162, 1};
        return g;
    }
};

// Web and Telnet captions join the record's address with their port, while SNMP shows the port
// alone. Of the traps only B has text: A is disabled, and C and D lie beyond the TrapDestCount of
// 2.
TEST_F(DetailsTest, FillShowsTheRecord) {
    Form->ClearDetails();
    Form->FillDetails(Record());
    const std::pair<TLabel *, const char *> want[] = {
        {Form->FamilyLabel, "Velmora family"},
        {Form->TitleLabel, "Server room probe"},
        {Form->NameLabel, "Probe 1"},
        {Form->MACLabel, "02:00:00:00:00:01"},
        {Form->IPLabel, "10.0.0.5"},
        {Form->PDNSLabel, "10.0.0.1"},
        {Form->SDNSLabel, ""},
        {Form->WEBLabel, "10.0.0.5:8080"},
        {Form->TelnetLabel, "10.0.0.5:9999"},
        {Form->FWLabel, "2.1.5"},
        {Form->XMLLabel, "3.0"},
        {Form->SNMPLabel, "161"},
        {Form->SensCountLabel, "4"},
        {Form->InCountLabel, "2"},
        {Form->OutCountLabel, "0"},
        {Form->TrapALabel, "-"},
        {Form->TrapBLabel, "192.168.1.10:162"},
        {Form->TrapCLabel, "-"},
        {Form->TrapDLabel, "-"},
    };
    for (const auto &w : want) EXPECT_EQ(w.first->GetCaption(), w.second) << w.first->GetName();
    EXPECT_TRUE(Form->VelmoraImage1->GetVisible());
    EXPECT_FALSE(Form->KorvaneImage1->GetVisible());
}

// Families 0 and 1 have a name and a picture each; 2 and 3 stand for values the form doesn't know,
// which give "-" and no picture.
TEST_F(DetailsTest, FamiliesAndTheirPictures) {
    const struct {
        uint8_t family;
        const char *text;
        bool velmora, korvane;
    } cases[] = {{0, "Velmora family", true, false},
                 {1, "Korvane family", false, true},
                 {2, "-", false, false},
                 {3, "-", false, false}};
    for (const auto &c : cases) {
        // Another device shown before: the reset leaves nothing of it.
        Form->ClearDetails();
        vxlapi::TXmlGlobal other = Record();
        // Picks a known family other than the one under test, so that a picture left over from the
        // earlier device would show up: 1 before family 0, and 0 before the others.
        other.Family = c.family == 0 ? 1 : 0;
        Form->FillDetails(other);
        Form->ClearDetails();
        for (TLabel *l : Values()) EXPECT_EQ(l->GetCaption(), "-") << l->GetName();
        EXPECT_FALSE(Form->VelmoraImage1->GetVisible());
        EXPECT_FALSE(Form->KorvaneImage1->GetVisible());

        vxlapi::TXmlGlobal g = Record();
        g.Family = c.family;
        // The record still holds an enabled second destination, so it is the count alone that must
        // keep its label at "-".
        g.TrapDestCount = 0;
        Form->FillDetails(g);
        // The cast makes a failure print the family as a number; a uint8_t would be streamed as a
        // character.
        EXPECT_EQ(Form->FamilyLabel->GetCaption(), c.text) << int(c.family);
        EXPECT_EQ(Form->VelmoraImage1->GetVisible(), c.velmora) << int(c.family);
        EXPECT_EQ(Form->KorvaneImage1->GetVisible(), c.korvane) << int(c.family);
        for (TLabel *l : {Form->TrapALabel, Form->TrapBLabel, Form->TrapCLabel, Form->TrapDLabel})
            EXPECT_EQ(l->GetCaption(), "-");
    }
}

// Labels keep the position of their destination. With the third one disabled, C shows "-" and the
// fourth stays in D with port 163, and doesn't move up.
TEST_F(DetailsTest, AtMostFourTrapDestinations) {
    vxlapi::TXmlGlobal g = Record();
    g.TrapDestCount = 9; // more than the record holds: the first four only
    for (int i = 0; i < 4; i++) g.TrapDest[i] = {"", "10.0.0." + std::to_string(i), 160 + i, 1};
    g.TrapDest[2].Enabled = 0;
    Form->ClearDetails();
    Form->FillDetails(g);
    EXPECT_EQ(Form->TrapALabel->GetCaption(), "10.0.0.0:160");
    EXPECT_EQ(Form->TrapBLabel->GetCaption(), "10.0.0.1:161");
    EXPECT_EQ(Form->TrapCLabel->GetCaption(), "-");
    EXPECT_EQ(Form->TrapDLabel->GetCaption(), "10.0.0.3:163");
    // A record of numbers not known shows them as they are.
    vxlapi::TXmlGlobal fresh;
    Form->ClearDetails();
    // A default record has ports of -1. The Web caption still joins address and port with a colon,
    // which gives ":-1".
    Form->FillDetails(fresh);
    EXPECT_EQ(Form->WEBLabel->GetCaption(), ":-1");
    EXPECT_EQ(Form->SNMPLabel->GetCaption(), "-1");
}

} // namespace

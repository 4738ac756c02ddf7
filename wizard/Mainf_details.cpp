// The details page: what a device's setup document says about it.
#include "Mainf.h"

void TMainForm::ClearDetails() {
    TLabel *const values[] = {FamilyLabel, TitleLabel,     NameLabel,    MACLabel,     IPLabel,
                              PDNSLabel,   SDNSLabel,      XMLLabel,     FWLabel,      WEBLabel,
                              TelnetLabel, SNMPLabel,      TrapALabel,   TrapBLabel,   TrapCLabel,
                              TrapDLabel,  SensCountLabel, InCountLabel, OutCountLabel};
    for (TLabel *label : values) label->SetCaption("-");
    VelmoraImage1->SetVisible(false);
    KorvaneImage1->SetVisible(false);
}

void TMainForm::FillDetails(const vxlapi::TXmlGlobal &Details) {
    switch (Details.Family) {
    case 0:
        FamilyLabel->SetCaption("Velmora family");
        VelmoraImage1->SetVisible(true);
        break;
    case 1:
        FamilyLabel->SetCaption("Korvane family");
        KorvaneImage1->SetVisible(true);
        break;
    default:
        FamilyLabel->SetCaption("-");
        break;
    }
    TitleLabel->SetCaption(Details.Title);
    NameLabel->SetCaption(Details.Name);
    MACLabel->SetCaption(Details.MAC);
    IPLabel->SetCaption(Details.IP);
    PDNSLabel->SetCaption(Details.DnsPrimary);
    SDNSLabel->SetCaption(Details.DnsSecondary);
    XMLLabel->SetCaption(Details.XmlVersion);
    FWLabel->SetCaption(Details.Firmware);
    WEBLabel->SetCaption(Details.IP + ":" + IntToStr(Details.HttpPort));
    TelnetLabel->SetCaption(Details.IP + ":" + IntToStr(Details.TelnetPort));
    SNMPLabel->SetCaption(IntToStr(Details.SnmpPort));
    SensCountLabel->SetCaption(IntToStr(Details.SensorCount));
    InCountLabel->SetCaption(IntToStr(Details.InputCount));
    OutCountLabel->SetCaption(IntToStr(Details.OutputCount));
    TLabel *const traps[] = {TrapALabel, TrapBLabel, TrapCLabel, TrapDLabel};
    for (int i = 0; i < Details.TrapDestCount && i < 4; i++) {
        const vxlapi::TXmlGlobal::TTrapDest &trap = Details.TrapDest[i];
        if (trap.Enabled != 0) traps[i]->SetCaption(trap.Address + ":" + IntToStr(trap.Port));
    }
}

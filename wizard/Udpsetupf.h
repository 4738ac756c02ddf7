// The UDP setup dialog: name, address, HTTP port, mask, gateway and the
// TCP-setup option of one device of the last search, sent by Apply.
#ifndef UDPSETUPF_H
#define UDPSETUPF_H

#include "udps_object.h"
#include "vcl.h"
#include "vx_export.h"

class TUdpSetupForm : public TForm {
public:
    explicit TUdpSetupForm(TComponent *Owner);
    ~TUdpSetupForm() override;
    String ClassName() const override { return "TUdpSetupForm"; }

    // Components of the definition.
    TLabel *NameLabel;
    TEdit *NameEdit;
    TLabel *IPLabel;
    TEdit *IPEdit;
    TLabel *PortLabel;
    TEdit *PortEdit;
    TLabel *MaskLabel;
    TEdit *MaskEdit;
    TLabel *GatewayLabel;
    TEdit *GatewayEdit;
    TCheckBox *TCPSetupCheckBox;
    TBitBtnWithColor *CancelBitBtnWithColor;
    TBitBtnWithColor *ApplyBitBtnWithColor;

    // Handlers the definition binds.
    void ApplyBitBtnWithColorClick(TObject *Sender);
    void FormClose(TObject *Sender, TCloseAction &Action);

    vxlapi::TUdps *Udps = nullptr; // the main form's, not owned
    int DeviceIndex = 0;           // the device's index in the last search
};

// The dialog while it exists (its destructor clears it); exported data of
// the wizard library.
extern VX_EXPORT TUdpSetupForm *UdpSetupForm;

#endif

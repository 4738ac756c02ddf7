// The UDP setup dialog: Apply sends the dialog's fields as the device's new
// setup, every other field as the last search found it.
#include "Udpsetupf.h"

#include "Fieldcheck.h"
#include "win/win_module.h"

TUdpSetupForm *UdpSetupForm = nullptr;

TUdpSetupForm::TUdpSetupForm(TComponent *Owner) : TForm(Owner) {
    VX_COMPONENT(NameLabel);
    VX_COMPONENT(NameEdit);
    VX_COMPONENT(IPLabel);
    VX_COMPONENT(IPEdit);
    VX_COMPONENT(PortLabel);
    VX_COMPONENT(PortEdit);
    VX_COMPONENT(MaskLabel);
    VX_COMPONENT(MaskEdit);
    VX_COMPONENT(GatewayLabel);
    VX_COMPONENT(GatewayEdit);
    VX_COMPONENT(TCPSetupCheckBox);
    VX_COMPONENT(CancelBitBtnWithColor);
    VX_COMPONENT(ApplyBitBtnWithColor);
    VX_HANDLER(TUdpSetupForm, ApplyBitBtnWithColorClick);
    VX_HANDLER(TUdpSetupForm, FormClose);
    ReadForm("UDPSETUPF");

    // The background: the picture as a pattern brush; the stream, the
    // decoded picture and the bitmap go when this block ends.
    {
        TResourceStream stream(VX_THIS_MODULE(), "BACKGROUND1", "JPG");
        TJPEGImage jpeg;
        jpeg.LoadFromStream(&stream);
        TBitmap bitmap;
        bitmap.Assign(&jpeg);
        Brush->SetBitmap(&bitmap);
    }
}

TUdpSetupForm::~TUdpSetupForm() {
    if (UdpSetupForm == this) UdpSetupForm = nullptr;
}

void TUdpSetupForm::FormClose(TObject *, TCloseAction &Action) {
    Action = caFree;
}

void TUdpSetupForm::ApplyBitBtnWithColorClick(TObject *) {
    vxlapi::TUdpsDevice device;
    if (Udps == nullptr || Udps->GetDevice(DeviceIndex, &device) != 0) return;

    // A refused field is named, focused and selected; nothing is sent and
    // the dialog stays open. The UDP layer would send an address that is
    // not dotted as 255.255.255.255, and any port cut to 16 bits.
    int port = 0;
    String why;
    const String dotted = "enter four numbers from 0 to 255 separated by dots";
    const struct {
        TEdit *Field;
        bool Valid;
        String Message;
    } rules[] = {
        {IPEdit, IsDottedAddress(IPEdit->GetText()), "IP address: " + dotted},
        {PortEdit, CheckPort(PortEdit->GetText(), port, why) == PortValid,
         "HTTP Port: enter a number from 0 to 65535"},
        {MaskEdit, IsDottedAddress(MaskEdit->GetText()), "Network mask: " + dotted},
        {GatewayEdit, IsDottedAddress(GatewayEdit->GetText()), "Gateway: " + dotted},
    };
    for (const auto &rule : rules) {
        if (rule.Valid) continue;
        RefuseField(rule.Field, rule.Message, GetCaption());
        return;
    }

    device.IP = IPEdit->GetText();
    device.Port = port;
    device.Name = NameEdit->GetText(); // the UDP layer keeps 99 characters
    device.Mask = MaskEdit->GetText();
    device.Gateway = GatewayEdit->GetText();
    device.TcpSetupEnable = TCPSetupCheckBox->GetChecked() ? 1 : 0;
    Udps->Setup(DeviceIndex, &device);
}

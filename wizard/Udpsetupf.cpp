// The UDP setup dialog: Apply sends the dialog's fields as the device's new
// setup, every other field as the last search found it.
#include "Udpsetupf.h"

#include <arpa/inet.h>
#include <ctype.h>
#include <errno.h>
#include <stdlib.h>

#include "win/win_module.h"

TUdpSetupForm *UdpSetupForm = nullptr;

namespace {

enum TPortText { PortNotANumber, PortOutOfRange, PortValid };

// A decimal integer (an optional sign, then digits only) from 0 to 65535
// is a port; a decimal integer outside that range is refused; any other
// text is no number, which the dialog sends as port 80.
TPortText ReadPort(const String &text, int &port) {
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (i == text.size()) return PortNotANumber;
    for (size_t j = i; j < text.size(); ++j)
        if (!isdigit((unsigned char)text[j])) return PortNotANumber;
    errno = 0;
    long long v = strtoll(text.c_str(), nullptr, 10);
    if (errno == ERANGE || v < 0 || v > 65535) return PortOutOfRange;
    port = (int)v;
    return PortValid;
}

// Four decimal parts of 0 to 255 and nothing else. The UDP layer would
// send any other text as 255.255.255.255.
bool IsDottedAddress(const String &text) {
    in_addr a;
    return inet_pton(AF_INET, text.c_str(), &a) == 1;
}

} // namespace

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

    // Refused: nothing is sent and the dialog stays open.
    int port = 80;
    if (ReadPort(PortEdit->GetText(), port) == PortOutOfRange) return;
    if (!IsDottedAddress(IPEdit->GetText()) || !IsDottedAddress(MaskEdit->GetText()) ||
        !IsDottedAddress(GatewayEdit->GetText()))
        return;

    device.IP = IPEdit->GetText();
    device.Port = port;
    device.Name = NameEdit->GetText(); // the UDP layer keeps 99 characters
    device.Mask = MaskEdit->GetText();
    device.Gateway = GatewayEdit->GetText();
    device.TcpSetupEnable = TCPSetupCheckBox->GetChecked() ? 1 : 0;
    Udps->Setup(DeviceIndex, &device);
}

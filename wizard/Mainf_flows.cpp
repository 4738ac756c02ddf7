// The four flows of the main form: search, setup, details download and
// addition by address. Each request's start event opens the waiting box,
// whose loop delivers the completion or error event that closes it.
#include "Mainf.h"

#include "Udpsetupf.h"
#include "Waitingf.h"
#include "xmlread_readers.h"

using vxlapi::TIoXmlSetupEventArgs;
using vxlapi::TIoXmlValuesEventArgs;
using vxlapi::TSdkErrorEventArgs;
using vxlapi::TSdkSimpleEventArgs;

namespace {

enum : uint8_t {
    WaitSearch = 1,
    WaitSetup = 2,
    WaitDetails = 3,
    WaitRemote = 4,
};

// Closes the setup dialog when one is open; it frees itself.
void CloseSetupDialog() {
    if (UdpSetupForm != nullptr) UdpSetupForm->Close();
}

} // namespace

// Search flow.

void TMainForm::SearchBitBtnClick(TObject *) {
    SetSelectedDevice("", 0);
    ClearGrid();
    GridActive = false;
    Udps->Search();
}

void TMainForm::UdpsSearchStarted(TSdkSimpleEventArgs &) {
    ShowWaiting(this, WaitSearch);
}

void TMainForm::UdpsSearchDone(TSdkSimpleEventArgs &) {
    CloseWaiting();
    SetActiveControl(StringGrid);
    FillDeviceGrid();
}

void TMainForm::UdpsError(TSdkErrorEventArgs &Args) {
    if (Args.Operation == vxlapi::UDPS_OPERATION_SETUP) CloseSetupDialog();
    CloseWaiting();
}

// Setup flow.

void TMainForm::ShowUdpSetup() {
    int row = StringGrid->GetRow();
    if (row < 1) return;
    int index = GetSearchIndex(row);
    if (index == -1) return;
    vxlapi::TUdpsDevice device;
    if (Udps->GetDevice(index, &device) != 0) return;

    UdpSetupForm = new TUdpSetupForm(this);
    UdpSetupForm->Udps = Udps;
    UdpSetupForm->DeviceIndex = index;
    UdpSetupForm->IPEdit->SetText(device.IP);
    UdpSetupForm->PortEdit->SetText(IntToStr(device.Port));
    UdpSetupForm->NameEdit->SetText(device.Name);
    UdpSetupForm->MaskEdit->SetText(device.Mask);
    UdpSetupForm->GatewayEdit->SetText(device.Gateway);
    UdpSetupForm->TCPSetupCheckBox->SetChecked(device.TcpSetupEnable != 0);
    UdpSetupForm->SetCaption(device.DevType);
    // The dialog frees itself when it closes; nothing of it is read after.
    UdpSetupForm->ShowModal();
}

void TMainForm::UdpsSetupStarted(TSdkSimpleEventArgs &) {
    ShowWaiting(this, WaitSetup);
}

void TMainForm::UdpsSetupDone(TSdkSimpleEventArgs &) {
    CloseSetupDialog();
    CloseWaiting();
    SearchBitBtnClick(this);
}

// Details flow.

void TMainForm::StringGridDblClick(TObject *) {
    int row = StringGrid->GetRow();
    if (row == -1) return;
    if (GetSearchIndex(row) != -1 || GetManualIndex(row) != -1) OpenDetails();
}

void TMainForm::OpenDetails() {
    // A refill leaves a row current that no click selected (after a
    // search: "None"), and a right press on the current row selects
    // nothing: the details are always those of the current row's device.
    SelectCurrentRow();
    DetailsXml->Host = SelectedAddress;
    DetailsXml->Port = SelectedPort;
    DetailsXml->Open();
}

void TMainForm::ReloadDetails() {
    DetailsXml->Open();
}

void TMainForm::DetailsXmlOpened(TSdkSimpleEventArgs &) {
    if (DetailsXml->LoadSetup() < -1) DetailsXml->Close();
}

void TMainForm::DetailsXmlLoading(TSdkSimpleEventArgs &) {
    ClearDetails();
    PageControl->SetActivePageIndex(2);
    UpdateCaption();
    ShowWaiting(this, WaitDetails);
}

void TMainForm::DetailsXmlSetupLoaded(TIoXmlSetupEventArgs &Args) {
    vxlapi::TSetupXml<vxlapi::TSetupXmlBuffer> reader(Args);
    vxlapi::TXmlGlobal details;
    reader.GetDeviceInfo(details);
    FillDetails(details);
    DetailsXml->Close();
    CloseWaiting();
}

void TMainForm::DetailsXmlError(TSdkErrorEventArgs &) {
    DetailsXml->Close();
    CloseWaiting();
}

// Remote-address flow.

void TMainForm::AddDeviceBitBtnClick(TObject *) {
    String text = ManualAddressEdit->GetText();
    String host = text, port = "80";
    size_t colon = text.find(':');
    if (colon != String::npos) {
        host = Trim(text.substr(0, colon));
        port = Trim(text.substr(colon + 1));
    }
    String key = host + ":" + port;
    for (int r = 1; r < StringGrid->GetRowCount(); r++)
        if (SameText(StringGrid->GetCell(3, r), key)) return;
    GridActive = false;
    RemoteXml->Host = host;
    // Not a number: the conversion error leaves this handler and the
    // application shows its message; nothing is opened.
    RemoteXml->Port = StrToInt(port);
    RemoteXml->Open();
}

void TMainForm::RemoteXmlOpened(TSdkSimpleEventArgs &) {
    if (RemoteXml->LoadValues() < -1) RemoteXml->Close();
}

void TMainForm::RemoteXmlLoading(TSdkSimpleEventArgs &) {
    ShowWaiting(this, WaitRemote);
}

void TMainForm::RemoteXmlValuesLoaded(TIoXmlValuesEventArgs &Args) {
    vxlapi::TValuesXml<vxlapi::TValuesXmlBuffer> reader(Args);
    vxlapi::TXmlGlobal info;
    reader.GetDeviceInfo(info);
    TManualDevice device;
    device.Name = info.Name;
    device.MAC = info.MAC;
    device.Address = info.IP;
    device.Port = info.HttpPort;
    device.Model = info.Title;
    device.Manual = 0;
    ManualDevices.push_back(device);
    FillDeviceGrid();
    RemoteXml->Close();
    CloseWaiting();
    SetActiveControl(StringGrid);
    StringGrid->Repaint();
}

void TMainForm::RemoteXmlError(TSdkErrorEventArgs &) {
    RemoteXml->Close();
    CloseWaiting();
}

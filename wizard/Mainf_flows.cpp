// The four flows of the main form: search, setup, details download and
// addition by address. Each request's start event opens the waiting box,
// whose loop delivers the completion or error event that closes it.
#include "Mainf.h"

#include "Fieldcheck.h"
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
    if (FollowSetup) FollowSetupDevice();
    FillDeviceGrid();
}

void TMainForm::UdpsError(TSdkErrorEventArgs &Args) {
    if (Args.Operation == vxlapi::UDPS_OPERATION_SETUP) CloseSetupDialog();
    CloseWaiting();
}

void TMainForm::FollowSetupDevice() {
    FollowSetup = false;
    if (SetupMAC.empty()) return;
    for (int j = 0; j < Udps->GetCount(); j++) {
        vxlapi::TUdpsDevice device;
        if (Udps->GetDevice(j, &device) != 0 || !SameText(device.MAC, SetupMAC)) continue;
        String now = device.IP + ":" + IntToStr(device.Port);
        if (!SameText(now, SetupAddressPort)) MoveSelection(SetupAddressPort, now, SetupMAC);
        return;
    }
    // Not found again: the entry stays as it is.
}

// Setup flow.

void TMainForm::ShowUdpSetup() {
    int row = StringGrid->GetRow();
    if (row < 1) return;
    int index = GetSearchIndex(row);
    if (index == -1) return;
    vxlapi::TUdpsDevice device;
    if (Udps->GetDevice(index, &device) != 0) return;
    SetupMAC = device.MAC;
    SetupAddressPort = device.IP + ":" + IntToStr(device.Port);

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
    // The search runs inside this call; its end moves the device's entry.
    FollowSetup = true;
    SearchBitBtnClick(this);
    FollowSetup = false;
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
    RemoteRefused = false;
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
    // The port rule of the setup dialog; a text that is not a number gets
    // the class library's conversion message. Nothing is opened.
    int number = 0;
    String why;
    if (CheckPort(port, number, why) != PortValid) {
        RefuseRemoteAddress(why);
        return;
    }
    RemoteXml->Port = number;
    RemoteFailure.clear();
    RemoteXml->Open();
    // The box has gone when Open returns: a failure is said over the list.
    if (!RemoteFailure.empty()) {
        String message = RemoteFailure;
        RemoteFailure.clear();
        Application->MessageBox(message.c_str(), GetCaption().c_str(), MB_OK | MB_ICONWARNING);
    }
}

void TMainForm::RefuseRemoteAddress(const String &Message) {
    RemoteRefused = true;
    RefuseField(ManualAddressEdit, Message, GetCaption());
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

void TMainForm::RemoteXmlError(TSdkErrorEventArgs &Args) {
    RemoteFailure = "No device could be added at " + RemoteXml->Host + ":" +
                    IntToStr(RemoteXml->Port) + ": " + Args.Error.SdkDesc;
    if (!Args.Error.SysDesc.empty()) RemoteFailure += " (" + Args.Error.SysDesc + ")";
    RemoteXml->Close();
    CloseWaiting();
}

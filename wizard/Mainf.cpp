// The main form: construction from its definition, the device objects and
// their event bindings, page backgrounds, pages and navigation.
#include "Mainf.h"

#include <memory>

#include "vcl_module.h"

TMainForm *MainForm = nullptr;

using vxlapi::EventHandler;
using vxlapi::TIoXmlSetupEventArgs;
using vxlapi::TIoXmlValuesEventArgs;
using vxlapi::TSdkErrorEventArgs;
using vxlapi::TSdkSimpleEventArgs;

TMainForm::TMainForm(TComponent *Owner) : TForm(Owner) {
    VX_COMPONENT(PageControl);
    VX_COMPONENT(TabSheet1);
    VX_COMPONENT(TabSheet2);
    VX_COMPONENT(TabSheet3);
    VX_COMPONENT(Next0BitBtn);
    VX_COMPONENT(Cancel0BitBtn);
    VX_COMPONENT(SearchBitBtn);
    VX_COMPONENT(Label1);
    VX_COMPONENT(SelDevEdit1);
    VX_COMPONENT(Label5);
    VX_COMPONENT(StringGrid);
    VX_COMPONENT(Label2);
    VX_COMPONENT(ManualAddressEdit);
    VX_COMPONENT(AddDeviceBitBtn);
    VX_COMPONENT(FinishBitBtn);
    VX_COMPONENT(Bevel1);
    VX_COMPONENT(Bevel2);
    VX_COMPONENT(Bevel3);
    VX_COMPONENT(Bevel6);
    VX_COMPONENT(VelmoraImage1);
    VX_COMPONENT(KorvaneImage1);
    VX_COMPONENT(Label4);
    VX_COMPONENT(SelDevEdit2);
    VX_COMPONENT(Bevel4);
    VX_COMPONENT(Prev2BitBtn);
    VX_COMPONENT(WebBitBtn);
    VX_COMPONENT(ReloadBitBtn);
    VX_COMPONENT(Finish2BitBtn);
    VX_COMPONENT(NameLabel);
    VX_COMPONENT(FamilyLabel);
    VX_COMPONENT(TitleLabel);
    VX_COMPONENT(MACLabel);
    VX_COMPONENT(IPLabel);
    VX_COMPONENT(PDNSLabel);
    VX_COMPONENT(SDNSLabel);
    VX_COMPONENT(WEBLabel);
    VX_COMPONENT(TelnetLabel);
    VX_COMPONENT(FWLabel);
    VX_COMPONENT(XMLLabel);
    VX_COMPONENT(SensCountLabel);
    VX_COMPONENT(InCountLabel);
    VX_COMPONENT(OutCountLabel);
    VX_COMPONENT(SNMPLabel);
    VX_COMPONENT(TrapALabel);
    VX_COMPONENT(TrapBLabel);
    VX_COMPONENT(TrapCLabel);
    VX_COMPONENT(TrapDLabel);
    VX_COMPONENT(OpenWebTimer);
    VX_COMPONENT(PopupMenu);
    VX_COMPONENT(DetailsPopupMenu);
    VX_COMPONENT(ShowDetails1);
    VX_COMPONENT(RemovePopupMenu);

    VX_HANDLER(TMainForm, FormShow);
    VX_HANDLER(TMainForm, FormClose);
    VX_HANDLER(TMainForm, Next0BitBtnClick);
    VX_HANDLER(TMainForm, Cancel0BitBtnClick);
    VX_HANDLER(TMainForm, Prev2BitBtnClick);
    VX_HANDLER(TMainForm, ReloadBitBtnClick);
    VX_HANDLER(TMainForm, WebBitBtnClick);
    VX_HANDLER(TMainForm, Finish2BitBtnClick);
    VX_HANDLER(TMainForm, SearchBitBtnClick);
    VX_HANDLER(TMainForm, AddDeviceBitBtnClick);
    VX_HANDLER(TMainForm, ManualAddressEditKeyPress);
    VX_HANDLER(TMainForm, StringGridClick);
    VX_HANDLER(TMainForm, StringGridDblClick);
    VX_HANDLER(TMainForm, StringGridDrawCell);
    VX_HANDLER(TMainForm, StringGridKeyDown);
    VX_HANDLER(TMainForm, StringGridKeyPress);
    VX_HANDLER(TMainForm, StringGridMouseDown);
    VX_HANDLER(TMainForm, StringGridMouseMove);
    VX_HANDLER(TMainForm, OpenWebTimerTimer);
    VX_HANDLER(TMainForm, PopupMenuChange);
    VX_HANDLER(TMainForm, DetailsPopupMenuClick);
    VX_HANDLER(TMainForm, RemovePopupMenuClick);
    ReadForm("MAINF");

    // 1. Fields start empty (their initialisers).
    // 2-4. The device objects, owned by the form, with their events.
    BindEvents();
    // 5. Page backgrounds.
    LoadBackgrounds();
    // 6. The header row.
    StringGrid->SetRowCount(2);
    StringGrid->Cells[1][0] = "Device Name";
    StringGrid->Cells[2][0] = "MAC Address";
    StringGrid->Cells[3][0] = "IP Address";
    StringGrid->Cells[4][0] = "Setup";
    StringGrid->Cells[5][0] = "Device Model";
    // 7. The model column's width as loaded; every refill restores it.
    ModelColWidth = StringGrid->GetColWidth(5);
    // 8. The welcome page.
    PageControl->SetActivePageIndex(0);
    // 9. The selection list.
    Selection = new TStringList();
}

void TMainForm::BindEvents() {
    Udps = new vxlapi::TUdps(this);
    Udps->SetOnSearching(
        new EventHandler<TMainForm, TSdkSimpleEventArgs>(this, &TMainForm::UdpsSearchStarted));
    Udps->SetOnSearch(
        new EventHandler<TMainForm, TSdkSimpleEventArgs>(this, &TMainForm::UdpsSearchDone));
    Udps->SetOnSetupRunning(
        new EventHandler<TMainForm, TSdkSimpleEventArgs>(this, &TMainForm::UdpsSetupStarted));
    Udps->SetOnSetup(
        new EventHandler<TMainForm, TSdkSimpleEventArgs>(this, &TMainForm::UdpsSetupDone));
    Udps->SetOnError(new EventHandler<TMainForm, TSdkErrorEventArgs>(this, &TMainForm::UdpsError));

    DetailsXml = new vxlapi::TIoXml(this);
    DetailsXml->SetOnOpen(
        new EventHandler<TMainForm, TSdkSimpleEventArgs>(this, &TMainForm::DetailsXmlOpened));
    DetailsXml->SetOnLoading(
        new EventHandler<TMainForm, TSdkSimpleEventArgs>(this, &TMainForm::DetailsXmlLoading));
    DetailsXml->SetOnSetupLoaded(
        new EventHandler<TMainForm, TIoXmlSetupEventArgs>(this, &TMainForm::DetailsXmlSetupLoaded));
    DetailsXml->SetOnError(
        new EventHandler<TMainForm, TSdkErrorEventArgs>(this, &TMainForm::DetailsXmlError));

    RemoteXml = new vxlapi::TIoXml(this);
    RemoteXml->SetOnOpen(
        new EventHandler<TMainForm, TSdkSimpleEventArgs>(this, &TMainForm::RemoteXmlOpened));
    RemoteXml->SetOnLoading(
        new EventHandler<TMainForm, TSdkSimpleEventArgs>(this, &TMainForm::RemoteXmlLoading));
    RemoteXml->SetOnValuesLoaded(new EventHandler<TMainForm, TIoXmlValuesEventArgs>(
        this, &TMainForm::RemoteXmlValuesLoaded));
    RemoteXml->SetOnError(
        new EventHandler<TMainForm, TSdkErrorEventArgs>(this, &TMainForm::RemoteXmlError));
}

// Each page's background is a pattern brush of its picture; the stream,
// the decoded picture and the bitmap go when this returns (the brushes
// keep copies of their own).
void TMainForm::LoadBackgrounds() {
    HINSTANCE module = vxvcl::ThisModule();
    TResourceStream welcomeStream(module, "WELCOME", "JPG");
    TJPEGImage welcome;
    welcome.LoadFromStream(&welcomeStream);
    TBitmap welcomeBitmap;
    welcomeBitmap.Assign(&welcome);
    TabSheet1->Brush->SetBitmap(&welcomeBitmap);

    TResourceStream backgroundStream(module, "BACKGROUND", "JPG");
    TJPEGImage background;
    background.LoadFromStream(&backgroundStream);
    TBitmap backgroundBitmap;
    backgroundBitmap.Assign(&background);
    TabSheet2->Brush->SetBitmap(&backgroundBitmap);
    TabSheet3->Brush->SetBitmap(&backgroundBitmap);
}

TMainForm::~TMainForm() {
    delete Selection;
    Selection = nullptr;
    // Each deletes its own handlers; the last XML object stops the library.
    delete Udps;
    Udps = nullptr;
    delete DetailsXml;
    DetailsXml = nullptr;
    delete RemoteXml;
    RemoteXml = nullptr;
}

void TMainForm::FormShow(TObject *) {
    DropUnfinishedTicks();
    PageControl->SetActivePageIndex(0);
    Next0BitBtn->SetFocus();
}

// The end of a run: a web page asked for by a link press whose timer has
// not fired opens now; no run after this one opens it late.
void TMainForm::FormClose(TObject *, TCloseAction &) {
    if (OpenWebTimer->GetEnabled()) OpenWebTimerTimer(OpenWebTimer);
}

void TMainForm::UpdateCaption() {
    switch (PageControl->GetActivePageIndex()) {
    case 1:
        SetCaption("Installation Wizard - Select Device");
        break;
    case 2:
        SetCaption("Installation Wizard - Device Details");
        break;
    default:
        break;
    }
}

void TMainForm::Next0BitBtnClick(TObject *) {
    PageControl->SetActivePageIndex(1);
    UpdateCaption();
    SearchBitBtn->Click();
}

// The button's modal result (2) ends the run.
void TMainForm::Cancel0BitBtnClick(TObject *) {}

void TMainForm::Prev2BitBtnClick(TObject *) {
    PageControl->SetActivePageIndex(PageControl->GetActivePageIndex() - 1);
    UpdateCaption();
    StringGrid->SetFocus();
}

void TMainForm::ReloadBitBtnClick(TObject *) {
    ReloadDetails();
}

void TMainForm::WebBitBtnClick(TObject *) {
    OpenDeviceWebPage(SelectedAddress, SelectedPort);
}

// Finish on the details page ticks the device shown, when it is not
// ticked yet; the button's modal result (1) then ends the run.
void TMainForm::Finish2BitBtnClick(TObject *) {
    int row = StringGrid->GetRow();
    if (StringGrid->Cells[0][row] == "0") {
        StringGrid->Cells[0][row] = "1";
        AddSelection(StringGrid->Cells[3][row], StringGrid->Cells[2][row]);
    }
}

void TMainForm::ManualAddressEditKeyPress(TObject *, char &Key) {
    if (Key != '\r') return;
    AddDeviceBitBtn->Click();
    // A refused text keeps the focus, selected, for the correction.
    if (!RemoteRefused) StringGrid->SetFocus();
}

void TMainForm::StringGridKeyDown(TObject *Sender, WORD &Key, TShiftState) {
    if (Key == VK_RETURN) StringGridDblClick(Sender);
}

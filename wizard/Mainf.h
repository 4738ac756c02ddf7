// The wizard's main form: the welcome page, the device list with its
// selection, and the details page of one device. Its components come from
// the definition Mainf.vxf; this unit holds the behaviour, split by concern:
//   Mainf.cpp          construction, pages, navigation, the show handler
//   Mainf_flows.cpp    search, setup, details and remote-address flows
//   Mainf_grid.cpp     filling and drawing the device grid
//   Mainf_select.cpp   the selection list, the host list operations
//   Mainf_input.cpp    mouse, keys and popup menu of the grid, the web link
//   Mainf_details.cpp  the details page
#ifndef MAINF_H
#define MAINF_H

#include <stdint.h>

#include <string>
#include <vector>

#include "Useddevice.h"
#include "ioxml_object.h"
#include "udps_object.h"
#include "vcl.h"
#include "xmlread_global.h"

// A device added by address: typed into "Remote IP:" (Manual 0) or added
// by the host (Manual 1, MAC empty).
struct TManualDevice {
    String Name;
    String MAC;
    String Address;
    int Port = 0;
    String Model;
    int Manual = 0;
};

// The hidden grid column that ties a row to its device: 0..999 a search
// result, 1000 + k entry k of ManualDevices.
const int GridIndexColumn = 6;
const int ManualIndexBase = 1000;

class TMainForm : public TForm {
public:
    explicit TMainForm(TComponent *Owner);
    ~TMainForm() override;
    String ClassName() const override { return "TMainForm"; }

    // Components of the definition.
    TPageControl *PageControl;
    TTabSheet *TabSheet1;
    TTabSheet *TabSheet2;
    TTabSheet *TabSheet3;
    TBitBtnWithColor *Next0BitBtn;
    TBitBtnWithColor *Cancel0BitBtn;
    TBitBtnWithColor *SearchBitBtn;
    TLabel *Label1;
    TEdit *SelDevEdit1;
    TLabel *Label5;
    TStringGrid *StringGrid;
    TLabel *Label2;
    TEdit *ManualAddressEdit;
    TBitBtnWithColor *AddDeviceBitBtn;
    TBitBtnWithColor *FinishBitBtn;
    TBevel *Bevel1;
    TBevel *Bevel2;
    TBevel *Bevel3;
    TBevel *Bevel6;
    TImage *VelmoraImage1;
    TImage *KorvaneImage1;
    TLabel *Label4;
    TEdit *SelDevEdit2;
    TBevel *Bevel4;
    TBitBtnWithColor *Prev2BitBtn;
    TBitBtnWithColor *WebBitBtn;
    TBitBtnWithColor *ReloadBitBtn;
    TBitBtnWithColor *Finish2BitBtn;
    TLabel *NameLabel;
    TLabel *FamilyLabel;
    TLabel *TitleLabel;
    TLabel *MACLabel;
    TLabel *IPLabel;
    TLabel *PDNSLabel;
    TLabel *SDNSLabel;
    TLabel *WEBLabel;
    TLabel *TelnetLabel;
    TLabel *FWLabel;
    TLabel *XMLLabel;
    TLabel *SensCountLabel;
    TLabel *InCountLabel;
    TLabel *OutCountLabel;
    TLabel *SNMPLabel;
    TLabel *TrapALabel;
    TLabel *TrapBLabel;
    TLabel *TrapCLabel;
    TLabel *TrapDLabel;
    TTimer *OpenWebTimer;
    TPopupMenu *PopupMenu;
    TMenuItem *DetailsPopupMenu;
    TMenuItem *ShowDetails1;
    TMenuItem *RemovePopupMenu;

    // Handlers the definition binds.
    void FormShow(TObject *Sender);
    void FormClose(TObject *Sender, TCloseAction &Action);
    void Next0BitBtnClick(TObject *Sender);
    void Cancel0BitBtnClick(TObject *Sender);
    void Prev2BitBtnClick(TObject *Sender);
    void ReloadBitBtnClick(TObject *Sender);
    void WebBitBtnClick(TObject *Sender);
    void Finish2BitBtnClick(TObject *Sender);
    void SearchBitBtnClick(TObject *Sender);
    void AddDeviceBitBtnClick(TObject *Sender);
    void ManualAddressEditKeyPress(TObject *Sender, char &Key);
    void StringGridClick(TObject *Sender);
    void StringGridDblClick(TObject *Sender);
    void StringGridDrawCell(TObject *Sender, int ACol, int ARow, const TRect &Rect,
                            TGridDrawState State);
    void StringGridKeyDown(TObject *Sender, WORD &Key, TShiftState Shift);
    void StringGridKeyPress(TObject *Sender, char &Key);
    void StringGridMouseDown(TObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void StringGridMouseMove(TObject *Sender, TShiftState Shift, int X, int Y);
    void OpenWebTimerTimer(TObject *Sender);
    void PopupMenuChange(TObject *Sender, TMenuItem *Source, bool Rebuild);
    void DetailsPopupMenuClick(TObject *Sender);
    void RemovePopupMenuClick(TObject *Sender);

    // Handlers of the device objects' events.
    void UdpsSearchStarted(vxlapi::TSdkSimpleEventArgs &Args);
    void UdpsSearchDone(vxlapi::TSdkSimpleEventArgs &Args);
    void UdpsSetupStarted(vxlapi::TSdkSimpleEventArgs &Args);
    void UdpsSetupDone(vxlapi::TSdkSimpleEventArgs &Args);
    void UdpsError(vxlapi::TSdkErrorEventArgs &Args);
    void DetailsXmlOpened(vxlapi::TSdkSimpleEventArgs &Args);
    void DetailsXmlLoading(vxlapi::TSdkSimpleEventArgs &Args);
    void DetailsXmlSetupLoaded(vxlapi::TIoXmlSetupEventArgs &Args);
    void DetailsXmlError(vxlapi::TSdkErrorEventArgs &Args);
    void RemoteXmlOpened(vxlapi::TSdkSimpleEventArgs &Args);
    void RemoteXmlLoading(vxlapi::TSdkSimpleEventArgs &Args);
    void RemoteXmlValuesLoaded(vxlapi::TIoXmlValuesEventArgs &Args);
    void RemoteXmlError(vxlapi::TSdkErrorEventArgs &Args);

    // Pages and flows.
    void UpdateCaption();
    void ShowUdpSetup();
    void OpenDetails();
    void ReloadDetails();

    // The device grid.
    void ClearGrid();
    void FillDeviceGrid();
    int GetSearchIndex(int Row) const;
    int GetManualIndex(int Row) const;

    // The selection list: entries "address:port:MAC=state", state "0"
    // not ticked, "1" ticked in this run, "2" handed over to the host.
    void AddSelection(const String &AddressPort, const String &MAC);
    void RemoveSelection(const String &AddressPort, const String &MAC);
    String GetSelectionState(const String &AddressPort, const String &MAC) const;
    void ClearSelection();
    // The entry of a device that moved to another address or port follows
    // it, in its place and with its state; where the new key has an entry
    // already, that one stays with the further of the two states.
    void MoveSelection(const String &OldAddressPort, const String &NewAddressPort,
                       const String &MAC);
    void SetSelectedDevice(const String &Address, uint16_t Port);

    // The host list: every entry ticked in this run is handed over (state
    // "2") and appended; returns how many.
    int CollectSelected(TUsedDeviceList &List);
    // Forgets the handed-over entries of this address and port; 0.
    int RemoveUsedDevice(const String &Address, int Port);
    // A device the host adds: ticked and handed over; -1 when the list has
    // it already, else 0.
    int AddUsedDevice(TUsedDeviceList &List, const String &Address, int Port);
    // Ticks of a run that did not end with OK go back to "0" (as at a show).
    void DropUnfinishedTicks();

    // The details page.
    void ClearDetails();
    void FillDetails(const vxlapi::TXmlGlobal &Details);

    // Own fields.
    vxlapi::TUdps *Udps = nullptr;
    vxlapi::TIoXml *DetailsXml = nullptr;
    vxlapi::TIoXml *RemoteXml = nullptr;
    std::vector<TManualDevice> ManualDevices;
    bool GridActive = false;
    int ModelColWidth = 0;
    TStringList *Selection = nullptr;
    String SelectedAddress;
    uint16_t SelectedPort = 0;

private:
    // The device a data row shows: false when the row names none, or its
    // search result cannot be read now.
    bool RowDevice(int Row, String &Address, uint16_t &Port) const;
    // The current row's device becomes the selected device (a row without
    // a device: none); a search result that cannot be read keeps it.
    void SelectCurrentRow();
    // The entry of a key, compared without regard to case; -1 when none.
    int FindSelection(const String &Key) const;
    void BindEvents();
    void LoadBackgrounds();

    // After the search a setup starts, the set-up device's entry follows it
    // to where the search finds it (the same MAC).
    void FollowSetupDevice();
    // Refuses the "Remote IP:" text: the message, then the field focused
    // with its text selected.
    void RefuseRemoteAddress(const String &Message);

    // The device whose web page the link timer opens: the row pressed.
    String WebAddress;
    uint16_t WebPort = 0;
    // The device the setup dialog was opened for, as the grid listed it;
    // FollowSetup is set while the search its setup starts runs.
    String SetupMAC;
    String SetupAddressPort;
    bool FollowSetup = false;
    // The last "Remote IP:" text was refused (the focus stays there).
    bool RemoteRefused = false;
    // Why the download of a device added by address failed, shown once
    // its waiting box has gone.
    String RemoteFailure;
};

extern TMainForm *MainForm;

// Opens "http://address:port" in the desktop's browser.
void OpenDeviceWebPage(const String &Address, uint16_t Port);

// True for the device-type codes the wizard lists.
bool IsListedDeviceType(uint8_t Type);

#endif

// What the user does in the grid: ticks, the setup and web links, the
// selected device, the popup menu; and the web page opener.
#include "Mainf.h"

#include "win/win_shell.h"

void OpenDeviceWebPage(const String &Address, uint16_t Port) {
    String url = "http://" + Address + ":" + IntToStr(Port);
    // The porting layer starts the opener with the URL as its one argument,
    // never through a shell, whatever text the address holds.
    HINSTANCE started =
        ShellExecuteA(nullptr, "open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    if ((intptr_t)started > 32) return;
    String message = "Cannot open " + url + ": no web browser could be started";
    Application->MessageBox(message.c_str(), "Installation Wizard", MB_OK | MB_ICONWARNING);
}

bool TMainForm::RowDevice(int Row, String &Address, uint16_t &Port) const {
    int s = GetSearchIndex(Row);
    if (s != -1) {
        vxlapi::TUdpsDevice device;
        if (Udps->GetDevice(s, &device) != 0) return false;
        Address = device.IP;
        Port = (uint16_t)device.Port;
        return true;
    }
    int m = GetManualIndex(Row);
    if (m == -1 || m >= (int)ManualDevices.size()) return false;
    Address = ManualDevices[(size_t)m].Address;
    Port = (uint16_t)ManualDevices[(size_t)m].Port;
    return true;
}

void TMainForm::StringGridMouseDown(TObject *, TMouseButton Button, TShiftState, int X, int Y) {
    if (Button == mbMiddle) return;
    int col = -1, row = -1;
    StringGrid->MouseToCell(X, Y, col, row);
    if (Button == mbRight && row >= 1) {
        StringGrid->SetRow(row);
        TPoint at = StringGrid->ClientToScreen(TPoint(X, Y));
        // The menu's rule is evaluated each time before it opens.
        PopupMenuChange(PopupMenu, nullptr, false);
        PopupMenu->Popup(at.x, at.y);
        return;
    }
    if (!GridActive) {
        GridActive = true;
        StringGrid->Invalidate();
    }
    if (row < 1) return;
    if (StringGrid->Cells[0][row] == "1") {
        if (col == 4 && StringGrid->Cells[4][row] != "Remote") {
            ShowUdpSetup();
            // The grid may have been refilled meanwhile; this press is done.
            return;
        }
        if (col == 3 && !StringGrid->Cells[3][row].IsEmpty()) {
            // The pressed row's device, whatever is selected when the
            // timer fires (a long press keeps the release from selecting).
            String address;
            uint16_t port = 0;
            if (RowDevice(row, address, port)) {
                WebAddress = address;
                WebPort = port;
            } else {
                WebAddress = SelectedAddress;
                WebPort = SelectedPort;
            }
            // A second press before it fires does not restart the interval.
            if (!OpenWebTimer->GetEnabled()) OpenWebTimer->SetEnabled(true);
        }
    }
    if (col != 0) return;
    const String state = StringGrid->Cells[0][row];
    if (state == "1") {
        StringGrid->Cells[0][row] = "0";
        RemoveSelection(StringGrid->Cells[3][row], StringGrid->Cells[2][row]);
        StringGrid->Invalidate();
    } else if (state == "0") {
        StringGrid->Cells[0][row] = "1";
        AddSelection(StringGrid->Cells[3][row], StringGrid->Cells[2][row]);
        StringGrid->Invalidate();
    }
}

void TMainForm::StringGridClick(TObject *) {
    GridActive = true;
    SelectCurrentRow();
}

void TMainForm::SelectCurrentRow() {
    int row = StringGrid->GetRow();
    if (row < 1) return;
    String address;
    uint16_t port = 0;
    if (RowDevice(row, address, port))
        SetSelectedDevice(address, port);
    else if (GetSearchIndex(row) == -1 && GetManualIndex(row) == -1)
        SetSelectedDevice("", 0);
    // A search result that cannot be read now (or an index that names no
    // entry) leaves the selected device as it is.
}

void TMainForm::StringGridKeyPress(TObject *Sender, char &Key) {
    if (Key != ' ') return;
    GridActive = true;
    StringGrid->Invalidate();
    StringGridClick(Sender);
}

void TMainForm::OpenWebTimerTimer(TObject *) {
    OpenWebTimer->SetEnabled(false);
    OpenDeviceWebPage(WebAddress, WebPort);
}

void TMainForm::PopupMenuChange(TObject *, TMenuItem *, bool) {
    // The menu reports its items as the definition adds them, before the
    // grid exists.
    if (StringGrid == nullptr || RemovePopupMenu == nullptr || DetailsPopupMenu == nullptr) return;
    int row = StringGrid->GetRow();
    bool removable =
        row >= 1 && StringGrid->Cells[4][row] != "Change IP" && StringGrid->Cells[0][row] != "2";
    if (RemovePopupMenu->GetEnabled() != removable) RemovePopupMenu->SetEnabled(removable);
    if (!DetailsPopupMenu->GetEnabled()) DetailsPopupMenu->SetEnabled(true);
}

void TMainForm::DetailsPopupMenuClick(TObject *Sender) {
    StringGridDblClick(Sender);
}

void TMainForm::RemovePopupMenuClick(TObject *) {
    int row = StringGrid->GetRow();
    int k = GetManualIndex(row);
    if (k == -1 || k >= (int)ManualDevices.size()) return;
    RemoveSelection(StringGrid->Cells[3][row], StringGrid->Cells[2][row]);
    ManualDevices.erase(ManualDevices.begin() + k);
    FillDeviceGrid();
    // The current row now shows another device, or none; without a click
    // (a right press on the same row makes none) the details and Finish
    // would act on the removed one.
    SelectCurrentRow();
}

// The selection list and the host list operations that keep it in step.
// An entry is "address:port:MAC=state". Its key and state are split at the
// last "=", so an address that holds "=" (a host may add any text) still
// reads back; keys compare without regard to case.
#include "Mainf.h"

#include <limits.h>

namespace {

const char *const NoMAC = "00:00:00:00:00:00";

String SelectionKey(const String &addressPort, const String &mac) {
    return addressPort + ":" + (mac.empty() ? String(NoMAC) : mac);
}

void SplitEntry(const String &entry, String &key, String &state) {
    size_t eq = entry.rfind('=');
    if (eq == String::npos) {
        key = entry;
        state.clear();
    } else {
        key = entry.substr(0, eq);
        state = entry.substr(eq + 1);
    }
}

// The decimal number at the start of text; 0 when it starts with no digit.
int LeadingNumber(const String &text) {
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
        if (value > INT_MAX) return INT_MAX;
    }
    return (int)value;
}

} // namespace

int TMainForm::FindSelection(const String &Key) const {
    String key, state;
    for (int i = 0; i < Selection->GetCount(); i++) {
        SplitEntry(Selection->GetString(i), key, state);
        if (SameText(key, Key)) return i;
    }
    return -1;
}

void TMainForm::AddSelection(const String &AddressPort, const String &MAC) {
    String key = SelectionKey(AddressPort, MAC);
    int i = FindSelection(key);
    if (i >= 0)
        Selection->SetString(i, key + "=1");
    else
        Selection->Add(key + "=1");
}

void TMainForm::RemoveSelection(const String &AddressPort, const String &MAC) {
    int i = FindSelection(SelectionKey(AddressPort, MAC));
    if (i >= 0) Selection->Delete(i);
}

String TMainForm::GetSelectionState(const String &AddressPort, const String &MAC) const {
    int i = FindSelection(SelectionKey(AddressPort, MAC));
    if (i < 0) return "0";
    String key, state;
    SplitEntry(Selection->GetString(i), key, state);
    return state.empty() ? String("0") : state;
}

void TMainForm::ClearSelection() {
    Selection->Clear();
}

void TMainForm::MoveSelection(const String &OldAddressPort, const String &NewAddressPort,
                              const String &MAC) {
    int from = FindSelection(SelectionKey(OldAddressPort, MAC));
    if (from < 0) return;
    String newKey = SelectionKey(NewAddressPort, MAC);
    String key, state;
    SplitEntry(Selection->GetString(from), key, state);
    if (state.empty()) state = "0";
    int to = FindSelection(newKey);
    if (to == from) return;
    if (to < 0) {
        Selection->SetString(from, newKey + "=" + state);
        return;
    }
    // One entry per key: a device handed over at its new place already is
    // not handed over twice.
    if (GetSelectionState(NewAddressPort, MAC) < state)
        Selection->SetString(to, newKey + "=" + state);
    Selection->Delete(from);
}

void TMainForm::DropUnfinishedTicks() {
    String key, state;
    for (int i = 0; i < Selection->GetCount(); i++) {
        SplitEntry(Selection->GetString(i), key, state);
        if (state == "1") Selection->SetString(i, key + "=0");
    }
}

int TMainForm::CollectSelected(TUsedDeviceList &List) {
    int count = 0;
    String key, state;
    for (int i = 0; i < Selection->GetCount(); i++) {
        SplitEntry(Selection->GetString(i), key, state);
        if (state != "1") continue;
        Selection->SetString(i, key + "=2");
        size_t first = key.find(':');
        TUsedDevice device;
        device.IP = key.substr(0, first);
        if (first != String::npos) device.Port = LeadingNumber(key.substr(first + 1));
        List.push_back(device);
        count++;
    }
    return count;
}

int TMainForm::RemoveUsedDevice(const String &Address, int Port) {
    String prefix = Address + ":" + IntToStr(Port) + ":";
    String key, state;
    for (int i = 0; i < Selection->GetCount();) {
        const String &entry = Selection->GetString(i);
        SplitEntry(entry, key, state);
        if (entry.compare(0, prefix.size(), prefix) == 0 && state == "2")
            Selection->Delete(i);
        else
            i++;
    }
    return 0;
}

int TMainForm::AddUsedDevice(TUsedDeviceList &List, const String &Address, int Port) {
    for (const TUsedDevice &used : List)
        if (used.IP == Address && used.Port == Port) return -1;
    String key = Address + ":" + IntToStr(Port);
    for (const TManualDevice &device : ManualDevices) {
        if (device.Address != Address || device.Port != Port) continue;
        if (GetSelectionState(key, device.MAC) == "0") {
            AddSelection(key, device.MAC);
            CollectSelected(List);
        }
        return 0;
    }
    TManualDevice device;
    device.Address = Address;
    device.Port = Port;
    device.Manual = 1;
    ManualDevices.push_back(device);
    AddSelection(key, NoMAC);
    CollectSelected(List);
    return 0;
}

void TMainForm::SetSelectedDevice(const String &Address, uint16_t Port) {
    SelectedAddress = Address;
    SelectedPort = Port;
    String text = Address.empty() ? String("None") : Address + ":" + IntToStr(Port);
    SelDevEdit1->SetText(text);
    SelDevEdit2->SetText(text);
}

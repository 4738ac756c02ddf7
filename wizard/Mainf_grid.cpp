// The device grid: search results of the listed types, then the devices
// added by address; owner drawing of every cell and the mouse cursor.
#include "Mainf.h"

#include <stdlib.h>

namespace {

const TColor GridColor = RGBToColor(0xDEDFE0);
const TColor HeaderColor = RGBToColor(0x6BAFE7);
const TColor LinkColor = RGBToColor(0x2E78C3);
const TColor UntickedTextColor = RGBToColor(0x888888);
const TColor HighlightColor = RGBToColor(0xBEC2CE);
const int ModelColumnNarrowing = 17;

// The hidden index of a row: -1 when the cell holds no decimal number.
int HiddenIndex(const TStringGrid *grid, int row) {
    String text = grid->GetCell(GridIndexColumn, row);
    if (text.empty() || text.size() > 9) return -1;
    for (char c : text)
        if (c < '0' || c > '9') return -1;
    return atoi(text.c_str());
}

} // namespace

bool IsListedDeviceType(uint8_t Type) {
    switch (Type) {
    case 2:
    case 3:
    case 4:
    case 6:
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
        return true;
    default:
        return false;
    }
}

int TMainForm::GetSearchIndex(int Row) const {
    int v = HiddenIndex(StringGrid, Row);
    return v >= 0 && v < ManualIndexBase ? v : -1;
}

int TMainForm::GetManualIndex(int Row) const {
    int v = HiddenIndex(StringGrid, Row);
    return v >= ManualIndexBase ? v - ManualIndexBase : -1;
}

void TMainForm::ClearGrid() {
    for (int r = 1; r < StringGrid->GetRowCount(); r++)
        for (int c = 0; c <= GridIndexColumn; c++) StringGrid->SetCell(c, r, "");
    StringGrid->SetRowCount(2);
}

void TMainForm::FillDeviceGrid() {
    ClearGrid();
    StringGrid->SetColWidth(5, ModelColWidth);
    // One more row for every device after the first; the ninth device
    // brings the scroll bar, so the model column gives way to it.
    auto grow = [this](int n) {
        if (n > 0) StringGrid->SetRowCount(StringGrid->GetRowCount() + 1);
        if (StringGrid->GetRowCount() == 10)
            StringGrid->SetColWidth(5, StringGrid->GetColWidth(5) - ModelColumnNarrowing);
    };
    int listed = 0;
    for (int j = 0; j < Udps->GetCount(); j++) {
        vxlapi::TUdpsDevice device;
        if (Udps->GetDevice(j, &device) != 0) continue;
        if (!IsListedDeviceType((uint8_t)device.DevTypeNum)) continue;
        grow(listed);
        int r = listed + 1;
        StringGrid->SetCell(1, r, device.Name);
        StringGrid->SetCell(2, r, device.MAC);
        StringGrid->SetCell(4, r, "Change IP");
        StringGrid->SetCell(3, r, device.IP + ":" + IntToStr(device.Port));
        StringGrid->SetCell(5, r, device.DevType);
        StringGrid->SetCell(
            0, r, GetSelectionState(StringGrid->GetCell(3, r), StringGrid->GetCell(2, r)));
        StringGrid->SetCell(GridIndexColumn, r, IntToStr(j));
        listed++;
    }
    for (size_t k = 0; k < ManualDevices.size(); k++) {
        const TManualDevice &device = ManualDevices[k];
        int n = listed + (int)k;
        grow(n);
        int r = n + 1;
        StringGrid->SetCell(1, r, device.Name);
        StringGrid->SetCell(2, r, device.MAC);
        StringGrid->SetCell(3, r, device.Address + ":" + IntToStr(device.Port));
        StringGrid->SetCell(5, r, device.Model);
        StringGrid->SetCell(
            0, r, GetSelectionState(StringGrid->GetCell(3, r), StringGrid->GetCell(2, r)));
        StringGrid->SetCell(GridIndexColumn, r, IntToStr(ManualIndexBase + (long long)k));
        StringGrid->SetCell(4, r, device.Manual != 0 ? "Manually" : "Remote");
    }
}

void TMainForm::StringGridDrawCell(TObject *, int ACol, int ARow, const TRect &Rect,
                                   TGridDrawState) {
    TCanvas *canvas = StringGrid->Canvas;
    const String text = StringGrid->GetCell(ACol, ARow);
    auto centredX = [&]() { return Rect.Left + (Rect.Width() - canvas->TextWidth(text)) / 2; };

    if (ARow == 0) {
        canvas->FillRect(Rect);
        canvas->TextOut(centredX(), Rect.Top + 2, text);
        return;
    }

    const String state = StringGrid->GetCell(0, ARow);
    if (state == "1") {
        bool link = ACol == 3 || (ACol == 4 && GetSearchIndex(ARow) != -1);
        canvas->Font->SetStyle(link ? TFontStyles() << fsUnderline : TFontStyles());
        canvas->Font->SetColor(link ? LinkColor : clBlack);
    } else {
        canvas->Font->SetStyle(TFontStyles());
        canvas->Font->SetColor(UntickedTextColor);
    }

    if (ARow == StringGrid->GetRow()) {
        if (GridActive) {
            canvas->Brush->SetColor(HighlightColor);
            canvas->Pen->SetColor(HighlightColor);
            canvas->MoveTo(Rect.Right, Rect.Top);
            canvas->LineTo(Rect.Right, Rect.Bottom);
        } else {
            canvas->Brush->SetColor(GridColor);
        }
    }
    canvas->FillRect(Rect);

    // A state's box stands for it: its digit is not drawn, since the box
    // would not cover a glyph that starts at the digit's own left edge.
    const bool boxed = ACol == 0 && (state == "0" || state == "1" || state == "2");
    if (ACol >= 2 && ACol <= 4)
        canvas->TextOut(centredX(), Rect.Top + 2, text);
    else if (!boxed)
        canvas->TextOut(Rect.Left + 2, Rect.Top + 2, text);

    if (!boxed) return;
    TRect box(Rect.Left + 3, Rect.Top + 3, Rect.Right - 3, Rect.Bottom - 3);
    canvas->Pen->SetColor(clBlack);
    canvas->Brush->SetColor(state == "2" ? HighlightColor : clWhite);
    canvas->Rectangle(box);
    if (state != "0") {
        canvas->Pen->SetWidth(2);
        canvas->MoveTo(box.Left + 3, box.Top + 3);
        canvas->LineTo(box.Right - 4, box.Bottom - 4);
        canvas->MoveTo(box.Left + 3, box.Bottom - 4);
        canvas->LineTo(box.Right - 4, box.Top + 3);
    }
    canvas->Pen->SetWidth(1);
}

void TMainForm::StringGridMouseMove(TObject *, TShiftState, int X, int Y) {
    int col = -1, row = -1;
    StringGrid->MouseToCell(X, Y, col, row);
    bool hand = false;
    if (row >= 1 && StringGrid->Cells[0][row] == "1") {
        String text = StringGrid->GetCell(col, row);
        hand = (col == 4 && text != "Remote") || (col == 3 && !text.empty());
    }
    StringGrid->SetCursor(hand ? crHandPoint : crDefault);
}

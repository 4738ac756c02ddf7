// TProgressBar.
#include "vcl_extctrls.h"
#include "vcl_reader.h"

// Draws a value between two limits as a row of blocks. SetMin and SetMax push the other limit
// along when the two would cross, then send Position through SetPosition, which clamps it to the
// range and repaints on a change.
TProgressBar::TProgressBar(TComponent *AOwner) : TWinControl(AOwner) {
    Width = 150, Height = 16;
}

void TProgressBar::SetMin(int v) {
    Min = v;
    if (Max < Min) Max = Min;
    SetPosition(Position);
    Invalidate();
}

void TProgressBar::SetMax(int v) {
    Max = v;
    if (Min > Max) Min = Max;
    SetPosition(Position);
    Invalidate();
}

void TProgressBar::SetPosition(int v) {
    if (v < Min) v = Min;
    if (v > Max) v = Max;
    if (v == Position) return;
    Position = v;
    Invalidate();
}

void TProgressBar::Paint() {
    TRect r = GetClientRect();
    Canvas->Brush->SetColor(clBtnFace);
    Canvas->FillRect(r);
    Canvas->Pen->SetColor(clBtnShadow);
    Canvas->Brush->SetStyle(bsClear);
    Canvas->Rectangle(r);
    // Also keeps the division below from having a zero divisor.
    if (Max <= Min || Position <= Min) return;
    // Blocks, as the platform's bar draws them.
    int inner = Width - 4, block = (Height - 4) * 2 / 3 + 2;
    // Widened so the product cannot overflow an int. At 150 by 16, inner is 146 and a block 10;
    // position 50 of 0 to 100 fills 73 pixels, with blocks starting every 12.
    int filled = (int)((long long)inner * (Position - Min) / (Max - Min));
    Canvas->Brush->SetStyle(bsSolid);
    Canvas->Brush->SetColor(clHighlight);
    for (int x = 0; x < filled; x += block + 2) {
        // The last block is cut at the filled length: the one at 72 is 1 pixel wide.
        int w = x + block > filled ? filled - x : block;
        Canvas->FillRect(TRect(2 + x, 2, 2 + x + w, Height - 2));
    }
}

bool TProgressBar::GetPropText(const String &p, String &v) const {
    if (p == "Min")
        v = IntToStr(Min);
    else if (p == "Max")
        v = IntToStr(Max);
    else if (p == "Position")
        v = IntToStr(Position);
    else
        return TWinControl::GetPropText(p, v);
    return true;
}

bool TProgressBar::SetProp(const String &p, const TPropArgs &a, TFormReader &r) {
    if (p == "Min")
        SetMin(a.Int());
    else if (p == "Max")
        SetMax(a.Int());
    else if (p == "Position")
        SetPosition(a.Int());
    else
        return TWinControl::SetProp(p, a, r);
    return true;
}

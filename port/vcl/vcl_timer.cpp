// TTimer and TProgressBar.
#include "vcl_extctrls.h"
#include "vcl_loop.h"

TTimer::TTimer(TComponent *AOwner) : TComponent(AOwner) {
    vxvcl::AddTimer(this);
    Restart();
}

TTimer::~TTimer() {
    vxvcl::RemoveTimer(this);
}

void TTimer::Restart() {
    Due = vxvcl::NowMs() + Interval;
}

void TTimer::SetEnabled(bool v) {
    if (v == Enabled) return;
    Enabled = v;
    if (v) Restart();
}

void TTimer::SetInterval(unsigned ms) {
    if (ms == Interval) return;
    Interval = ms;
    Restart();
}

void TTimer::Tick() {
    if (!Enabled || IsDestroying()) return;
    Restart();
    if (OnTimer) vxvcl::Guard([this] { OnTimer(this); });
}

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
    if (Max <= Min || Position <= Min) return;
    // Blocks, as the platform's bar draws them.
    int inner = Width - 4, block = (Height - 4) * 2 / 3 + 2;
    int filled = (int)((long long)inner * (Position - Min) / (Max - Min));
    Canvas->Brush->SetStyle(bsSolid);
    Canvas->Brush->SetColor(clHighlight);
    for (int x = 0; x < filled; x += block + 2) {
        int w = x + block > filled ? filled - x : block;
        Canvas->FillRect(TRect(2 + x, 2, 2 + x + w, Height - 2));
    }
}

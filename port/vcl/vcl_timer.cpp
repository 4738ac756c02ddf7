// TTimer.
#include "vcl_extctrls.h"
#include "vcl_loop.h"
#include "vcl_reader.h"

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

bool TTimer::GetPropText(const String &p, String &v) const {
    if (p == "Enabled")
        v = VxBoolText(Enabled);
    else if (p == "Interval")
        v = IntToStr(Interval);
    else
        return TComponent::GetPropText(p, v);
    return true;
}

bool TTimer::SetProp(const String &p, const TPropArgs &a, TFormReader &r) {
    if (p == "Enabled")
        SetEnabled(a.Bool());
    else if (p == "Interval")
        SetInterval((unsigned)(a.Int() < 0 ? 0 : a.Int()));
    else if (p == "OnTimer")
        r.Event(a, OnTimer);
    else
        return TComponent::SetProp(p, a, r);
    return true;
}

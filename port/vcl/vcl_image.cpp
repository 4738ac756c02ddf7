// TImage.
#include "vcl_extctrls.h"
#include "vcl_reader.h"

// Shows a picture it owns, at its own size or stretched over the control. The picture's OnChange
// is tied to PictureChanged, which fits the bounds under AutoSize and repaints.
TImage::TImage(TComponent *AOwner) : TControl(AOwner), Picture(new TPicture) {
    Width = 105, Height = 105;
    Picture->OnChange = [this] { PictureChanged(); };
}

TImage::~TImage() {
    // Unhooked first, so deleting the picture cannot call back into an image being destroyed.
    Picture->OnChange = nullptr;
    delete Picture;
}

void TImage::PictureChanged() {
    // A picture without width leaves the bounds alone, so the control does not collapse to
    // nothing.
    if (AutoSize && Picture->GetWidth() > 0)
        SetBounds(Left, Top, Picture->GetWidth(), Picture->GetHeight());
    Invalidate();
}

void TImage::SetAutoSize(bool v) {
    AutoSize = v;
    // Called directly, so switching AutoSize on fits the present picture at once.
    PictureChanged();
}

void TImage::SetStretch(bool v) {
    if (v != Stretch) Stretch = v, Invalidate();
}

void TImage::Paint() {
    if (Picture->GetBitmap()->Empty()) return;
    if (Stretch)
        Canvas->StretchDraw(GetClientRect(), Picture->GetBitmap());
    else
        Canvas->Draw(0, 0, Picture->GetBitmap());
}

bool TImage::GetPropText(const String &p, String &v) const {
    if (p == "AutoSize")
        v = VxBoolText(AutoSize);
    else if (p == "Picture.Width")
        v = IntToStr(Picture->GetWidth());
    else if (p == "Picture.Height")
        v = IntToStr(Picture->GetHeight());
    else
        return TControl::GetPropText(p, v);
    return true;
}

bool TImage::SetProp(const String &p, const TPropArgs &a, TFormReader &r) {
    if (p == "AutoSize")
        SetAutoSize(a.Bool());
    else if (p == "Stretch")
        SetStretch(a.Bool());
    else if (p == "Picture") {
        TBitmap b;
        r.LoadPicture(a, &b);
        Picture->Assign(&b);
    } else
        return TControl::SetProp(p, a, r);
    return true;
}

// Bitmaps and pictures.
#include "vcl_graphics.h"

// Keeps pixels as rows of three bytes without padding and copies images between graphic types.
// TPicture passes its sources through TBitmap::Assign, where null or an unknown type leaves an
// empty bitmap.
void TBitmap::SetSize(int w, int h) {
    if (w < 0) w = 0;
    if (h < 0) h = 0;
    Width = w;
    Height = h;
    Pixels.assign((size_t)w * (size_t)h * 3u, 0);
}

void TBitmap::Assign(const TGraphic *source) {
    if (source == nullptr) {
        SetSize(0, 0);
        return;
    }
    if (const TBitmap *b = dynamic_cast<const TBitmap *>(source)) {
        if (b != this) *this = *b;
        return;
    }
    if (const TJPEGImage *j = dynamic_cast<const TJPEGImage *>(source)) {
        *this = j->GetDecoded();
        return;
    }
    SetSize(0, 0);
}

TColor TBitmap::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width || y >= Height) return clNone;
    // At width 10, pixel (2, 1) starts at byte (10 + 2) * 3 = 36.
    const unsigned char *p = &Pixels[((size_t)y * (size_t)Width + (size_t)x) * 3u];
    return (TColor)(p[0] | (p[1] << 8) | (p[2] << 16));
}

void TPicture::Assign(const TGraphic *g) {
    Bitmap.Assign(g);
    // Called after the copy, so the handler finds the new image.
    if (OnChange) OnChange();
}

void TPicture::LoadFromResourceName(HINSTANCE Instance, const String &name) {
    TResourceStream stream(Instance, name, "JPG");
    TJPEGImage jpeg;
    jpeg.LoadFromStream(&stream);
    Assign(&jpeg);
}

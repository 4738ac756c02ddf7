// Fonts, brushes, pens, the canvas every control paints through, and
// pictures (bitmaps and JPEG images).
#ifndef VX_VCL_GRAPHICS_H
#define VX_VCL_GRAPHICS_H

#include <functional>
#include <memory>
#include <vector>

#include "vcl_classes.h"
#include "vcl_types.h"

// Font: Height < 0 is the character height in pixels (-11: 8 point).
class TFont : public TObject {
public:
    String ClassName() const override { return "TFont"; }
    const String &GetName() const { return Name; }
    void SetName(const String &v);
    int GetHeight() const { return Height; }
    void SetHeight(int v);
    // Points at 96 pixels per inch.
    int GetSize() const;
    void SetSize(int points);
    TFontStyles GetStyle() const { return Style; }
    void SetStyle(TFontStyles v);
    TColor GetColor() const { return Color; }
    void SetColor(TColor v);
    void Assign(const TFont &other);
    // Called after every change (the owning control repaints).
    std::function<void()> OnChange;

private:
    void Changed();
    String Name = "MS Sans Serif";
    int Height = -11;
    TFontStyles Style;
    TColor Color = clWindowText;
};

class TBitmap;

// A brush: a solid colour, or a pattern (its own copy of a bitmap) tiled
// from the origin of the canvas it fills.
class TBrush : public TObject {
public:
    TBrush();
    ~TBrush() override;
    String ClassName() const override { return "TBrush"; }
    TColor GetColor() const { return Color; }
    void SetColor(TColor v);
    TBrushStyle GetStyle() const { return Style; }
    void SetStyle(TBrushStyle v);
    // Copies the bitmap (null: no pattern); the caller keeps its own.
    void SetBitmap(const TBitmap *bmp);
    const TBitmap *GetBitmap() const { return Pattern.get(); }
    void Assign(const TBrush &other);
    std::function<void()> OnChange;

private:
    void Changed();
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
    std::shared_ptr<TBitmap> Pattern;
};

class TPen : public TObject {
public:
    String ClassName() const override { return "TPen"; }
    TColor GetColor() const { return Color; }
    void SetColor(TColor v) { Color = v; }
    int GetWidth() const { return Width; }
    void SetWidth(int v) { Width = v < 1 ? 1 : v; }

private:
    TColor Color = clBlack;
    int Width = 1;
};

// One drawing operation as the canvas recorded it (coordinates of the
// control's client area).
struct TCanvasOp {
    enum Kind { FillRect, FrameRect, Rectangle, Line, TextOut, Picture, FocusRect };
    explicit TCanvasOp(Kind k, TRect r = TRect(), TPoint from = TPoint(), TPoint to = TPoint(),
                       const String &text = String())
        : Op(k), Rect(r), From(from), To(to), Text(text) {}
    Kind Op;
    TRect Rect;            // FillRect, FrameRect, Rectangle, Picture, FocusRect; Text: its box
    TPoint From, To;       // Line
    String Text;           // Text
    TColor Brush = clNone; // fill colour (clNone: no fill); RRGGBB resolved
    bool Pattern = false;  // filled with a pattern bitmap
    TColor Pen = clNone;   // outline or line colour
    int PenWidth = 1;
    TColor FontColor = clNone;
    TFontStyles FontStyle;
    int FontHeight = 0;
};

// Where a canvas draws for real (the windowed mode provides one).
class TCanvasTarget {
public:
    virtual ~TCanvasTarget() = default;
    virtual void FillRect(const TRect &r, TColor rgb) = 0;
    virtual void FillPattern(const TRect &r, const TBitmap &bmp, TPoint origin) = 0;
    virtual void Line(TPoint a, TPoint b, TColor rgb, int width) = 0;
    virtual void FrameRect(const TRect &r, TColor rgb, int width) = 0;
    // A frame of every other pixel.
    virtual void DottedFrame(const TRect &r, TColor rgb) = 0;
    virtual void Text(int x, int y, const String &s, const TFont &f) = 0;
    virtual void Picture(const TRect &r, const TBitmap &bmp) = 0;
    virtual int TextWidth(const String &s, const TFont &f) = 0;
    virtual int TextHeight(const String &s, const TFont &f) = 0;
};

// The canvas of a control: the current brush, pen, font and pen position;
// every operation is recorded (the operations of the control's last paint
// stay readable) and, in windowed mode, drawn.
class TCanvas : public TObject {
public:
    TCanvas();
    ~TCanvas() override;
    String ClassName() const override { return "TCanvas"; }
    TBrush *const Brush;
    TPen *const Pen;
    TFont *const Font;

    void FillRect(const TRect &r);
    void FrameRect(const TRect &r);
    // The focus mark: a dotted frame just inside r.
    void DrawFocusRect(const TRect &r);
    // Outline with the pen, inside filled with the brush.
    void Rectangle(int x1, int y1, int x2, int y2);
    void Rectangle(const TRect &r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void TextOut(int x, int y, const String &text);
    void Draw(int x, int y, const TBitmap *bmp);
    void StretchDraw(const TRect &r, const TBitmap *bmp);
    int TextWidth(const String &text);
    int TextHeight(const String &text);
    TPoint GetPenPos() const { return PenPos; }

    // The operations recorded since the last BeginPaint.
    const std::vector<TCanvasOp> &GetOps() const { return Ops; }
    // Starts a paint: the record is cleared; target (may be null) draws for
    // real with the control's client origin at (x, y) of the target.
    void BeginPaint(TCanvasTarget *target, TPoint origin);
    void EndPaint();
    // The pattern origin of the control's brush fills.
    void SetPatternOrigin(TPoint p) { PatternOrigin = p; }

private:
    TRect Offset(const TRect &r) const;
    std::vector<TCanvasOp> Ops;
    TCanvasTarget *Target = nullptr;
    TPoint Origin, PenPos, PatternOrigin;
};

class TGraphic : public TObject {
public:
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    virtual bool Empty() const { return GetWidth() == 0 || GetHeight() == 0; }
};

// Pixels as 8-bit red, green, blue triples, rows top down.
class TBitmap : public TGraphic {
public:
    String ClassName() const override { return "TBitmap"; }
    int GetWidth() const override { return Width; }
    int GetHeight() const override { return Height; }
    void SetSize(int w, int h);
    // Copies a bitmap or a decoded JPEG image.
    void Assign(const TGraphic *source);
    const unsigned char *GetPixels() const { return Pixels.data(); }
    unsigned char *GetPixels() { return Pixels.data(); }
    // 0x00BBGGRR of the pixel; clNone outside.
    TColor GetPixel(int x, int y) const;

private:
    int Width = 0, Height = 0;
    std::vector<unsigned char> Pixels;
};

// A JPEG picture decoded with libjpeg; EInvalidGraphic when the data is
// not a JPEG picture.
class TJPEGImage : public TGraphic {
public:
    String ClassName() const override { return "TJPEGImage"; }
    int GetWidth() const override { return Decoded.GetWidth(); }
    int GetHeight() const override { return Decoded.GetHeight(); }
    void LoadFromStream(TStream *stream);
    const TBitmap &GetDecoded() const { return Decoded; }

private:
    TBitmap Decoded;
};

// The picture of an image control: its own bitmap copy.
class TPicture : public TObject {
public:
    String ClassName() const override { return "TPicture"; }
    void Assign(const TGraphic *g);
    // A JPEG resource (type "JPG") of the module.
    void LoadFromResourceName(HINSTANCE Instance, const String &name);
    TBitmap *GetBitmap() { return &Bitmap; }
    const TBitmap *GetBitmap() const { return &Bitmap; }
    int GetWidth() const { return Bitmap.GetWidth(); }
    int GetHeight() const { return Bitmap.GetHeight(); }
    std::function<void()> OnChange;

private:
    TBitmap Bitmap;
};

#endif

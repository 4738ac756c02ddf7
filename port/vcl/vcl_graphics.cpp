// Fonts, brushes and the canvas: every operation recorded, and drawn when
// a target is set.
#include "vcl_graphics.h"

#include "vcl_text.h"

void TFont::Changed() {
    if (OnChange) OnChange();
}
void TFont::SetName(const String &v) {
    if (v != Name) Name = v, Changed();
}
void TFont::SetHeight(int v) {
    if (v != Height) Height = v, Changed();
}
int TFont::GetSize() const {
    int h = Height < 0 ? -Height : Height;
    return (h * 72 + 48) / 96;
}
void TFont::SetSize(int points) {
    SetHeight(-((points * 96 + 36) / 72));
}
void TFont::SetStyle(TFontStyles v) {
    if (v != Style) Style = v, Changed();
}
void TFont::SetColor(TColor v) {
    if (v != Color) Color = v, Changed();
}
void TFont::Assign(const TFont &other) {
    if (Name == other.Name && Height == other.Height && Style == other.Style &&
        Color == other.Color)
        return;
    Name = other.Name;
    Height = other.Height;
    Style = other.Style;
    Color = other.Color;
    Changed();
}

TBrush::TBrush() = default;
TBrush::~TBrush() = default;
void TBrush::Changed() {
    if (OnChange) OnChange();
}
void TBrush::SetColor(TColor v) {
    if (v != Color) Color = v, Changed();
}
void TBrush::SetStyle(TBrushStyle v) {
    if (v != Style) Style = v, Changed();
}
void TBrush::SetBitmap(const TBitmap *bmp) {
    if (bmp == nullptr || bmp->Empty())
        Pattern.reset();
    else
        Pattern = std::make_shared<TBitmap>(*bmp);
    Changed();
}
void TBrush::Assign(const TBrush &other) {
    Color = other.Color;
    Style = other.Style;
    Pattern = other.Pattern;
    Changed();
}

TCanvas::TCanvas() : Brush(new TBrush), Pen(new TPen), Font(new TFont) {}

TCanvas::~TCanvas() {
    delete Brush;
    delete Pen;
    delete Font;
}

TRect TCanvas::Offset(const TRect &r) const {
    return TRect(r.Left + Origin.x, r.Top + Origin.y, r.Right + Origin.x, r.Bottom + Origin.y);
}

void TCanvas::BeginPaint(TCanvasTarget *target, TPoint origin) {
    Ops.clear();
    Target = target;
    Origin = origin;
}

void TCanvas::EndPaint() {
    Target = nullptr;
}

void TCanvas::FillRect(const TRect &r) {
    if (Brush->GetStyle() == bsClear) return;
    TCanvasOp op(TCanvasOp::FillRect, r);
    op.Brush = ColorToRGB(Brush->GetColor());
    op.Pattern = Brush->GetBitmap() != nullptr;
    Ops.push_back(op);
    if (Target == nullptr || r.Width() <= 0 || r.Height() <= 0) return;
    if (op.Pattern)
        Target->FillPattern(Offset(r), *Brush->GetBitmap(),
                            TPoint(PatternOrigin.x + Origin.x, PatternOrigin.y + Origin.y));
    else
        Target->FillRect(Offset(r), op.Brush);
}

void TCanvas::FrameRect(const TRect &r) {
    TCanvasOp op(TCanvasOp::FrameRect, r);
    op.Pen = ColorToRGB(Brush->GetColor());
    Ops.push_back(op);
    if (Target != nullptr) Target->FrameRect(Offset(r), op.Pen, 1);
}

void TCanvas::DrawFocusRect(const TRect &r) {
    TCanvasOp op(TCanvasOp::FocusRect, r);
    op.Pen = ColorToRGB(clWindowText);
    Ops.push_back(op);
    if (Target != nullptr && r.Width() > 0 && r.Height() > 0)
        Target->DottedFrame(Offset(r), op.Pen);
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    TCanvasOp op(TCanvasOp::Rectangle, TRect(x1, y1, x2, y2));
    op.Brush = Brush->GetStyle() == bsClear ? clNone : ColorToRGB(Brush->GetColor());
    op.Pen = ColorToRGB(Pen->GetColor());
    op.PenWidth = Pen->GetWidth();
    Ops.push_back(op);
    if (Target == nullptr) return;
    TRect r = Offset(op.Rect);
    if (op.Brush != clNone) Target->FillRect(r, op.Brush);
    Target->FrameRect(r, op.Pen, op.PenWidth);
}

void TCanvas::MoveTo(int x, int y) {
    PenPos = TPoint(x, y);
}

void TCanvas::LineTo(int x, int y) {
    TCanvasOp op(TCanvasOp::Line, TRect(), PenPos, TPoint(x, y));
    op.Pen = ColorToRGB(Pen->GetColor());
    op.PenWidth = Pen->GetWidth();
    Ops.push_back(op);
    if (Target != nullptr)
        Target->Line(TPoint(PenPos.x + Origin.x, PenPos.y + Origin.y),
                     TPoint(x + Origin.x, y + Origin.y), op.Pen, op.PenWidth);
    PenPos = TPoint(x, y);
}

void TCanvas::TextOut(int x, int y, const String &text) {
    int w = TextWidth(text), h = TextHeight(text);
    TCanvasOp op(TCanvasOp::TextOut, TRect(x, y, x + w, y + h), TPoint(), TPoint(), text);
    if (Brush->GetStyle() != bsClear) op.Brush = ColorToRGB(Brush->GetColor());
    op.FontColor = ColorToRGB(Font->GetColor());
    op.FontStyle = Font->GetStyle();
    op.FontHeight = Font->GetHeight();
    Ops.push_back(op);
    if (Target != nullptr) Target->Text(x + Origin.x, y + Origin.y, text, *Font);
}

void TCanvas::Draw(int x, int y, const TBitmap *bmp) {
    if (bmp == nullptr || bmp->Empty()) return;
    StretchDraw(TRect(x, y, x + bmp->GetWidth(), y + bmp->GetHeight()), bmp);
}

void TCanvas::StretchDraw(const TRect &r, const TBitmap *bmp) {
    if (bmp == nullptr || bmp->Empty()) return;
    Ops.push_back(TCanvasOp(TCanvasOp::Picture, r));
    if (Target != nullptr) Target->Picture(Offset(r), *bmp);
}

int TCanvas::TextWidth(const String &text) {
    return Target ? Target->TextWidth(text, *Font) : vxvcl::MeasureText(text, *Font);
}

int TCanvas::TextHeight(const String &text) {
    return Target ? Target->TextHeight(text, *Font) : vxvcl::MeasureTextHeight(*Font);
}

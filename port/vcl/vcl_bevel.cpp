// TBevel.
#include "vcl_extctrls.h"
#include "vcl_reader.h"

// Draws a decorative box, frame or line in two colours, shadow and highlight. Style decides which
// of them comes first and Shape which lines Paint draws; the setters repaint only on a real
// change. SetProp takes both as words from a form definition, while GetPropText gives Shape back
// as its number.
TBevel::TBevel(TComponent *AOwner) : TControl(AOwner) {
    Width = 50, Height = 50;
}

void TBevel::SetShape(TBevelShape s) {
    if (s != Shape) Shape = s, Invalidate();
}

void TBevel::SetStyle(TBevelStyle s) {
    if (s != Style) Style = s, Invalidate();
}

void TBevel::Paint() {
    TColor dark = clBtnShadow, light = clBtnHighlight;
    TColor first = Style == bsLowered ? dark : light, second = Style == bsLowered ? light : dark;
    int w = Width, h = Height;
    auto line = [&](TColor c, int x1, int y1, int x2, int y2) {
        Canvas->Pen->SetColor(c);
        Canvas->MoveTo(x1, y1);
        Canvas->LineTo(x2, y2);
    };
    switch (Shape) {
    case bsBox:
        // The first colour takes the left and top edges, the second the right and bottom, so a
        // lowered box is dark at the top left.
        line(first, 0, h - 1, 0, 0), line(first, 0, 0, w - 1, 0);
        line(second, w - 1, 0, w - 1, h - 1), line(second, w - 1, h - 1, 0, h - 1);
        break;
    case bsFrame:
        // Two rectangles one pixel apart: at 50 by 50 the first colour has its right side at x =
        // 48, the second at x = 49.
        line(first, 0, 0, w - 1, 0), line(first, 0, 0, 0, h - 1);
        line(first, w - 2, 0, w - 2, h - 1), line(first, 0, h - 2, w - 1, h - 2);
        line(second, 1, 1, w - 2, 1), line(second, 1, 1, 1, h - 2);
        line(second, w - 1, 0, w - 1, h), line(second, 0, h - 1, w, h - 1);
        break;
    case bsTopLine:
        line(first, 0, 0, w, 0), line(second, 0, 1, w, 1);
        break;
    case bsBottomLine:
        line(first, 0, h - 2, w, h - 2), line(second, 0, h - 1, w, h - 1);
        break;
    case bsLeftLine:
        line(first, 0, 0, 0, h), line(second, 1, 0, 1, h);
        break;
    case bsRightLine:
        line(first, w - 2, 0, w - 2, h), line(second, w - 1, 0, w - 1, h);
        break;
    case bsSpacer:
        break;
    }
}

bool TBevel::GetPropText(const String &p, String &v) const {
    if (p == "Shape")
        v = IntToStr(Shape);
    else
        return TControl::GetPropText(p, v);
    return true;
}

bool TBevel::SetProp(const String &p, const TPropArgs &a, TFormReader &r) {
    // The result is cast straight to TBevelShape, so the words must stay in the order of its
    // values.
    if (p == "Shape")
        SetShape((TBevelShape)a.Enum({"bsBox", "bsFrame", "bsTopLine", "bsBottomLine", "bsLeftLine",
                                      "bsRightLine", "bsSpacer"}));
    else if (p == "Style")
        SetStyle((TBevelStyle)a.Enum({"bsLowered", "bsRaised"}));
    else
        return TControl::SetProp(p, a, r);
    return true;
}

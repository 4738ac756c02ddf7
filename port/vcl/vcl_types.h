// Value types of the component layer: text, colours, rectangles, sets and
// the enumerations that the components' properties take.
#ifndef VX_VCL_TYPES_H
#define VX_VCL_TYPES_H

#include <cstdint>
#include <functional>
#include <string>

// The platform's own types and numbers come first.
#include "vxwin.h"

// Text is UTF-8 in a std::string.
typedef std::string String;
typedef std::string AnsiString;

typedef unsigned short WORD;
typedef unsigned char BYTE;

// A colour as the class library keeps it: 0x00BBGGRR, or a system colour
// (0x80000000 | index) that ColorToRGB resolves.
typedef int32_t TColor;

// #RRGGBB as written in the definitions and read by the UI script.
inline TColor RGBToColor(uint32_t rrggbb) {
    return (TColor)(((rrggbb & 0xFF) << 16) | (rrggbb & 0xFF00) | ((rrggbb >> 16) & 0xFF));
}
const TColor clBlack = 0x000000;
const TColor clWhite = 0xFFFFFF;
const TColor clGray = 0x808080;
const TColor clSilver = 0xC0C0C0;
const TColor clRed = 0x0000FF;
const TColor clBlue = 0xFF0000;
const TColor clNavy = 0x800000;
const TColor clNone = 0x1FFFFFFF;
const TColor clScrollBar = (TColor)0x80000000;
const TColor clWindow = (TColor)0x80000005;
const TColor clWindowText = (TColor)0x80000008;
const TColor clHighlight = (TColor)0x8000000D;
const TColor clHighlightText = (TColor)0x8000000E;
const TColor clBtnFace = (TColor)0x8000000F;
const TColor clBtnShadow = (TColor)0x80000010;
const TColor clBtnText = (TColor)0x80000012;
const TColor clBtnHighlight = (TColor)0x80000014;
// The colour as 0x00BBGGRR, system colours resolved.
TColor ColorToRGB(TColor c);
// The colour as RRGGBB (six hexadecimal digits, upper case).
String ColorToText(TColor c);

struct TPoint {
    int x = 0, y = 0;
    TPoint() = default;
    TPoint(int ax, int ay) : x(ax), y(ay) {}
    bool operator==(const TPoint &o) const { return x == o.x && y == o.y; }
};
inline TPoint Point(int x, int y) {
    return TPoint(x, y);
}

// Right and Bottom lie just outside the rectangle.
struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    TRect() = default;
    TRect(int l, int t, int r, int b) : Left(l), Top(t), Right(r), Bottom(b) {}
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool Contains(const TPoint &p) const {
        return p.x >= Left && p.x < Right && p.y >= Top && p.y < Bottom;
    }
    bool operator==(const TRect &o) const {
        return Left == o.Left && Top == o.Top && Right == o.Right && Bottom == o.Bottom;
    }
};
inline TRect Rect(int l, int t, int r, int b) {
    return TRect(l, t, r, b);
}

// A set of enumeration values (up to 32), used as the class library's sets:
// TFontStyles() << fsBold; Shift.Contains(ssShift).
template <class E> class TSet {
public:
    TSet() = default;
    TSet &operator<<(E e) {
        Bits |= 1u << (unsigned)e;
        return *this;
    }
    TSet &operator>>(E e) {
        Bits &= ~(1u << (unsigned)e);
        return *this;
    }
    bool Contains(E e) const { return (Bits >> (unsigned)e) & 1u; }
    bool Empty() const { return Bits == 0; }
    void Clear() { Bits = 0; }
    bool operator==(const TSet &o) const { return Bits == o.Bits; }
    bool operator!=(const TSet &o) const { return Bits != o.Bits; }
    uint32_t ToInt() const { return Bits; }

private:
    uint32_t Bits = 0;
};

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
typedef TSet<TFontStyle> TFontStyles;

enum TShiftStateEnum { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
typedef TSet<TShiftStateEnum> TShiftState;

enum TMouseButton { mbLeft, mbRight, mbMiddle };

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

enum TCursor { crDefault = 0, crArrow = -2, crHourGlass = -11, crHandPoint = -21 };

enum TBrushStyle { bsSolid, bsClear };

enum TCloseAction { caNone, caHide, caFree, caMinimize };

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };

enum TPosition {
    poDesigned,
    poDefault,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter
};

enum TTabPosition { tpTop, tpBottom };

enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
enum TBevelStyle { bsLowered, bsRaised };

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

enum TGridOption {
    goFixedVertLine,
    goFixedHorzLine,
    goVertLine,
    goHorzLine,
    goRangeSelect,
    goDrawFocusSelected,
    goRowSizing,
    goColSizing,
    goRowMoving,
    goColMoving,
    goEditing,
    goTabs,
    goRowSelect,
    goAlwaysShowEditor,
    goThumbTracking
};
typedef TSet<TGridOption> TGridOptions;

enum TGridDrawStateEnum { gdSelected, gdFocused, gdFixed };
typedef TSet<TGridDrawStateEnum> TGridDrawState;

typedef int TModalResult;
const TModalResult mrNone = 0;
const TModalResult mrOk = 1;
const TModalResult mrCancel = 2;
const TModalResult mrAbort = 3;
const TModalResult mrRetry = 4;
const TModalResult mrIgnore = 5;
const TModalResult mrYes = 6;
const TModalResult mrNo = 7;

// Virtual keys (the platform's numbers).
#ifndef VK_BACK
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_F1 0x70
#endif

// Message box flags and answers (the platform's numbers).
#ifndef MB_OK
#define MB_OK 0x00000000u
#define MB_OKCANCEL 0x00000001u
#define MB_YESNO 0x00000004u
#define MB_ICONSTOP 0x00000010u
#define MB_ICONERROR 0x00000010u
#define MB_ICONWARNING 0x00000030u
#define MB_ICONINFORMATION 0x00000040u
#endif
#ifndef IDOK
#define IDOK 1
#define IDCANCEL 2
#define IDYES 6
#define IDNO 7
#endif

class TObject;
class TMenuItem;

// Events: callables, bound to a form's member function by the form's
// definition or in code with VxBind(this, &TMyForm::Handler).
typedef std::function<void(TObject *Sender)> TNotifyEvent;
typedef std::function<void(TObject *Sender, WORD &Key, TShiftState Shift)> TKeyEvent;
typedef std::function<void(TObject *Sender, char &Key)> TKeyPressEvent;
typedef std::function<void(TObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>
    TMouseEvent;
typedef std::function<void(TObject *Sender, TShiftState Shift, int X, int Y)> TMouseMoveEvent;
typedef std::function<void(TObject *Sender, int ACol, int ARow, const TRect &Rect,
                           TGridDrawState State)>
    TDrawCellEvent;
typedef std::function<void(TObject *Sender, TCloseAction &Action)> TCloseEvent;
typedef std::function<void(TObject *Sender, TMenuItem *Source, bool Rebuild)> TMenuChangeEvent;
typedef std::function<void(TObject *Sender, bool &Done)> TIdleEvent;

// A member function of obj as an event.
template <class F, class... A> std::function<void(A...)> VxBind(F *obj, void (F::*method)(A...)) {
    return [obj, method](A... args) { (obj->*method)(std::forward<A>(args)...); };
}

#endif

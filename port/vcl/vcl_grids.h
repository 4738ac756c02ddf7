// The string grid: cells of text (also beyond ColCount: stored, never
// shown), a fixed header, a current row, owner drawing and the mouse and
// key notifications in the order the forms rely on.
//
// Order of notifications:
// - left press on a data cell: that row becomes the current row (no
//   OnClick), then OnMouseDown; its release: OnClick, then OnMouseUp.
// - the second press of a double click: OnDblClick, then OnMouseDown (with
//   ssDouble); its release fires no OnClick.
// - right or middle press: OnMouseDown only (the current row stays).
// - presses on the scroll bar (outside the client area, as the platform's)
//   scroll and are none of these: the arrows a row, the track a page, the
//   thumb follows a drag; a quick second press is one more press.
// - the current row moved by keys (arrows, pages, Home, End) or by SetRow:
//   OnClick.
// - keys: OnKeyDown (Key 0 stops it), the grid's own moves, OnKeyPress
//   for a character, OnKeyUp.
#ifndef VX_VCL_GRIDS_H
#define VX_VCL_GRIDS_H

#include <map>

#include "vcl_controls.h"

class TStringGrid;

// Cells[c][r] of a grid, readable and writable like a text.
class TCellRef {
public:
    TCellRef(TStringGrid *g, int c, int r) : Grid(g), Col(c), Row(r) {}
    operator String() const;
    TCellRef &operator=(const String &s);
    TCellRef &operator=(const char *s) { return *this = String(s ? s : ""); }
    TCellRef &operator=(const TCellRef &o) { return *this = (String)o; }
    String Get() const { return *this; }
    const char *c_str() const;
    bool IsEmpty() const;

private:
    TStringGrid *Grid;
    int Col, Row;
};
String operator+(const TCellRef &a, const String &b);
String operator+(const String &a, const TCellRef &b);
String operator+(const TCellRef &a, const char *b);
String operator+(const char *a, const TCellRef &b);
bool operator==(const TCellRef &a, const String &b);
bool operator==(const TCellRef &a, const char *b);
bool operator!=(const TCellRef &a, const String &b);
bool operator!=(const TCellRef &a, const char *b);

class TGridColumnRef {
public:
    TGridColumnRef(TStringGrid *g, int c) : Grid(g), Col(c) {}
    TCellRef operator[](int row) const { return TCellRef(Grid, Col, row); }

private:
    TStringGrid *Grid;
    int Col;
};

class TGridCells {
public:
    explicit TGridCells(TStringGrid *g) : Grid(g) {}
    TGridColumnRef operator[](int col) const { return TGridColumnRef(Grid, col); }

private:
    TStringGrid *Grid;
};

class TStringGrid : public TWinControl {
public:
    explicit TStringGrid(TComponent *AOwner);
    String ClassName() const override { return "TStringGrid"; }

    // Cells[c][r]; also GetCell / SetCell.
    TGridCells Cells;
    String GetCell(int col, int row) const;
    void SetCell(int col, int row, const String &s);

    int GetColCount() const { return ColCount; }
    void SetColCount(int n);
    int GetRowCount() const { return RowCount; }
    // At least FixedRows + 1; the current row stays within the rows.
    void SetRowCount(int n);
    int GetFixedRows() const { return FixedRows; }
    void SetFixedRows(int n);
    int GetFixedCols() const { return FixedCols; }
    void SetFixedCols(int n);
    int GetDefaultRowHeight() const { return DefaultRowHeight; }
    void SetDefaultRowHeight(int h);
    int GetDefaultColWidth() const { return DefaultColWidth; }
    void SetDefaultColWidth(int w);
    int GetColWidth(int col) const;
    void SetColWidth(int col, int w);
    int GetGridLineWidth() const { return GridLineWidth; }
    void SetGridLineWidth(int w);
    TGridOptions GetOptions() const { return Options; }
    void SetOptions(TGridOptions o);
    TScrollStyle GetScrollBars() const { return ScrollBars; }
    void SetScrollBars(TScrollStyle s);
    TFormBorderStyle GetBorderStyle() const { return BorderStyle; }
    void SetBorderStyle(TFormBorderStyle s);
    TColor GetFixedColor() const { return FixedColor; }
    void SetFixedColor(TColor c);
    bool GetDefaultDrawing() const { return DefaultDrawing; }
    void SetDefaultDrawing(bool v) { DefaultDrawing = v; }

    // The current row and column; SetRow fires OnClick when the row changes.
    int GetRow() const { return Row; }
    void SetRow(int r);
    int GetCol() const { return Col; }
    void SetCol(int c);
    // First data row shown below the fixed rows.
    int GetTopRow() const { return TopRow; }
    void SetTopRow(int r);
    int VisibleRowCount() const;
    // Brings a row into view.
    void ScrollToRow(int r);

    // The cell under a client point; -1, -1 outside the cells.
    void MouseToCell(int x, int y, int &col, int &row) const;
    // The cell's rectangle in client coordinates (empty when not shown).
    TRect CellRect(int col, int row) const;
    // Width of the area the cells use (the client minus the scroll bar).
    int CellAreaWidth() const;
    bool VScrollShown() const;
    bool InNonClient(int x, int y) const override;

    TDrawCellEvent OnDrawCell;

    bool GetPropText(const String &prop, String &value) const override;
    bool SetProp(const String &prop, const TPropArgs &args, TFormReader &reader) override;

protected:
    void Paint() override;
    void DblClick() override;
    void MouseDown(TMouseButton b, TShiftState s, int x, int y) override;
    void NonClientMouseDown(TMouseButton b, int x, int y) override;
    void NonClientMouseMove(int x, int y) override;
    void NonClientMouseUp(TMouseButton b, int x, int y) override;
    void KeyDown(WORD &key, TShiftState shift) override;
    bool WantsKey(WORD key) const override;

private:
    int ColX(int col) const;
    int RowY(int row) const; // -1: scrolled away
    int ColStep(int col) const;
    int RowStep(int row) const;
    void DrawCell(int col, int row, const TRect &r);
    int BorderWidth() const { return BorderStyle == bsSingle ? 1 : 0; }
    // The scroll bar's thumb: its top and height.
    void Thumb(int &top, int &height) const;
    void MoveRow(int r);
    std::map<std::pair<int, int>, String> Data;
    std::map<int, int> ColWidths;
    int ColCount = 5, RowCount = 5, FixedRows = 1, FixedCols = 1;
    int DefaultRowHeight = 24, DefaultColWidth = 64, GridLineWidth = 1;
    TGridOptions Options;
    TScrollStyle ScrollBars = ssBoth;
    TFormBorderStyle BorderStyle = bsSingle;
    TColor FixedColor = clBtnFace;
    bool DefaultDrawing = true;
    int Row = 1, Col = 1, TopRow = 1;
    int ThumbGrab = -1; // where the thumb was taken (-1: not dragged)
    friend class TCellRef;
};

#endif

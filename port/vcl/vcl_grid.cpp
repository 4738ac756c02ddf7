// TStringGrid: layout, painting, selection, mouse, keys and properties by name.
#include <cstring>

#include "vcl_forms.h"
#include "vcl_grids.h"
#include "vcl_loop.h"
#include "vcl_reader.h"

namespace {
// Keeps the cell texts in a sparse map and draws them as a grid with fixed rows and columns, a
// current cell and a vertical scroll bar. No cell position is stored: ColX and RowY work it out
// from the widths, the row height and TopRow, and painting and hit testing both use them, so a
// click lands on what was drawn. The size setters clamp their value and pull dependent fields back
// into range. Mouse and keys move the current row through MoveRow, which scrolls but fires no
// click; SetRow and KeyDown add the Click themselves.
const int ScrollBarWidth = 16;
} // namespace

TCellRef::operator String() const {
    return Grid->GetCell(Col, Row);
}
TCellRef &TCellRef::operator=(const String &s) {
    Grid->SetCell(Col, Row, s);
    return *this;
}
// Points into the stored string, so the pointer holds only until that cell is set or cleared; a
// cell without text gives a literal "".
const char *TCellRef::c_str() const {
    auto it = Grid->Data.find({Col, Row});
    return it == Grid->Data.end() ? "" : it->second.c_str();
}
bool TCellRef::IsEmpty() const {
    return Grid->GetCell(Col, Row).empty();
}
String operator+(const TCellRef &a, const String &b) {
    return a.Get() + b;
}
String operator+(const String &a, const TCellRef &b) {
    return a + b.Get();
}
String operator+(const TCellRef &a, const char *b) {
    return a.Get() + b;
}
String operator+(const char *a, const TCellRef &b) {
    return a + b.Get();
}
bool operator==(const TCellRef &a, const String &b) {
    return a.Get() == b;
}
bool operator==(const TCellRef &a, const char *b) {
    return a.Get() == b;
}
bool operator!=(const TCellRef &a, const String &b) {
    return a.Get() != b;
}
bool operator!=(const TCellRef &a, const char *b) {
    return a.Get() != b;
}

TStringGrid::TStringGrid(TComponent *AOwner) : TWinControl(AOwner), Cells(this) {
    Width = 320, Height = 120;
    SetColor(clWindow);
    SetTabStop(true);
    Options << goFixedVertLine << goFixedHorzLine << goVertLine << goHorzLine << goRangeSelect;
}

// Looks up with find, not operator[], so reading a cell never adds an entry; negative or unknown
// positions read as empty text.
String TStringGrid::GetCell(int col, int row) const {
    auto it = Data.find({col, row});
    return it == Data.end() ? String() : it->second;
}

// Negative positions are dropped silently, but there is no upper check against ColCount or
// RowCount.
void TStringGrid::SetCell(int col, int row, const String &s) {
    if (col < 0 || row < 0) return;
    // Empty text removes the entry, so Data holds only cells with text and a missing entry means
    // empty.
    if (s.empty())
        Data.erase({col, row});
    else
        Data[{col, row}] = s;
    Invalidate();
}

void TStringGrid::SetColCount(int n) {
    if (n < 1) n = 1;
    ColCount = n;
    // Here the fixed columns give way to the new count, while SetRowCount raises the count
    // instead. SetColCount(1) thus leaves FixedCols 0 and Col 0, and one data column remains in
    // every case.
    if (FixedCols >= ColCount) FixedCols = ColCount - 1;
    if (Col >= ColCount) Col = ColCount - 1;
    Invalidate();
}

void TStringGrid::SetRowCount(int n) {
    // At least one data row must exist below the fixed ones, because Row and TopRow need a valid
    // data row to point at.
    if (n < FixedRows + 1) n = FixedRows + 1;
    RowCount = n;
    if (Row >= RowCount) Row = RowCount - 1;
    if (TopRow >= RowCount) TopRow = RowCount - 1;
    if (TopRow < FixedRows) TopRow = FixedRows;
    // Keep as many rows in view as fit.
    SetTopRow(TopRow);
    Invalidate();
}

void TStringGrid::SetFixedRows(int n) {
    if (n < 0) n = 0;
    // The count grows to keep one data row: with 5 rows, SetFixedRows(5) makes RowCount 6 and
    // moves Row and TopRow to 5.
    if (n >= RowCount) RowCount = n + 1;
    FixedRows = n;
    if (Row < n) Row = n;
    if (TopRow < n) TopRow = n;
    Invalidate();
}

void TStringGrid::SetFixedCols(int n) {
    if (n < 0) n = 0;
    if (n >= ColCount) ColCount = n + 1;
    FixedCols = n;
    if (Col < n) Col = n;
    Invalidate();
}

void TStringGrid::SetDefaultRowHeight(int h) {
    // A row is at least one pixel high, whereas columns may have width 0.
    DefaultRowHeight = h < 1 ? 1 : h;
    Invalidate();
}

void TStringGrid::SetDefaultColWidth(int w) {
    DefaultColWidth = w < 0 ? 0 : w;
    // A new default drops every width set singly, so single widths have to be set after the
    // default.
    ColWidths.clear();
    Invalidate();
}

int TStringGrid::GetColWidth(int col) const {
    auto it = ColWidths.find(col);
    return it == ColWidths.end() ? DefaultColWidth : it->second;
}

void TStringGrid::SetColWidth(int col, int w) {
    if (col < 0) return;
    // The entry is kept even for a column beyond ColCount and takes effect once that column
    // exists.
    ColWidths[col] = w < 0 ? 0 : w;
    Invalidate();
}

void TStringGrid::SetGridLineWidth(int w) {
    GridLineWidth = w < 0 ? 0 : w;
    Invalidate();
}

void TStringGrid::SetOptions(TGridOptions o) {
    Options = o;
    Invalidate();
}

void TStringGrid::SetScrollBars(TScrollStyle s) {
    ScrollBars = s;
    Invalidate();
}

void TStringGrid::SetBorderStyle(TFormBorderStyle s) {
    // Any style other than bsNone becomes bsSingle, which BorderWidth counts as one pixel on each
    // side.
    BorderStyle = s == bsNone ? bsNone : bsSingle;
    Invalidate();
}

void TStringGrid::SetFixedColor(TColor c) {
    FixedColor = c;
    Invalidate();
}

// Either line option of an axis reserves the line's width after every
// cell of that axis; the line is drawn only where its option asks for it,
// elsewhere the gap shows the grid's colour.
int TStringGrid::ColStep(int col) const {
    (void)col;
    bool lines = Options.Contains(goVertLine) || Options.Contains(goFixedVertLine);
    return lines ? GridLineWidth : 0;
}

int TStringGrid::RowStep(int row) const {
    (void)row;
    bool lines = Options.Contains(goHorzLine) || Options.Contains(goFixedHorzLine);
    return lines ? GridLineWidth : 0;
}

// Columns do not scroll, so the sum starts at column 0. With the defaults, column 2 begins at 1 +
// 2 * (64 + 1) = 131.
int TStringGrid::ColX(int col) const {
    int x = BorderWidth();
    for (int c = 0; c < col; c++) x += GetColWidth(c) + ColStep(c);
    return x;
}

// Fixed rows are stacked from the top and data rows follow them starting at TopRow. With the
// defaults and TopRow 3, row 0 is at 1, rows 1 and 2 give -1, and row 3 is at 1 + 25 = 26. Rows
// below the bottom edge still get their y, so callers compare it with the height themselves.
int TStringGrid::RowY(int row) const {
    int y = BorderWidth();
    if (row < FixedRows) {
        for (int r = 0; r < row; r++) y += DefaultRowHeight + RowStep(r);
        return y;
    }
    for (int r = 0; r < FixedRows; r++) y += DefaultRowHeight + RowStep(r);
    if (row < TopRow) return -1;
    for (int r = TopRow; r < row; r++) y += DefaultRowHeight + RowStep(r);
    return y;
}

// Counts all rows whatever TopRow is, so scrolling cannot make the bar appear or vanish. The
// default grid needs 5 * 25 = 125 pixels and has 120 - 2 = 118, so the bar shows.
bool TStringGrid::VScrollShown() const {
    if (ScrollBars != ssVertical && ScrollBars != ssBoth) return false;
    int border = 2 * BorderWidth();
    int total = 0;
    for (int r = 0; r < RowCount; r++) total += DefaultRowHeight + RowStep(r);
    return total > Height - border;
}

int TStringGrid::CellAreaWidth() const {
    int border = 2 * BorderWidth();
    return Width - border - (VScrollShown() ? ScrollBarWidth : 0);
}

// Counts only data rows that fit whole; Paint also draws a last row that is cut off. In the
// default grid rows start at 26, 51 and 76 and end by 100, while the next would end at 125, past
// 119, so the result is 3.
int TStringGrid::VisibleRowCount() const {
    int bottom = Height - BorderWidth();
    int n = 0;
    int y = RowY(TopRow);
    for (int r = TopRow; r < RowCount && y + DefaultRowHeight <= bottom; r++) {
        n++;
        y += DefaultRowHeight + RowStep(r);
    }
    // Never 0, so paging moves at least one row even when the grid is too low for a whole one.
    return n < 1 ? 1 : n;
}

void TStringGrid::SetTopRow(int r) {
    int vis = VisibleRowCount();
    int maxTop = RowCount - vis;
    // The lower limit wins when all rows fit, which keeps TopRow at the first data row. In the
    // default grid at TopRow 1, maxTop is 5 - 3 = 2.
    if (maxTop < FixedRows) maxTop = FixedRows;
    if (r > maxTop) r = maxTop;
    if (r < FixedRows) r = FixedRows;
    if (r == TopRow) return;
    TopRow = r;
    Invalidate();
}

// Scrolls no further than needed: a row above the view becomes the top one, a row below it the
// last whole one. With 3 rows visible from TopRow 1, row 4 gives 4 - 3 + 1 = 2. Fixed rows are
// always in view and are ignored.
void TStringGrid::ScrollToRow(int r) {
    if (r < FixedRows) return;
    if (r < TopRow)
        SetTopRow(r);
    else if (r >= TopRow + VisibleRowCount())
        SetTopRow(r - VisibleRowCount() + 1);
}

// Clamps to the data rows and fires no OnClick; callers that need the event call Click after it.
// MouseDown does not, since the click comes with the release.
void TStringGrid::MoveRow(int r) {
    if (r < FixedRows) r = FixedRows;
    if (r >= RowCount) r = RowCount - 1;
    if (r == Row) return;
    Row = r;
    ScrollToRow(r);
    Invalidate();
}

void TStringGrid::SetRow(int r) {
    // A row out of range is ignored here, not clamped as in MoveRow, and setting the same row
    // again fires no click.
    if (r < FixedRows || r >= RowCount || r == Row) return;
    MoveRow(r);
    Click();
}

// Unlike SetRow this fires no click.
void TStringGrid::SetCol(int c) {
    if (c < FixedCols || c >= ColCount || c == Col) return;
    Col = c;
    Invalidate();
}

void TStringGrid::MouseToCell(int x, int y, int &col, int &row) const {
    col = row = -1;
    // Points on the scroll bar are ruled out first, because a wide column can reach beneath it.
    if (x < 0 || y < 0 || x >= CellAreaWidth() + BorderWidth()) return;
    for (int c = 0; c < ColCount; c++) {
        int cx = ColX(c);
        // The line gap after a cell counts as part of that cell, so there is no dead strip between
        // neighbours.
        if (x >= cx && x < cx + GetColWidth(c) + ColStep(c)) {
            col = c;
            break;
        }
    }
    int bottom = Height - BorderWidth();
    for (int r = 0; r < RowCount; r++) {
        int ry = RowY(r);
        if (ry < 0) continue;
        if (ry >= bottom) break;
        if (y >= ry && y < ry + DefaultRowHeight + RowStep(r)) {
            row = r;
            break;
        }
    }
    // Both indexes must be found; a point beside the last column or below the last row reports no
    // cell at all.
    if (col < 0 || row < 0) col = row = -1;
}

TRect TStringGrid::CellRect(int col, int row) const {
    // An empty rectangle stands for a cell outside the grid or scrolled away. A row below the
    // bottom edge still gets its full rectangle, and the line gap is not included.
    if (col < 0 || col >= ColCount || row < 0 || row >= RowCount) return TRect();
    int y = RowY(row);
    if (y < 0) return TRect();
    int x = ColX(col);
    return TRect(x, y, x + GetColWidth(col), y + DefaultRowHeight);
}

void TStringGrid::DrawCell(int col, int row, const TRect &r) {
    TGridDrawState state;
    bool fixed = row < FixedRows || col < FixedCols;
    // Fixed cells are never selected; with goRowSelect every data cell of the current row is,
    // otherwise only the one in Col.
    bool selected = !fixed && row == Row && (Options.Contains(goRowSelect) || col == Col);
    if (fixed) state << gdFixed;
    if (selected) state << gdSelected;
    if (selected && Focused()) state << gdFocused;
    // Font and brush are set anew for each cell, so whatever an OnDrawCell handler changed there
    // does not carry over to the next cell.
    Canvas->Font->Assign(*Font);
    Canvas->Brush->SetStyle(bsSolid);
    if (DefaultDrawing) {
        // The fill of the cell's kind; the text in the grid's own font.
        Canvas->Brush->SetColor(fixed ? FixedColor : (selected ? clHighlight : Color));
        Canvas->FillRect(r);
        Canvas->TextOut(r.Left + 2, r.Top + 2, GetCell(col, row));
    } else {
        // Without default drawing nothing is filled; the handler finds only the brush prepared,
        // and a selected cell gets the plain Color, not the highlight.
        Canvas->Brush->SetColor(fixed ? FixedColor : Color);
    }
    if (OnDrawCell && CanFire()) {
        Canvas->Brush->SetStyle(bsSolid);
        OnDrawCell(this, col, row, r, state);
    }
}

// Works from back to front: background, cells with their lines, focus mark, scroll bar, border.
// Cells are not clipped to the cell area, so the bar and border must come last to cover a column
// or row that runs past the edge.
void TStringGrid::Paint() {
    int border = BorderWidth();
    int right = border + CellAreaWidth(), bottom = Height - border;
    // Background (and the gaps between cells where no line is drawn).
    Canvas->Brush->SetColor(Color);
    Canvas->FillRect(TRect(0, 0, Width, Height));
    int end = border; // below the last row drawn
    for (int r = 0; r < RowCount; r++) {
        int y = RowY(r);
        if (y < 0) continue;
        // Rows are met from top to bottom, so the first one starting below the edge ends the loop;
        // scrolled-away rows only skip.
        if (y >= bottom) break;
        bool fixedRow = r < FixedRows;
        bool vlines = fixedRow ? Options.Contains(goFixedVertLine) : Options.Contains(goVertLine);
        for (int c = 0; c < ColCount; c++) {
            int x = ColX(c);
            if (x >= right) break;
            TRect cell = CellRect(c, r);
            DrawCell(c, r, cell);
            int step = ColStep(c);
            if (step > 0 && vlines) {
                Canvas->Brush->SetColor(clBlack);
                // Reaches through the row gap too, so the vertical line stays unbroken where no
                // horizontal line is drawn.
                Canvas->FillRect(
                    TRect(cell.Right, cell.Top, cell.Right + step, cell.Bottom + RowStep(r)));
            }
            if (c == ColCount - 1) {
                // Right of the last column, whatever a cell's text or its
                // drawing left there, the grid's colour.
                int from = cell.Right + (vlines ? step : 0);
                Canvas->Brush->SetColor(Color);
                if (from < right)
                    Canvas->FillRect(TRect(from, cell.Top, right, cell.Bottom + RowStep(r)));
            }
        }
        int hstep = RowStep(r);
        bool hline = fixedRow ? Options.Contains(goFixedHorzLine) : Options.Contains(goHorzLine);
        if (hstep > 0 && hline) {
            Canvas->Brush->SetColor(clBlack);
            Canvas->FillRect(
                TRect(border, y + DefaultRowHeight, right, y + DefaultRowHeight + hstep));
        }
        end = y + DefaultRowHeight + hstep;
    }
    if (end < bottom) {
        // Below the last row, the same.
        Canvas->Brush->SetColor(Color);
        Canvas->FillRect(TRect(border, end, right, bottom));
    }
    if (Focused() && Row >= TopRow && RowY(Row) >= 0) {
        // The focus mark: round the current row (or cell) as far as shown.
        TRect cell = CellRect(Options.Contains(goRowSelect) ? FixedCols : Col, Row);
        // The mark starts at the first data column and is stretched to the end of the last column,
        // then cut at the visible area.
        if (Options.Contains(goRowSelect)) cell.Right = CellRect(ColCount - 1, Row).Right;
        if (cell.Right > right) cell.Right = right;
        if (cell.Bottom > bottom) cell.Bottom = bottom;
        if (cell.Width() > 0 && cell.Height() > 0) Canvas->DrawFocusRect(cell);
    }
    if (VScrollShown()) {
        int x = right;
        Canvas->Brush->SetColor(clBtnFace);
        Canvas->FillRect(TRect(x, border, x + ScrollBarWidth, bottom));
        // Arrows' boxes with their arrows, and the thumb.
        Canvas->Pen->SetColor(clBtnShadow);
        Canvas->Brush->SetColor(clBtnFace);
        Canvas->Rectangle(x, border, x + ScrollBarWidth, border + ScrollBarWidth);
        Canvas->Rectangle(x, bottom - ScrollBarWidth, x + ScrollBarWidth, bottom);
        Canvas->Pen->SetColor(clBtnText);
        int mid = x + ScrollBarWidth / 2;
        for (int i = 0; i < 4; i++) {
            // Four strokes, each a pixel longer on both sides, build a triangle: the upper arrow
            // grows downwards from its tip, the lower one upwards.
            int up = border + 6 + i, down = bottom - 7 - i;
            Canvas->MoveTo(mid - i, up);
            Canvas->LineTo(mid + i + 1, up);
            Canvas->MoveTo(mid - i, down);
            Canvas->LineTo(mid + i + 1, down);
        }
        int ty, th;
        Thumb(ty, th);
        Canvas->Pen->SetColor(clBtnShadow);
        Canvas->Rectangle(x + 1, ty, x + ScrollBarWidth - 1, ty + th);
    }
    if (border) {
        Canvas->Brush->SetColor(clBtnShadow);
        Canvas->FrameRect(TRect(0, 0, Width, Height));
    }
}

// Maps rows to the track between the arrow boxes. In the default grid the track is 119 - 1 - 32 =
// 86, and 3 of 4 data rows visible give a height of 86 * 3 / 4 = 64. The top is 17 at TopRow 1 and
// 17 + 22 = 39 at TopRow 2, where the thumb just meets the lower box.
void TStringGrid::Thumb(int &top, int &height) const {
    int border = BorderWidth(), bottom = Height - border;
    int track = bottom - border - 2 * ScrollBarWidth;
    int rows = RowCount - FixedRows, vis = VisibleRowCount();
    height = rows > 0 ? track * vis / rows : track;
    if (height < 8) height = 8;
    if (height > track) height = track;
    // At least 1, so a grid whose rows all fit does not divide by zero.
    int span = rows - vis > 0 ? rows - vis : 1;
    top = border + ScrollBarWidth + (track - height) * (TopRow - FixedRows) / span;
}

// The border and the scroll bar count as non-client; points outside the control do not.
bool TStringGrid::InNonClient(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width || y >= Height) return false;
    int border = BorderWidth();
    if (x < border || y < border || x >= Width - border || y >= Height - border) return true;
    return VScrollShown() && x >= border + CellAreaWidth();
}

void TStringGrid::NonClientMouseDown(TMouseButton b, int x, int y) {
    int border = BorderWidth(), bottom = Height - border;
    if (b != mbLeft || !VScrollShown() || x < border + CellAreaWidth() || x >= Width - border)
        return;
    int ty, th;
    Thumb(ty, th);
    if (y < border + ScrollBarWidth)
        SetTopRow(TopRow - 1);
    else if (y >= bottom - ScrollBarWidth)
        SetTopRow(TopRow + 1);
    else if (y < ty)
        SetTopRow(TopRow - VisibleRowCount());
    else if (y >= ty + th)
        SetTopRow(TopRow + VisibleRowCount());
    else
        ThumbGrab = y - ty;
}

void TStringGrid::NonClientMouseMove(int x, int y) {
    (void)x;
    if (ThumbGrab < 0) return;
    int border = BorderWidth(), bottom = Height - border;
    int ty, th;
    Thumb(ty, th);
    int room = bottom - border - 2 * ScrollBarWidth - th;
    int span = RowCount - FixedRows - VisibleRowCount();
    if (room <= 0 || span <= 0) return;
    int at = y - ThumbGrab - border - ScrollBarWidth;
    // The inverse of Thumb, with half of room added to round to the nearest row. With room 22 and
    // span 1, a thumb moved 10 pixels stays at row 1, and 11 pixels give (11 + 11) / 22 = 1 row
    // more. SetTopRow clamps drags past either end.
    SetTopRow(FixedRows + (at * span + room / 2) / room);
}

void TStringGrid::NonClientMouseUp(TMouseButton b, int x, int y) {
    (void)b, (void)x, (void)y;
    ThumbGrab = -1;
}

void TStringGrid::DblClick() {
    TWinControl::DblClick();
}

void TStringGrid::MouseDown(TMouseButton b, TShiftState s, int x, int y) {
    if (b == mbLeft) {
        int c, r;
        MouseToCell(x, y, c, r);
        // Presses on fixed cells or outside the cells (-1) change nothing here; the base call
        // below still runs for them.
        if (r >= FixedRows && c >= FixedCols) {
            MoveRow(r);
            if (c != Col) Col = c, Invalidate();
        }
    }
    TWinControl::MouseDown(b, s, x, y);
}

bool TStringGrid::WantsKey(WORD key) const {
    return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
}

void TStringGrid::KeyDown(WORD &key, TShiftState shift) {
    // The base runs first so that a handler can set key to 0, which then falls to the default
    // case. Row is read afterwards and so includes a move made by the handler.
    TWinControl::KeyDown(key, shift);
    int target = Row;
    switch (key) {
    case VK_UP:
        target = Row - 1;
        break;
    case VK_DOWN:
        target = Row + 1;
        break;
    case VK_PRIOR:
        target = Row - VisibleRowCount();
        break;
    case VK_NEXT:
        target = Row + VisibleRowCount();
        break;
    case VK_HOME:
        target = FixedRows;
        break;
    case VK_END:
        target = RowCount - 1;
        break;
    default:
        return;
    }
    if (target < FixedRows) target = FixedRows;
    if (target >= RowCount) target = RowCount - 1;
    // At the first or last row the key changes nothing, so no click is fired.
    if (target != Row) {
        MoveRow(target);
        Click();
    }
}

namespace {

// "Name[3]" / "Name[1,2]": the name and the numbers; false when malformed.
bool Indexed(const String &prop, const char *name, std::vector<int> &idx) {
    size_t n = strlen(name);
    // The length is checked before prop[n] is read. The bracket test keeps a longer name with the
    // same beginning from matching.
    if (prop.compare(0, n, name) != 0 || prop.size() < n + 3 || prop[n] != '[' ||
        prop.back() != ']')
        return false;
    idx.clear();
    // For "Cells[1,2]" n is 5 and the length 10, so inner is the 3 characters from position 6,
    // "1,2".
    String inner = prop.substr(n + 1, prop.size() - n - 2);
    size_t start = 0;
    // The <= lets a trailing comma produce an empty last part, which is no number and makes the
    // text malformed.
    while (start <= inner.size()) {
        size_t comma = inner.find(',', start);
        if (comma == String::npos) comma = inner.size();
        String part = Trim(inner.substr(start, comma - start));
        int v;
        try {
            v = StrToInt(part);
        } catch (const EConvertError &) {
            return false;
        }
        idx.push_back(v);
        start = comma + 1;
    }
    return true;
}

} // namespace

// An index list that is malformed or has the wrong count matches no branch and goes on to the base
// class.
bool TStringGrid::GetPropText(const String &p, String &v) const {
    std::vector<int> idx;
    if (Indexed(p, "Cells", idx) && idx.size() == 2)
        v = GetCell(idx[0], idx[1]);
    else if (Indexed(p, "ColWidths", idx) && idx.size() == 1)
        v = IntToStr(GetColWidth(idx[0]));
    else if (p == "RowCount")
        v = IntToStr(RowCount);
    else if (p == "ColCount")
        v = IntToStr(ColCount);
    else if (p == "FixedRows")
        v = IntToStr(FixedRows);
    else if (p == "Row")
        v = IntToStr(Row);
    else if (p == "Col")
        v = IntToStr(Col);
    else if (p == "TopRow")
        v = IntToStr(TopRow);
    else if (p == "DefaultRowHeight")
        v = IntToStr(DefaultRowHeight);
    else if (p == "FixedColor")
        v = ColorToText(FixedColor);
    else
        return TWinControl::GetPropText(p, v);
    return true;
}

bool TStringGrid::SetProp(const String &p, const TPropArgs &a, TFormReader &r) {
    if (p == "ColCount")
        SetColCount(a.Int());
    else if (p == "RowCount")
        SetRowCount(a.Int());
    else if (p == "FixedRows")
        SetFixedRows(a.Int());
    else if (p == "FixedCols")
        SetFixedCols(a.Int());
    else if (p == "DefaultRowHeight")
        SetDefaultRowHeight(a.Int());
    else if (p == "DefaultColWidth")
        SetDefaultColWidth(a.Int());
    else if (p == "GridLineWidth")
        SetGridLineWidth(a.Int());
    else if (p == "ColWidths") {
        std::vector<int> w = a.Ints();
        // Widths go to columns from 0 on; a DefaultColWidth applied later would clear them again.
        for (size_t i = 0; i < w.size(); i++) SetColWidth((int)i, w[i]);
    } else if (p == "Options") {
        // The names must stay in the order of TGridOption, because bit i is cast to the option
        // with value i. The set replaces the constructor's defaults as a whole.
        uint32_t bits = a.Set({"goFixedVertLine", "goFixedHorzLine", "goVertLine", "goHorzLine",
                               "goRangeSelect", "goDrawFocusSelected", "goRowSizing", "goColSizing",
                               "goRowMoving", "goColMoving", "goEditing", "goTabs", "goRowSelect",
                               "goAlwaysShowEditor", "goThumbTracking"});
        TGridOptions o;
        for (int i = 0; i < 15; i++)
            if (bits & (1u << i)) o << (TGridOption)i;
        SetOptions(o);
    } else if (p == "ScrollBars")
        SetScrollBars((TScrollStyle)a.Enum({"ssNone", "ssHorizontal", "ssVertical", "ssBoth"}));
    else if (p == "BorderStyle")
        SetBorderStyle(a.Enum({"bsNone", "bsSingle"}) == 0 ? bsNone : bsSingle);
    else if (p == "FixedColor")
        SetFixedColor(a.Color());
    else if (p == "DefaultDrawing")
        SetDefaultDrawing(a.Bool());
    else if (p == "OnDrawCell")
        r.Event(a, OnDrawCell);
    else
        return TWinControl::SetProp(p, a, r);
    return true;
}

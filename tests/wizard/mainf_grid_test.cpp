// The device grid without a search: the rows of devices added by address,
// the hidden index column, the model column's width, the owner drawing as
// the canvas recorded it and the mouse cursor.
#include "support/mainf_fixture.h"

namespace {

using mainftest::MainFormTest;
// Checks the device grid by its cell texts, by the drawing operations its canvas records and by
// its mouse cursor. Most tests add devices to the form and call FillDeviceGrid to turn them into
// rows; a later change to the devices or the selection shows only after another fill. The drawing
// tests then call PaintTo and look up operations by cell, so they have to paint again after a
// change of state. Row 0 is the header, so device i of ManualDevices stands in row i + 1, and the
// hidden last column holds 1000 + i.
typedef std::vector<std::string> Texts;

const char *const MacA = "02:00:00:00:00:0A";

class GridTest : public MainFormTest {
protected:
    // Three rows in the states "0", "1" and "2".
    void ThreeStates() {
        // The last argument decides the Setup text: 0 gives "Remote" and 1 gives "Manually".
        AddManual("Zero", MacA, "10.0.0.5", 80, "Model Z", 0);
        AddManual("One", "02:00:00:00:00:0B", "10.0.0.6", 8080, "Model O", 0);
        AddManual("Two", "", "10.0.0.7", 80, "", 1);
        Form->AddSelection("10.0.0.7:80", "");
        TUsedDeviceList list;
        // Called for its effect on the selection; the list itself is not used. Two is selected
        // before this call and so ends in state "2", while One is selected after it and stays in
        // state "1". Swapping the steps would change the states.
        Form->CollectSelected(list);
        Form->AddSelection("10.0.0.6:8080", "02:00:00:00:00:0B");
        Form->FillDeviceGrid();
    }
    // The operations recorded inside a cell by the last paint: those whose
    // top-left corner (a line's start) lies in it; a line may start on the
    // cell's right or bottom edge.
    std::vector<TCanvasOp> OpsIn(int col, int row) const {
        TRect cell = Grid->CellRect(col, row);
        std::vector<TCanvasOp> out;
        // Operations are returned in the order they were drawn. Callers depend on this when they
        // take the last fill or text as the one still visible.
        for (const TCanvasOp &op : Grid->Canvas->GetOps()) {
            bool in = op.Op == TCanvasOp::Line
                          ? op.From.x >= cell.Left && op.From.x <= cell.Right &&
                                op.From.y >= cell.Top && op.From.y <= cell.Bottom
                          : cell.Contains(TPoint(op.Rect.Left, op.Rect.Top));
            if (in) out.push_back(op);
        }
        return out;
    }
    // The last text drawn in a cell (an empty op when none).
    TCanvasOp TextOp(int col, int row) const {
        // The FillRect start value means that nothing was found. A cell may be drawn more than
        // once in a paint, so the loop runs to the end and keeps the last match.
        TCanvasOp found(TCanvasOp::FillRect);
        for (const TCanvasOp &op : OpsIn(col, row))
            if (op.Op == TCanvasOp::TextOut && op.Text == Grid->GetCell(col, row)) found = op;
        return found;
    }
    static std::string Hex(TColor c) { return ColorToText(c); }
};

// Without devices the grid still has two rows, the header and one blank row. The second half fills
// that row with a device and then empties the list: a hidden index left behind would make
// GetManualIndex name a device that is gone.
TEST_F(GridTest, EmptyListLeavesOneEmptyRow) {
    EXPECT_EQ(Row(0),
              Texts({"", "Device Name", "MAC Address", "IP Address", "Setup", "Device Model", ""}));
    Form->FillDeviceGrid();
    EXPECT_EQ(Grid->GetRowCount(), 2);
    EXPECT_EQ(Row(1), Texts(7, ""));
    AddManual("A", MacA, "10.0.0.5", 80);
    Form->FillDeviceGrid();
    ASSERT_EQ(Form->GetManualIndex(1), 0);
    Form->ManualDevices.clear();
    Form->FillDeviceGrid();
    EXPECT_EQ(Row(1), Texts(7, ""));
    EXPECT_EQ(Form->GetSearchIndex(1), -1);
    EXPECT_EQ(Form->GetManualIndex(1), -1);
}

// The hidden cell tells the two kinds of row apart: "1001" is manual index 1 and no search index.
TEST_F(GridTest, RowsOfDevicesAddedByAddress) {
    AddManual("Hall", MacA, "10.0.0.5", 80, "Title of hall", 0);
    AddManual("", "", "host.example", 8080, "", 1);
    Form->FillDeviceGrid();
    EXPECT_EQ(Grid->GetRowCount(), 3);
    EXPECT_EQ(Row(1), Texts({"0", "Hall", MacA, "10.0.0.5:80", "Remote", "Title of hall", "1000"}));
    EXPECT_EQ(Row(2), Texts({"0", "", "", "host.example:8080", "Manually", "", "1001"}));
    EXPECT_EQ(Form->GetManualIndex(2), 1);
    EXPECT_EQ(Form->GetSearchIndex(2), -1);

    // Index readers: what the hidden cell may hold.
    const std::pair<const char *, std::pair<int, int>> cells[] = {
        {"0", {0, -1}}, {"999", {999, -1}}, {"1000", {-1, 0}}, {"1003", {-1, 3}},
        {"", {-1, -1}}, {"x", {-1, -1}},    {"-5", {-1, -1}},  {"12a", {-1, -1}},
    };
    for (const auto &c : cells) {
        // Writes the hidden cell directly, without a fill. Numbers below 1000 are search indexes
        // and those from 1000 on are manual ones, so "999" reads as 999 and -1, and "1003" as -1
        // and 3. Text that isn't made up wholly of digits gives -1 from both readers.
        Grid->SetCell(GridIndexColumn, 1, c.first);
        EXPECT_EQ(Form->GetSearchIndex(1), c.second.first) << c.first;
        EXPECT_EQ(Form->GetManualIndex(1), c.second.second) << c.first;
    }
}

// The limit counts rows with the header: 8 devices make 9 rows and keep width 136, 9 devices make
// 10 rows and narrow it to 119. The last case goes back to 2 devices, to see that the width is
// restored and not only reduced.
TEST_F(GridTest, ModelColumnGivesWayFromTenRows) {
    const struct {
        int devices, rows, width;
    } cases[] = {{8, 9, 136}, {9, 10, 119}, {20, 21, 119}, {2, 3, 136}};
    for (const auto &c : cases) {
        Form->ManualDevices.clear();
        for (int i = 0; i < c.devices; i++)
            AddManual("D" + std::to_string(i), "", "10.0.1." + std::to_string(i + 1), 80);
        Form->FillDeviceGrid();
        EXPECT_EQ(Grid->GetRowCount(), c.rows) << c.devices << " devices";
        EXPECT_EQ(Grid->GetColWidth(5), c.width) << c.devices << " devices";
    }
}

// Walks through each value a uint8_t can hold, so that a type added to or dropped from the list by
// mistake is noticed.
TEST_F(GridTest, ListedDeviceTypes) {
    for (int t = 0; t < 256; t++) {
        bool listed = t == 2 || t == 3 || t == 4 || t == 6 || (t >= 10 && t <= 15);
        EXPECT_EQ(IsListedDeviceType((uint8_t)t), listed) << t;
    }
}

TEST_F(GridTest, CheckBoxesOfTheThreeStates) {
    ThreeStates();
    Grid->SetRowCount(5); // row 4 without a device: no box

    Grid->PaintTo(nullptr, TPoint(0, 0));
    for (int row = 1; row <= 4; row++) {
        TRect cell = Grid->CellRect(0, row);
        // The box is inset by 3 pixels on each side of the cell.
        TRect box(cell.Left + 3, cell.Top + 3, cell.Right - 3, cell.Bottom - 3);
        std::vector<TCanvasOp> rects, crosses, texts;
        for (const TCanvasOp &op : OpsIn(0, row)) {
            if (op.Op == TCanvasOp::Rectangle) rects.push_back(op);
            // The pen width of 2 tells the strokes of the cross from thin lines recorded in the
            // same cell.
            if (op.Op == TCanvasOp::Line && op.PenWidth == 2) crosses.push_back(op);
            // Text still seen: drawn after the last fill of the whole cell.
            if (op.Op == TCanvasOp::FillRect && op.Rect == cell) texts.clear();
            if (op.Op == TCanvasOp::TextOut && !op.Text.empty()) texts.push_back(op);
        }
        std::string state = Grid->GetCell(0, row);
        SCOPED_TRACE("state '" + state + "'");
        if (state.empty()) {
            EXPECT_TRUE(rects.empty());
            continue;
        }
        // The box stands for the state: no edge of its digit beside it.
        EXPECT_TRUE(texts.empty()) << texts[0].Text << " drawn at " << texts[0].Rect.Left;
        ASSERT_EQ(rects.size(), 1u);
        EXPECT_EQ(rects[0].Rect, box);
        EXPECT_EQ(Hex(rects[0].Pen), "000000");
        // State "2" has a grey box and state "1" a white one; both carry the cross checked below.
        EXPECT_EQ(Hex(rects[0].Brush), state == "2" ? "BEC2CE" : "FFFFFF");
        if (state == "0") {
            EXPECT_TRUE(crosses.empty());
            continue;
        }
        ASSERT_EQ(crosses.size(), 2u);
        // Right and Bottom lie one past the last pixel, so + 3 on one side and - 4 on the other
        // leave equal margins. In a box from 0 to 12 the cross runs from 3 to 8, with three pixels
        // free at either end.
        EXPECT_EQ(crosses[0].From, TPoint(box.Left + 3, box.Top + 3));
        EXPECT_EQ(crosses[0].To, TPoint(box.Right - 4, box.Bottom - 4));
        EXPECT_EQ(crosses[1].From, TPoint(box.Left + 3, box.Bottom - 4));
        EXPECT_EQ(crosses[1].To, TPoint(box.Right - 4, box.Top + 3));
        EXPECT_EQ(Hex(crosses[0].Pen), "000000");
    }
    EXPECT_EQ(Grid->Canvas->Pen->GetWidth(), 1) << "the pen is thin again afterwards";
}

TEST_F(GridTest, TextColoursLinksAndPlaces) {
    ThreeStates();
    Grid->PaintTo(nullptr, TPoint(0, 0));
    // Row 2 is ticked: black text, the address a blue underlined link; a
    // remote row's Setup cell is no link.
    const struct {
        int col, row;
        const char *colour;
        bool underline;
    } cases[] = {
        {1, 2, "000000", false}, {3, 2, "2E78C3", true},  {4, 2, "000000", false},
        {5, 2, "000000", false}, {1, 1, "888888", false}, {3, 1, "888888", false},
        {3, 3, "888888", false}, {4, 3, "888888", false},
    };
    // Row 3 is in state "2": its box is crossed, yet its text is grey and its address no link,
    // just as in the unticked row 1.
    for (const auto &c : cases) {
        const TCanvasOp t = TextOp(c.col, c.row);
        SCOPED_TRACE("cell " + std::to_string(c.col) + "," + std::to_string(c.row));
        // Stops here when no text was found in the cell, since the checks below would then read an
        // empty operation.
        ASSERT_EQ(t.Text, Grid->GetCell(c.col, c.row));
        EXPECT_EQ(Hex(t.FontColor), c.colour);
        EXPECT_EQ(t.FontStyle.Contains(fsUnderline), c.underline);
    }
    // Columns 2 to 4 centred, the others at left + 2; all at top + 2.
    for (int col = 1; col <= 5; col++) {
        TRect cell = Grid->CellRect(col, 2);
        const TCanvasOp t = TextOp(col, 2);
        int width = Grid->Canvas->TextWidth(t.Text);
        // The halving is in whole pixels, so an odd remainder goes to the right: a text of 41 in a
        // cell of 100 starts at 29.
        int x = col >= 2 && col <= 4 ? cell.Left + (cell.Width() - width) / 2 : cell.Left + 2;
        EXPECT_EQ(t.Rect.Left, x) << col;
        EXPECT_EQ(t.Rect.Top, cell.Top + 2) << col;
    }
    // The header centred in every column.
    for (int col = 1; col <= 5; col++) {
        TRect cell = Grid->CellRect(col, 0);
        const TCanvasOp t = TextOp(col, 0);
        int width = Grid->Canvas->TextWidth(t.Text);
        EXPECT_EQ(t.Rect.Left, cell.Left + (cell.Width() - width) / 2) << col;
        EXPECT_EQ(t.Rect.Top, cell.Top + 2) << col;
    }
}

// The current row is 2 throughout. Its fill is the same as that of other rows while GridActive is
// false and turns to the highlight colour once a click has set it.
TEST_F(GridTest, CurrentRowHighlightedOnlyWhileTheGridIsActive) {
    ThreeStates();
    Grid->SetRow(2);
    Form->GridActive = false;
    // Counts only fills that cover exactly the whole cell, in drawing order; the last of them is
    // the background that remains visible.
    auto fills = [&](int col, int row) {
        std::vector<std::string> out;
        for (const TCanvasOp &op : OpsIn(col, row))
            if (op.Op == TCanvasOp::FillRect && op.Rect == Grid->CellRect(col, row))
                out.push_back(Hex(op.Brush));
        return out;
    };
    auto lastFill = [&](int col, int row) {
        std::vector<std::string> f = fills(col, row);
        return f.empty() ? std::string("none") : f.back();
    };
    Grid->PaintTo(nullptr, TPoint(0, 0));
    EXPECT_EQ(lastFill(1, 2), "DEDFE0");
    EXPECT_EQ(lastFill(1, 1), "DEDFE0");
    EXPECT_EQ(lastFill(1, 0), "6BAFE7");

    // A press activates the grid (a press on a name cell changes no tick).
    ClickCell(1, 2);
    EXPECT_TRUE(Form->GridActive);
    // The recorded operations are those of the paint before the click, so the grid must be painted
    // again before the new colour can be read.
    Grid->PaintTo(nullptr, TPoint(0, 0));
    EXPECT_EQ(lastFill(1, 2), "BEC2CE");
    EXPECT_EQ(lastFill(1, 1), "DEDFE0");
    TRect cell = Grid->CellRect(1, 2);
    bool edge = false;
    // The line stands at x = cell.Right, one pixel past the cell's own area, which is why OpsIn
    // accepts lines that start on the right edge.
    for (const TCanvasOp &op : OpsIn(1, 2))
        if (op.Op == TCanvasOp::Line && op.From == TPoint(cell.Right, cell.Top) &&
            op.To == TPoint(cell.Right, cell.Bottom) && Hex(op.Pen) == "BEC2CE")
            edge = true;
    EXPECT_TRUE(edge) << "the highlight's line at the right edge";
}

// In ticked rows the address is a link whatever the Setup text, but the Setup cell is one only in
// a "Manually" row: compare column 4 of rows 2 and 4. Row 3, in state "2", has no links.
TEST_F(GridTest, HandCursorOverLinksOfTickedRows) {
    ThreeStates();
    AddManual("Host", "", "10.0.0.9", 80, "", 1);
    Form->FillDeviceGrid();
    Form->AddSelection("10.0.0.9:80", "");
    Form->FillDeviceGrid(); // row 4: a ticked "Manually" row
    const struct {
        int col, row;
        TCursor cursor;
    } cases[] = {
        {3, 2, crHandPoint}, {4, 2, crDefault}, {3, 4, crHandPoint}, {4, 4, crHandPoint},
        {1, 2, crDefault},   {0, 2, crDefault}, {3, 1, crDefault},   {3, 3, crDefault},
        {3, 0, crDefault},   {4, 0, crDefault},
    };
    for (const auto &c : cases) {
        TPoint p = CellCentre(c.col, c.row);
        // Starts from the opposite cursor, so that a mouse move which changes nothing can't pass
        // the check.
        Grid->SetCursor(c.cursor == crDefault ? crHandPoint : crDefault);
        Grid->InputMouseMove(TShiftState(), p.x, p.y);
        EXPECT_EQ(Grid->GetCursor(), c.cursor) << "cell " << c.col << "," << c.row;
    }
    Grid->InputMouseMove(TShiftState(), Grid->GetWidth() - 2, Grid->GetHeight() - 2);
    EXPECT_EQ(Grid->GetCursor(), crDefault) << "outside the cells";
}

} // namespace

// The string grid: notification orders, popup from a press, owner drawing,
// geometry and scrolling.
#include <gtest/gtest.h>

#include "support/vcl_fixture.h"

namespace {

const char *GridForm = R"(
form GridForm TGridForm
  BorderStyle bsDialog
  ClientWidth 571
  ClientHeight 347
  object Grid TStringGrid
    Bounds 10 102 542 193
    BorderStyle bsNone
    Color #DEDFE0
    FixedColor #6BAFE7
    ColCount 6
    FixedCols 0
    RowCount 5
    DefaultRowHeight 18
    ColWidths 18 101 105 106 71 136
    Options goFixedVertLine goFixedHorzLine goRowSelect
    ScrollBars ssVertical
    PopupMenu Menu
    OnClick GridClick
    OnDblClick GridDblClick
    OnKeyDown GridKeyDown
    OnKeyPress GridKeyPress
    OnMouseDown GridMouseDown
    OnMouseMove GridMouseMove
  end
  object Menu TPopupMenu
    AutoPopup 0
    OnChange MenuChange
    object Item1 TMenuItem
      Caption "Show..."
      OnClick Item1Click
    end
    object Line1 TMenuItem
      Caption "-"
    end
  end
end
)";

struct TGridForm : public TForm {
    explicit TGridForm(TComponent *owner) : TForm(owner) {
        VX_COMPONENT(Grid);
        VX_COMPONENT(Menu);
        VX_HANDLER(TGridForm, GridClick);
        VX_HANDLER(TGridForm, GridDblClick);
        VX_HANDLER(TGridForm, GridKeyDown);
        VX_HANDLER(TGridForm, GridKeyPress);
        VX_HANDLER(TGridForm, GridMouseDown);
        VX_HANDLER(TGridForm, GridMouseMove);
        VX_HANDLER(TGridForm, MenuChange);
        VX_HANDLER(TGridForm, Item1Click);
        ReadFormText(GridForm, "grid.vxf");
        Grid->OnMouseUp = [this](TObject *, TMouseButton, TShiftState, int, int) { Log.Add("up"); };
        for (int r = 1; r < 5; r++) Grid->Cells[1][r] = "dev" + std::to_string(r);
    }
    TStringGrid *Grid;
    TPopupMenu *Menu;
    TLog Log;
    bool PopupOnRight = false;
    std::string Row() { return std::to_string(Grid->GetRow()); }
    void GridClick(TObject *) { Log.Add("click " + Row()); }
    void GridDblClick(TObject *) { Log.Add("dbl " + Row()); }
    void GridKeyDown(TObject *, WORD &k, TShiftState) { Log.Add("keydown " + std::to_string(k)); }
    void GridKeyPress(TObject *, char &k) { Log.Add("keypress " + std::to_string((int)k)); }
    void GridMouseDown(TObject *, TMouseButton b, TShiftState s, int x, int y) {
        const char *name = b == mbLeft ? "L" : (b == mbRight ? "R" : "M");
        Log.Add(std::string("down ") + name + (s.Contains(ssDouble) ? "2 " : " ") + Row());
        int c, r;
        Grid->MouseToCell(x, y, c, r);
        if (PopupOnRight && b == mbRight && r >= 1) {
            Grid->SetRow(r);
            TPoint p = Grid->ClientToScreen(TPoint(x, y));
            Menu->Popup(p.x, p.y);
            Log.Add("popup returned");
        }
    }
    void GridMouseMove(TObject *, TShiftState, int, int) { Log.Add("move"); }
    void MenuChange(TObject *, TMenuItem *, bool) { Log.Add("change"); }
    void Item1Click(TObject *) { Log.Add("item1 " + Row()); }
};

struct GridOrder {
    const char *Name;
    const char *Script;
    const char *Expected;
};

class GridOrders : public testing::TestWithParam<GridOrder> {};

TEST_P(GridOrders, NotifyInTheOrderTheFormsRelyOn) {
    const GridOrder &c = GetParam();
    TGridForm *f = new TGridForm(Application);
    f->PopupOnRight = true;
    LoadScript(std::string(c.Script) + "\nclose\n");
    f->ShowModal();
    EXPECT_EQ(f->Log.Joined(), c.Expected) << c.Name;
    EXPECT_FALSE(vxvcl::ScriptFailed());
    delete f;
}

INSTANTIATE_TEST_SUITE_P(
    Grid, GridOrders,
    testing::Values(
        GridOrder{"left", "cell Grid 1 3 left", "down L 3 click 3 up"},
        GridOrder{"double", "cell Grid 2 2 double", "down L 2 click 2 up dbl 2 down L2 2 up"},
        GridOrder{"header press keeps the row", "cell Grid 2 0 left", "down L 1 click 1 up"},
        GridOrder{"middle", "cell Grid 1 3 middle", "down M 1 up"},
        GridOrder{"right with popup and item",
                  "cell Grid 1 3 right\nexpect Menu.Open 1\nclick Item1",
                  "down R 1 click 3 change popup returned up item1 3"},
        GridOrder{"right with popup closed", "cell Grid 1 4 right\nclose",
                  "down R 1 click 4 change popup returned up"},
        GridOrder{"keys move the row", "key Grid VK_DOWN\nkey Grid VK_END",
                  "keydown 40 click 2 keydown 35 click 4"},
        GridOrder{"enter and space are key presses", "key Grid 13\nkey Grid 32",
                  "keydown 13 keypress 13 keydown 32 keypress 32"},
        GridOrder{"long press", "press Grid 1 2 left\nsleep 20\nrelease Grid",
                  "down L 2 click 2 up"}),
    [](const testing::TestParamInfo<GridOrder> &i) {
        std::string n = i.param.Name;
        for (char &ch : n)
            if (!isalnum((unsigned char)ch)) ch = '_';
        return n;
    });

TEST(Grid, RowSetByProgramClicksOnlyWhenItChanges) {
    TGridForm *f = new TGridForm(Application);
    f->Grid->SetRow(3);
    f->Grid->SetRow(3);
    f->Grid->SetRow(9); // beyond the rows: ignored
    EXPECT_EQ(f->Log.Joined(), "click 3");
    delete f;
}

TEST(Grid, CellsRoundTripThroughMouseToCellAndKeepHiddenColumns) {
    TGridForm *f = new TGridForm(Application);
    TStringGrid *g = f->Grid;
    g->Cells[6][2] = "1001";
    EXPECT_EQ(g->Cells[6][2], "1001");
    EXPECT_EQ(g->Cells[3][2] + ":80", ":80");
    struct {
        int Col, Row;
    } cells[] = {{0, 0}, {5, 0}, {0, 1}, {3, 2}, {5, 4}};
    for (const auto &c : cells) {
        TRect r = g->CellRect(c.Col, c.Row);
        ASSERT_GT(r.Width(), 0);
        int col, row;
        g->MouseToCell(r.Left, r.Top, col, row);
        EXPECT_EQ(col, c.Col);
        EXPECT_EQ(row, c.Row);
        g->MouseToCell(r.Right - 1, r.Bottom - 1, col, row);
        EXPECT_EQ(col, c.Col);
        EXPECT_EQ(row, c.Row);
    }
    // Column 1 starts after column 0's 18 pixels and its fixed line.
    EXPECT_EQ(g->CellRect(1, 0).Left, 19);
    EXPECT_EQ(g->CellRect(1, 1).Top, 19);
    EXPECT_EQ(g->CellRect(1, 2).Top, 38); // rows keep the line's gap
    int col, row;
    g->MouseToCell(540, 190, col, row); // below the last row
    EXPECT_EQ(row, -1);
    delete f;
}

TEST(Grid, ManyRowsShowTheScrollBarAndKeysKeepTheRowInView) {
    TGridForm *f = new TGridForm(Application);
    TStringGrid *g = f->Grid;
    EXPECT_FALSE(g->VScrollShown());
    g->SetRowCount(40);
    EXPECT_TRUE(g->VScrollShown());
    EXPECT_EQ(g->CellAreaWidth(), 542 - 16);
    WORD end = VK_END;
    g->InputKey(end, 0, TShiftState());
    EXPECT_EQ(g->GetRow(), 39);
    EXPECT_EQ(g->GetTopRow() + g->VisibleRowCount() - 1, 39);
    EXPECT_GT(g->CellRect(0, 39).Width(), 0);
    EXPECT_EQ(g->CellRect(0, 1).Width(), 0); // scrolled away
    g->SetRowCount(2);
    EXPECT_EQ(g->GetRow(), 1);
    EXPECT_EQ(g->GetTopRow(), 1);
    delete f;
}

TEST(Grid, OwnerDrawingIsCalledForEveryShownCellAndRecorded) {
    TGridForm *f = new TGridForm(Application);
    TStringGrid *g = f->Grid;
    struct Call {
        int Col, Row;
        TRect Rect;
        TGridDrawState State;
    };
    std::vector<Call> calls;
    g->OnDrawCell = [&](TObject *, int c, int r, const TRect &rect, TGridDrawState s) {
        calls.push_back({c, r, rect, s});
        g->Canvas->Brush->SetColor(r == 0 ? RGBToColor(0x6BAFE7) : RGBToColor(0xBEC2CE));
        g->Canvas->FillRect(rect);
        String t = g->Cells[c][r];
        g->Canvas->TextOut(rect.Left + (rect.Width() - g->Canvas->TextWidth(t)) / 2, rect.Top + 2,
                           t);
        if (c == 0 && r > 0) {
            g->Canvas->Pen->SetWidth(2);
            g->Canvas->MoveTo(rect.Left + 6, rect.Top + 6);
            g->Canvas->LineTo(rect.Right - 7, rect.Bottom - 7);
            g->Canvas->Pen->SetWidth(1);
        }
    };
    f->Show();
    g->SetRow(2);
    calls.clear(); // showing a window may have painted it already
    g->Repaint();
    ASSERT_EQ(calls.size(), 6u * 5u);
    for (const Call &c : calls) {
        EXPECT_EQ(c.Rect, g->CellRect(c.Col, c.Row));
        EXPECT_EQ(c.State.Contains(gdFixed), c.Row == 0);
        EXPECT_EQ(c.State.Contains(gdSelected), c.Row == 2);
    }
    // What the handler drew is in the record, after the grid's own fill.
    const std::vector<TCanvasOp> &ops = g->Canvas->GetOps();
    int crosses = 0, fills = 0;
    std::vector<TRect> dev3; // the grid's own text, then the handler's
    for (const TCanvasOp &op : ops) {
        if (op.Op == TCanvasOp::Line && op.PenWidth == 2) crosses++;
        if (op.Op == TCanvasOp::FillRect && op.Brush == RGBToColor(0xBEC2CE)) fills++;
        if (op.Op == TCanvasOp::TextOut && op.Text == "dev3") dev3.push_back(op.Rect);
    }
    EXPECT_EQ(crosses, 4);
    EXPECT_EQ(fills, 6 * 4);
    ASSERT_EQ(dev3.size(), 2u);
    TRect r = g->CellRect(1, 3);
    EXPECT_EQ(dev3[0].Left, r.Left + 2);
    EXPECT_EQ(dev3[1].Left, r.Left + (r.Width() - dev3[1].Width()) / 2);
    EXPECT_EQ(dev3[1].Top, r.Top + 2);
    delete f;
}

// An exception from owner drawing is shown from the loop, not inside the
// paint, and the run goes on.
TEST(Grid, AnExceptionWhileDrawingIsShownFromTheLoop) {
    VX_HEADLESS_ONLY();
    TGridForm *f = new TGridForm(Application);
    int draws = 0;
    f->Grid->OnDrawCell = [&](TObject *, int, int, const TRect &, TGridDrawState) {
        if (draws++ == 0) throw EConvertError("'x' is not a valid integer value");
    };
    LoadScript("sleep 30\nclose\n");
    testing::internal::CaptureStdout();
    EXPECT_EQ(f->ShowModal(), mrCancel);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "message: 'x' is not a valid integer value\n");
    EXPECT_EQ(draws, 1); // that paint stopped at its first cell
    delete f;
}

TEST(Grid, TheCursorReadsAsTextAndLinesOnlyInTheFixedRow) {
    TGridForm *f = new TGridForm(Application);
    TStringGrid *g = f->Grid;
    g->SetCursor(crHandPoint);
    String v;
    ASSERT_TRUE(g->GetPropText("Cursor", v));
    EXPECT_EQ(v, "hand");
    ASSERT_TRUE(g->GetPropText("Cells[1,2]", v));
    EXPECT_EQ(v, "dev2");
    ASSERT_TRUE(g->GetPropText("ColWidths[5]", v));
    EXPECT_EQ(v, "136");
    f->Show();
    g->Repaint();
    // Black separators: the fixed row's vertical ones and its bottom line.
    int vertical = 0, horizontal = 0;
    for (const TCanvasOp &op : g->Canvas->GetOps()) {
        if (op.Op != TCanvasOp::FillRect || op.Brush != clBlack) continue;
        if (op.Rect.Width() == 1) {
            vertical++;
            EXPECT_LE(op.Rect.Bottom, 19);
        } else {
            horizontal++;
            EXPECT_EQ(op.Rect.Top, 18);
        }
    }
    EXPECT_EQ(vertical, 6);
    EXPECT_EQ(horizontal, 1);
    delete f;
}

struct BarPress {
    const char *Name;
    const char *Script;
    int TopRow;
};

class ScrollBarPresses : public testing::TestWithParam<BarPress> {};

// The scroll bar lies outside the grid's client area: quick presses on
// its arrow scroll a row each and never click, double-click or press a
// cell (the wizard opens its details page on a double click).
TEST_P(ScrollBarPresses, ScrollAndAreNeverAClickOfACell) {
    const BarPress &c = GetParam();
    TGridForm *f = new TGridForm(Application);
    f->Grid->SetRowCount(30);
    f->PopupOnRight = true;
    LoadScript(std::string(c.Script) + "\nprint Grid.TopRow\nprint Grid.Row\nclose\n");
    testing::internal::CaptureStdout();
    f->ShowModal();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Grid.TopRow=" + std::to_string(c.TopRow) + "\nGrid.Row=1\n");
    EXPECT_EQ(f->Log.Joined(), "");
    EXPECT_FALSE(vxvcl::ScriptFailed());
    delete f;
}

// The grid is 542 x 193 without a border: the bar's arrows are the 16
// pixels at its top and bottom, 534 across; 9 rows show; the thumb of 49
// pixels starts below the up arrow.
INSTANTIATE_TEST_SUITE_P(
    Grid, ScrollBarPresses,
    testing::Values(BarPress{"one_press_on_the_down_arrow", "mouse Grid 534 185 left", 2},
                    BarPress{"two_quick_presses", "mouse Grid 534 185 double", 3},
                    BarPress{"three_quick_presses",
                             "mouse Grid 534 185 double\nmouse Grid 534 185 left", 4},
                    BarPress{"the_up_arrow", "mouse Grid 534 185 double\nmouse Grid 534 5 left", 2},
                    BarPress{"the_track_below_the_thumb", "mouse Grid 534 150 left", 10},
                    BarPress{"a_right_press", "mouse Grid 534 185 right", 1}),
    [](const testing::TestParamInfo<BarPress> &i) { return std::string(i.param.Name); });

TEST(Grid, TheThumbFollowsADrag) {
    TGridForm *f = new TGridForm(Application);
    TStringGrid *g = f->Grid;
    g->SetRowCount(30);
    f->Show();
    g->InputMouseDown(mbLeft, TShiftState(), 534, 30, false);
    g->InputMouseMove(TShiftState() << ssLeft, 534, 30 + 56);
    EXPECT_EQ(g->GetTopRow(), 11) << "half the thumb's way, half the rows";
    g->InputMouseMove(TShiftState() << ssLeft, 534, 400);
    EXPECT_EQ(g->GetTopRow(), 21);
    g->InputMouseUp(mbLeft, TShiftState(), 534, 400);
    g->InputMouseMove(TShiftState(), 534, 30);
    EXPECT_EQ(g->GetTopRow(), 21);
    EXPECT_EQ(g->GetRow(), 1);
    EXPECT_EQ(f->Log.Joined(), "");
    delete f;
}

// A text wider than the narrowed last column runs past its edge while the
// handler draws it; the strip after the last column (and below the last
// row) is painted in the grid's colour afterwards.
TEST(Grid, NothingShowsPastTheLastColumn) {
    TGridForm *f = new TGridForm(Application);
    TStringGrid *g = f->Grid;
    g->SetColWidth(5, 119);
    g->SetRowCount(4);
    g->OnDrawCell = [g](TObject *, int c, int, const TRect &rect, TGridDrawState) {
        g->Canvas->FillRect(rect);
        g->Canvas->TextOut(rect.Left + 2, rect.Top + 2,
                           c == 5 ? "Velmora Climate Monitor Model 2000 Extended" : "x");
    };
    f->Show();
    g->Repaint();
    const std::vector<TCanvasOp> &ops = g->Canvas->GetOps();
    TColor grid = RGBToColor(0xDEDFE0);
    for (int r = 0; r < 4; r++) {
        SCOPED_TRACE("row " + std::to_string(r));
        TRect cell = g->CellRect(5, r);
        size_t text = 0;
        for (size_t i = 0; i < ops.size(); i++)
            if (ops[i].Op == TCanvasOp::TextOut && ops[i].Rect.Top == cell.Top + 2 &&
                ops[i].Rect.Left == cell.Left + 2)
                text = i;
        ASSERT_GT(text, 0u);
        ASSERT_GT(ops[text].Rect.Right, cell.Right) << "the text runs over";
        bool covered = false;
        for (size_t i = text + 1; i < ops.size(); i++) {
            const TCanvasOp &op = ops[i];
            covered =
                covered || (op.Op == TCanvasOp::FillRect && op.Brush == grid &&
                            op.Rect.Left <= cell.Right + (r == 0 ? 1 : 0) && op.Rect.Right == 542 &&
                            op.Rect.Top <= cell.Top && op.Rect.Bottom >= cell.Bottom);
        }
        EXPECT_TRUE(covered);
    }
    bool below = false;
    int end = g->CellRect(0, 3).Bottom + 1;
    for (const TCanvasOp &op : ops)
        below = below || (op.Op == TCanvasOp::FillRect && op.Brush == grid &&
                          op.Rect == TRect(0, end, 542, 193));
    EXPECT_TRUE(below);
    delete f;
}

} // namespace

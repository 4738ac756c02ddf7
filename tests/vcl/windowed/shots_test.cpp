// Screenshots of what a person sees: the focus marks of an edit with a
// selection, of a button and of the grid; the strip after a grid's narrowed
// last column; an open popup menu over its form.
#include <gtest/gtest.h>

#include "vcl.h"
#include "vcl_script.h"
#include "x_input.h"

namespace {

// The wizard's device list: its grid, its colours and its narrowed model
// column (9 devices: 10 rows, no scroll bar yet, so a strip shows).
const char *Definition = R"(
form ShotForm TShotForm
  Caption "Select Device"
  BorderStyle bsDialog
  Position poScreenCenter
  ClientWidth 562
  ClientHeight 300
  Color #BEC2CE
  Font.Name "MS Sans Serif"
  Font.Height -11
  object Label1 TLabel
    Left 8
    Top 12
    Caption "Remote IP:"
    Font.Style fsBold
    Transparent 1
  end
  object AddressEdit TEdit
    Bounds 80 8 145 21
    Color #C8C9CD
  end
  object SearchButton TBitBtnWithColor
    Bounds 240 6 137 25
    Caption "&Search Devices"
    Color #BEC2CE
    Font.Style fsBold
  end
  object StringGrid TStringGrid
    Bounds 10 40 542 193
    BorderStyle bsNone
    Color #DEDFE0
    FixedColor #6BAFE7
    ColCount 6
    FixedCols 0
    RowCount 10
    DefaultRowHeight 18
    ColWidths 18 101 105 106 71 119
    Options goFixedVertLine goFixedHorzLine goRowSelect
    ScrollBars ssVertical
    PopupMenu PopupMenu
  end
  object PopupMenu TPopupMenu
    AutoPopup 0
    object DetailsPopupMenu TMenuItem
      Caption "Show Device Details..."
    end
    object ShowDetails1 TMenuItem
      Caption "-"
    end
    object RemovePopupMenu TMenuItem
      Caption "Remove Device"
    end
  end
  object FinishButton TBitBtnWithColor
    Bounds 434 262 121 25
    Caption "  &Finish"
    Color #BEC2CE
    ModalResult 1
  end
end
)";

const int GridColour = 0xDEDFE0;

struct TShotForm : public TForm {
    explicit TShotForm(TComponent *owner) : TForm(owner) {
        VX_COMPONENT(StringGrid);
        VX_COMPONENT(PopupMenu);
        ReadFormText(Definition, "shot.vxf");
        const char *head[] = {"",           "Device Name", "MAC Address",
                              "IP Address", "Setup",       "Device Model"};
        for (int c = 0; c < 6; c++) StringGrid->Cells[c][0] = head[c];
        for (int r = 1; r < 10; r++) {
            StringGrid->Cells[1][r] = "Sensor " + IntToStr(r);
            StringGrid->Cells[2][r] = "02:00:00:00:00:0" + IntToStr(r);
            StringGrid->Cells[3][r] = "10.0.0." + IntToStr(r) + ":80";
            StringGrid->Cells[4][r] = "Change IP";
            StringGrid->Cells[5][r] = "Velmora Climate Monitor Model 2000 Extended";
        }
        TStringGrid *g = StringGrid;
        // As the wizard draws: the cell's fill, then its text from the left,
        // however long.
        g->OnDrawCell = [g](TObject *, int c, int r, const TRect &rect, TGridDrawState) {
            g->Canvas->Brush->SetColor(r == 0 ? RGBToColor(0x6BAFE7) : RGBToColor(0xDEDFE0));
            if (r > 0 && r == g->GetRow()) g->Canvas->Brush->SetColor(RGBToColor(0xBEC2CE));
            g->Canvas->FillRect(rect);
            String t = g->Cells[c][r];
            int x =
                r == 0 ? rect.Left + (rect.Width() - g->Canvas->TextWidth(t)) / 2 : rect.Left + 2;
            g->Canvas->TextOut(x, rect.Top + 2, t);
        };
        g->OnMouseDown = [this, g](TObject *, TMouseButton b, TShiftState, int x, int y) {
            if (b != mbRight) return;
            TPoint p = g->ClientToScreen(TPoint(x, y));
            PopupMenu->Popup(p.x, p.y);
        };
    }
    TStringGrid *StringGrid;
    TPopupMenu *PopupMenu;
};

struct Shot {
    int W = 0, H = 0;
    std::vector<unsigned char> Rgb;
    int At(int x, int y) const { return xinput::PixelAt(Rgb, W, x, y); }
    // Pixels of a colour in a rectangle.
    int Count(const TRect &r, int colour) const {
        int n = 0;
        for (int y = r.Top; y < r.Bottom; y++)
            for (int x = r.Left; x < r.Right; x++) n += At(x, y) == colour;
        return n;
    }
    // Pixels of (antialiased) dark text in a rectangle.
    int Dark(const TRect &r) const {
        int n = 0;
        for (int y = r.Top; y < r.Bottom; y++)
            for (int x = r.Left; x < r.Right; x++) {
                int p = At(x, y);
                n += (p >> 16) < 0x80 && ((p >> 8) & 0xFF) < 0x80 && (p & 0xFF) < 0x80;
            }
        return n;
    }
};

// Plays the script over a new form, then reads the shots it names.
std::vector<Shot> Play(const std::string &script, const std::vector<std::string> &files) {
    TShotForm *f = new TShotForm(Application);
    setenv("VX_UI_TIMEOUT", "5000", 1);
    vxvcl::ScriptLoad(script + "click FinishButton\n", "shots");
    f->ShowModal();
    EXPECT_FALSE(vxvcl::ScriptFailed());
    delete f;
    std::vector<Shot> out;
    for (const std::string &file : files) {
        Shot s;
        EXPECT_TRUE(xinput::ReadPng(xinput::OutDir() + "/" + file, s.W, s.H, s.Rgb)) << file;
        out.push_back(s);
    }
    return out;
}

TEST(Shots, TheFocusedControlShowsItsMark) {
    std::string dir = xinput::OutDir() + "/";
    std::vector<Shot> s =
        Play("wait ShotForm\n"
             "set AddressEdit \"10.0.0.77:8080\"\n"
             "key AddressEdit VK_END\n"
             "key AddressEdit VK_LEFT shift\n"
             "key AddressEdit VK_LEFT shift\n"
             "key AddressEdit VK_LEFT shift\n"
             "key AddressEdit VK_LEFT shift\n"
             "shot " +
                 dir + "vcl_focus_edit.png\n" +
                 "key AddressEdit VK_TAB\n"
                 "shot " +
                 dir + "vcl_focus_button.png\n" +
                 "cell StringGrid 1 3 left\n"
                 "shot " +
                 dir + "vcl_focus_grid.png\n",
             {"vcl_focus_edit.png", "vcl_focus_button.png", "vcl_focus_grid.png"});
    ASSERT_EQ(s.size(), 3u);
    // The edit: "8080" in the highlight, its caret at the selection's start.
    TRect edit(80, 8, 225, 29), button(240, 6, 377, 31);
    EXPECT_GT(s[0].Count(edit, 0x0A246A), 40);
    EXPECT_EQ(s[1].Count(edit, 0x0A246A), 0) << "hidden without the focus";
    // The button: the dotted mark inside its face, only while focused.
    TRect inside(243, 9, 374, 28);
    EXPECT_EQ(s[0].Count(inside, 0x000000), s[2].Count(inside, 0x000000));
    EXPECT_GT(s[1].Count(inside, 0x000000), s[0].Count(inside, 0x000000) + 100);
    // The grid: the mark round the current row.
    TRect row(10, 40 + 3 * 19, 10 + 526, 40 + 3 * 19 + 18);
    EXPECT_GT(s[2].Count(row, 0x000000), s[1].Count(row, 0x000000) + 200);
}

TEST(Shots, NothingShowsPastTheNarrowedLastColumn) {
    std::string file = xinput::OutDir() + "/vcl_grid_strip.png";
    std::vector<Shot> s = Play("wait ShotForm\nshot " + file + "\n", {"vcl_grid_strip.png"});
    ASSERT_EQ(s.size(), 1u);
    // Column 5 ends at 18+101+105+106+71+119 and its five lines: 525 of the
    // grid, which is 542 wide: the 17 pixels after it hold the grid colour.
    TRect strip(10 + 525, 40 + 19, 10 + 542, 40 + 10 * 19 - 1);
    EXPECT_EQ(s[0].Count(strip, GridColour), strip.Width() * strip.Height());
    // The column itself does show its text.
    TRect column(10 + 406, 40 + 19, 10 + 525, 40 + 10 * 19 - 1);
    EXPECT_GT(s[0].Dark(column), 100);
}

TEST(Shots, AnOpenPopupMenuIsInTheShot) {
    std::string file = xinput::OutDir() + "/vcl_popup.png";
    std::vector<Shot> s = Play(
        "wait ShotForm\ncell StringGrid 5 9 right\nshot " + file + "\nclose\n", {"vcl_popup.png"});
    ASSERT_EQ(s.size(), 1u);
    // The menu opened at the middle of the last column's cell and reaches
    // past the form's right edge: the shot is the area of both, the menu's
    // face beyond the form.
    EXPECT_GT(s[0].W, 562 + 40);
    EXPECT_EQ(s[0].H, 300);
    EXPECT_EQ(s[0].At(562 + 20, 10 + 40 + 9 * 19 + 9 + 6), 0xD4D0C8);
}

} // namespace

// Properties by name: set from definitions, read as text by the UI script.
#include <cstdlib>
#include <cstring>

#include "vcl.h"
#include "vcl_reader.h"

namespace {

// Ties property names to the fields and setters of the component classes. GetPropText turns a
// property into text, with booleans as 1 or 0, and SetProp applies the arguments read from a form
// definition. Both test the names of their own class, hand others to the base class and return
// true for a name they handled. Event names go to the reader together with the event field to
// fill, and names of other components are resolved by fixups that run later. The two directions do
// not cover the same names: Showing and Focused are just read here, Bounds and Align just set.
String B(bool v) {
    return v ? "1" : "0";
}
String N(long long v) {
    return IntToStr(v);
}

// These are the names given on reading; SetProp takes the longer spellings such as crHandPoint.
const char *CursorName(TCursor c) {
    switch (c) {
    case crHandPoint:
        return "hand";
    case crHourGlass:
        return "hourglass";
    case crArrow:
        return "arrow";
    default:
        return "default";
    }
}

// "Name[3]" / "Name[1,2]": the name and the numbers; false when malformed.
bool Indexed(const String &prop, const char *name, std::vector<int> &idx) {
    size_t n = strlen(name);
    // The shortest match is the name, '[', one character and ']', hence n + 3. For "Cells[3,12]" n
    // is 5, the inner text is "3,12" and idx becomes 3 and 12.
    if (prop.compare(0, n, name) != 0 || prop.size() < n + 3 || prop[n] != '[' ||
        prop.back() != ']')
        return false;
    idx.clear();
    String inner = prop.substr(n + 1, prop.size() - n - 2);
    size_t start = 0;
    // With <= an empty last part, as in "1,", still reaches StrToInt instead of being dropped.
    // After the last part start is one past the size, which ends the loop.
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

// The picture is a JPG resource of the reader's module, not a file. It is decoded into a local
// image first, so an exception on the way leaves the target bitmap as it was.
void LoadPicture(TBitmap *into, const TPropArgs &args, TFormReader &reader) {
    TResourceStream s(reader.Module(), args.Text(), "JPG");
    TJPEGImage j;
    j.LoadFromStream(&s);
    into->Assign(&j);
}

} // namespace

// Visible is the control's own flag, while Showing is worked out by a call. Parent gives the
// parent's name, or an empty text without one.
bool TControl::GetPropText(const String &p, String &v) const {
    if (p == "Left")
        v = N(Left);
    else if (p == "Top")
        v = N(Top);
    else if (p == "Width")
        v = N(Width);
    else if (p == "Height")
        v = N(Height);
    else if (p == "ClientWidth")
        v = N(GetClientWidth());
    else if (p == "ClientHeight")
        v = N(GetClientHeight());
    else if (p == "Visible")
        v = B(Visible);
    else if (p == "Showing")
        v = B(Showing());
    else if (p == "Enabled")
        v = B(Enabled);
    else if (p == "Color")
        v = ColorToText(Color);
    else if (p == "Caption")
        v = Caption;
    else if (p == "Cursor")
        v = CursorName(Cursor);
    else if (p == "Font.Name")
        v = Font->GetName();
    else if (p == "Font.Height")
        v = N(Font->GetHeight());
    else if (p == "Font.Size")
        v = N(Font->GetSize());
    else if (p == "Font.Color")
        v = ColorToText(Font->GetColor());
    else if (p == "Font.Bold")
        v = B(Font->GetStyle().Contains(fsBold));
    else if (p == "Font.Underline")
        v = B(Font->GetStyle().Contains(fsUnderline));
    else if (p == "Parent")
        v = Parent ? Parent->GetName() : String();
    else
        return TComponent::GetPropText(p, v);
    return true;
}

bool TControl::SetProp(const String &p, const TPropArgs &a, TFormReader &r) {
    if (p == "Left")
        SetLeft(a.Int());
    else if (p == "Top")
        SetTop(a.Int());
    else if (p == "Width")
        SetWidth(a.Int());
    else if (p == "Height")
        SetHeight(a.Int());
    else if (p == "ClientWidth")
        SetClientWidth(a.Int());
    else if (p == "ClientHeight")
        SetClientHeight(a.Int());
    else if (p == "Bounds") {
        // The order is left, top, width, height, applied in one SetBounds call: 10, 20, 65, 13
        // puts a control of 65 by 13 at (10, 20). Another count is a read error that names the
        // line.
        std::vector<int> b = a.Ints();
        if (b.size() != 4) throw EReadError("line " + N(a.Line) + ": four numbers expected");
        SetBounds(b[0], b[1], b[2], b[3]);
    } else if (p == "Visible")
        SetVisible(a.Bool());
    else if (p == "Enabled")
        SetEnabled(a.Bool());
    else if (p == "Color")
        SetColor(a.Color());
    else if (p == "Caption")
        SetCaption(a.Text());
    else if (p == "Cursor") {
        // The position in the list is mapped name by name, so the cursor constants need not follow
        // the list's order; position 0 gives crDefault.
        int c = a.Enum({"crDefault", "crHandPoint", "crHourGlass", "crArrow"});
        SetCursor(c == 1 ? crHandPoint : c == 2 ? crHourGlass : c == 3 ? crArrow : crDefault);
    } else if (p == "Align")
        SetAlign((TAlign)a.Enum({"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"}));
    else if (p == "Font.Name")
        Font->SetName(a.Text());
    else if (p == "Font.Height")
        Font->SetHeight(a.Int());
    else if (p == "Font.Size")
        Font->SetSize(a.Int());
    else if (p == "Font.Color")
        Font->SetColor(a.Color());
    else if (p == "Font.Style") {
        // Bit i stands for the i-th name, so the list must keep the order of TFontStyle. fsBold
        // with fsUnderline gives bits 0 and 2, the value 5, and the loop adds styles 0 and 2.
        uint32_t bits = a.Set({"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"});
        TFontStyles s;
        for (int i = 0; i < 4; i++)
            if (bits & (1u << i)) s << (TFontStyle)i;
        Font->SetStyle(s);
        // From here on the control has a font style of its own rather than its parent's.
        ParentFont = false;
    } else if (p == "ParentFont")
        SetParentFont(a.Bool());
    else if (p == "PopupMenu") {
        String name = a.Text();
        int line = a.Line;
        // The menu may come later in the definition than the control that uses it, so the search
        // waits until the fixups run. Name and line are copied because the arguments may be gone
        // by then; the reader is held by reference and must still exist.
        r.AddFixup([this, name, line, &r] {
            TPopupMenu *m = dynamic_cast<TPopupMenu *>(r.GetForm()->FindComponent(name));
            // A component of that name that is no popup menu also ends up here, since the cast
            // gives null.
            if (m == nullptr) r.Fail(line, "no popup menu " + name);
            SetPopupMenu(m);
        });
    } else if (p == "OnClick")
        r.Event(a, OnClick);
    else if (p == "OnDblClick")
        r.Event(a, OnDblClick);
    else if (p == "OnMouseDown")
        r.Event(a, OnMouseDown);
    else if (p == "OnMouseUp")
        r.Event(a, OnMouseUp);
    else if (p == "OnMouseMove")
        r.Event(a, OnMouseMove);
    else
        return TComponent::SetProp(p, a, r);
    return true;
}

bool TWinControl::GetPropText(const String &p, String &v) const {
    if (p == "TabOrder")
        v = N(GetTabOrder());
    else if (p == "TabStop")
        v = B(TabStop);
    else if (p == "Focused")
        v = B(Focused());
    else
        return TControl::GetPropText(p, v);
    return true;
}

// Adds the tab and keyboard properties. Position, colours, font and mouse events are reached
// through the last branch, in TControl.
bool TWinControl::SetProp(const String &p, const TPropArgs &a, TFormReader &r) {
    if (p == "TabOrder")
        SetTabOrder(a.Int());
    else if (p == "TabStop")
        SetTabStop(a.Bool());
    else if (p == "OnKeyDown")
        r.Event(a, OnKeyDown);
    else if (p == "OnKeyUp")
        r.Event(a, OnKeyUp);
    else if (p == "OnKeyPress")
        r.Event(a, OnKeyPress);
    else
        return TControl::SetProp(p, a, r);
    return true;
}

bool TForm::GetPropText(const String &p, String &v) const {
    // The value of BorderStyle is the index into the table of names, so the table must keep the
    // order of the enum and hold a name for each value. SetProp has the same list and must change
    // with it.
    if (p == "ModalResult")
        v = N(ModalResult);
    else if (p == "BorderStyle")
        v = (const char *[]){"bsNone",   "bsSingle",     "bsSizeable",
                             "bsDialog", "bsToolWindow", "bsSizeToolWin"}[BorderStyle];
    else if (p == "AlphaBlend")
        v = B(AlphaBlend);
    else if (p == "AlphaBlendValue")
        v = N(AlphaBlendValue);
    else if (p == "Modal")
        v = B(Modal);
    else if (p == "ActiveControl")
        v = Active ? Active->GetName() : String();
    else
        return TWinControl::GetPropText(p, v);
    return true;
}

bool TForm::SetProp(const String &p, const TPropArgs &a, TFormReader &r) {
    // The position of the name is cast to the enum, so both lists must follow their enum's order:
    // poScreenCenter is at position 2 and becomes (TPosition)2.
    if (p == "BorderStyle")
        SetBorderStyle((TFormBorderStyle)a.Enum(
            {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"}));
    else if (p == "Position")
        SetPosition(
            (TPosition)a.Enum({"poDesigned", "poDefault", "poScreenCenter", "poDesktopCenter",
                               "poMainFormCenter", "poOwnerFormCenter"}));
    else if (p == "AlphaBlend")
        SetAlphaBlend(a.Bool());
    else if (p == "AlphaBlendValue")
        SetAlphaBlendValue(a.Int());
    else if (p == "ActiveControl") {
        String name = a.Text();
        int line = a.Line;
        // Child controls may be read after this property, so the name is looked up later. The
        // search is made in this form itself, and a component that is no TWinControl is refused.
        r.AddFixup([this, name, line, &r] {
            TWinControl *c = dynamic_cast<TWinControl *>(FindComponent(name));
            if (c == nullptr) r.Fail(line, "no control " + name);
            // The field is set directly, so no setter runs as part of the fixup.
            Active = c;
        });
    } else if (p == "OnShow")
        r.Event(a, OnShow);
    else if (p == "OnHide")
        r.Event(a, OnHide);
    else if (p == "OnClose")
        r.Event(a, OnClose);
    else
        return TWinControl::SetProp(p, a, r);
    return true;
}

bool TLabel::GetPropText(const String &p, String &v) const {
    if (p == "Transparent")
        v = B(Transparent);
    else if (p == "AutoSize")
        v = B(AutoSize);
    else
        return TControl::GetPropText(p, v);
    return true;
}

// The setters do more than store the value: turning AutoSize on measures the caption at once, and
// a change of Transparent repaints the parent too.
bool TLabel::SetProp(const String &p, const TPropArgs &a, TFormReader &r) {
    if (p == "Transparent")
        SetTransparent(a.Bool());
    else if (p == "AutoSize")
        SetAutoSize(a.Bool());
    else
        return TControl::SetProp(p, a, r);
    return true;
}

// The text is kept in the inherited Caption, so Text and Caption read the same. SelStart,
// SelLength and SelText can be read here but not set.
bool TEdit::GetPropText(const String &p, String &v) const {
    if (p == "Text")
        v = Caption;
    else if (p == "ReadOnly")
        v = B(ReadOnly);
    else if (p == "SelStart")
        v = IntToStr(SelStart);
    else if (p == "SelLength")
        v = IntToStr(SelLength);
    else if (p == "SelText")
        v = GetSelText();
    else
        return TWinControl::GetPropText(p, v);
    return true;
}

bool TEdit::SetProp(const String &p, const TPropArgs &a, TFormReader &r) {
    // Text without a word is valid and empties the edit; a.Text() is not called in that case.
    if (p == "Text")
        SetText(a.Words.empty() ? String() : a.Text());
    else if (p == "ReadOnly")
        SetReadOnly(a.Bool());
    else if (p == "OnChange")
        r.Event(a, OnChange);
    else
        return TWinControl::SetProp(p, a, r);
    return true;
}

bool TCheckBox::GetPropText(const String &p, String &v) const {
    if (p == "Checked")
        v = B(Checked);
    else
        return TWinControl::GetPropText(p, v);
    return true;
}

bool TCheckBox::SetProp(const String &p, const TPropArgs &a, TFormReader &r) {
    if (p == "Checked") {
        Checked = a.Bool(); // no click while reading
        // The field was written directly, so the repaint has to be requested here.
        Invalidate();
    } else
        return TWinControl::SetProp(p, a, r);
    return true;
}

bool TBitBtnWithColor::GetPropText(const String &p, String &v) const {
    if (p == "Cancel")
        v = B(Cancel);
    else if (p == "Default")
        v = B(Default);
    else if (p == "ModalResult")
        v = N(ModalResult);
    else if (p == "Glyph.Width")
        v = N(Glyph->GetWidth());
    else
        return TWinControl::GetPropText(p, v);
    return true;
}

bool TBitBtnWithColor::SetProp(const String &p, const TPropArgs &a, TFormReader &r) {
    if (p == "Cancel")
        Cancel = a.Bool();
    else if (p == "Default")
        Default = a.Bool();
    else if (p == "ModalResult")
        ModalResult = a.Int();
    else if (p == "Glyph") {
        // LoadPicture fills the button's existing bitmap and knows nothing of the button, so the
        // repaint is requested separately.
        LoadPicture(Glyph, a, r);
        Invalidate();
    } else
        return TWinControl::SetProp(p, a, r);
    return true;
}

// Shape is set by name but read as a number: after bsTopLine, the third name in the list, it reads
// 2.
bool TBevel::GetPropText(const String &p, String &v) const {
    if (p == "Shape")
        v = N(Shape);
    else
        return TControl::GetPropText(p, v);
    return true;
}

bool TBevel::SetProp(const String &p, const TPropArgs &a, TFormReader &r) {
    if (p == "Shape")
        SetShape((TBevelShape)a.Enum({"bsBox", "bsFrame", "bsTopLine", "bsBottomLine", "bsLeftLine",
                                      "bsRightLine", "bsSpacer"}));
    else if (p == "Style")
        SetStyle((TBevelStyle)a.Enum({"bsLowered", "bsRaised"}));
    else
        return TControl::SetProp(p, a, r);
    return true;
}

// Picture.Width and Picture.Height are the size of the loaded picture; the control's own Width and
// Height come from TControl and may differ.
bool TImage::GetPropText(const String &p, String &v) const {
    if (p == "AutoSize")
        v = B(AutoSize);
    else if (p == "Picture.Width")
        v = N(Picture->GetWidth());
    else if (p == "Picture.Height")
        v = N(Picture->GetHeight());
    else
        return TControl::GetPropText(p, v);
    return true;
}

bool TImage::SetProp(const String &p, const TPropArgs &a, TFormReader &r) {
    if (p == "AutoSize")
        SetAutoSize(a.Bool());
    else if (p == "Stretch")
        SetStretch(a.Bool());
    else if (p == "Picture") {
        // LoadPicture needs a TBitmap to fill, so the picture goes through a local one. If loading
        // throws, the assignment is not reached and the old picture stays.
        TBitmap b;
        LoadPicture(&b, a, r);
        Picture->Assign(&b);
    } else
        return TControl::SetProp(p, a, r);
    return true;
}

bool TTimer::GetPropText(const String &p, String &v) const {
    if (p == "Enabled")
        v = B(Enabled);
    else if (p == "Interval")
        v = N(Interval);
    else
        return TComponent::GetPropText(p, v);
    return true;
}

bool TTimer::SetProp(const String &p, const TPropArgs &a, TFormReader &r) {
    // A negative Interval becomes 0, with which the loop does not fire the timer. Cast as it is,
    // -1 would turn into the largest unsigned value.
    if (p == "Enabled")
        SetEnabled(a.Bool());
    else if (p == "Interval")
        SetInterval((unsigned)(a.Int() < 0 ? 0 : a.Int()));
    else if (p == "OnTimer")
        r.Event(a, OnTimer);
    else
        return TComponent::SetProp(p, a, r);
    return true;
}

bool TProgressBar::GetPropText(const String &p, String &v) const {
    if (p == "Min")
        v = N(Min);
    else if (p == "Max")
        v = N(Max);
    else if (p == "Position")
        v = N(Position);
    else
        return TWinControl::GetPropText(p, v);
    return true;
}

// The order of the properties matters, because Position is clamped to the limits in force when it
// is set. With a range of 0 to 100, a Position of 300 is stored as 100, and a Max of 500 that
// follows does not bring it back.
bool TProgressBar::SetProp(const String &p, const TPropArgs &a, TFormReader &r) {
    if (p == "Min")
        SetMin(a.Int());
    else if (p == "Max")
        SetMax(a.Int());
    else if (p == "Position")
        SetPosition(a.Int());
    else
        return TWinControl::SetProp(p, a, r);
    return true;
}

// The index is searched in the page control's list at each reading, so it follows when earlier
// pages leave; it is -1 for a sheet without a page control.
bool TTabSheet::GetPropText(const String &p, String &v) const {
    if (p == "PageIndex")
        v = N(GetPageIndex());
    else
        return TWinControl::GetPropText(p, v);
    return true;
}

// Without an active page, ActivePageIndex reads -1 and ActivePage reads as an empty text.
bool TPageControl::GetPropText(const String &p, String &v) const {
    if (p == "ActivePageIndex")
        v = N(GetActivePageIndex());
    else if (p == "ActivePage")
        v = Active ? Active->GetName() : String();
    else if (p == "PageCount")
        v = N((long long)Pages.size());
    else
        return TWinControl::GetPropText(p, v);
    return true;
}

bool TPageControl::SetProp(const String &p, const TPropArgs &a, TFormReader &r) {
    if (p == "TabPosition")
        SetTabPosition((TTabPosition)a.Enum({"tpTop", "tpBottom"}));
    else if (p == "TabHeight")
        SetTabHeight(a.Int());
    else if (p == "TabWidth")
        SetTabWidth(a.Int());
    else if (p == "ActivePage") {
        String name = a.Text();
        int line = a.Line;
        r.AddFixup([this, name, line, &r] {
            TTabSheet *s = dynamic_cast<TTabSheet *>(r.GetForm()->FindComponent(name));
            // The test of the owner needs the sheet to have joined its page control, one more
            // reason to wait for the fixup. A sheet of that name in another page control is
            // refused.
            if (s == nullptr || s->GetPageControl() != this) r.Fail(line, "no page " + name);
            SetActivePage(s);
        });
    } else if (p == "OnChange")
        r.Event(a, OnChange);
    else
        return TWinControl::SetProp(p, a, r);
    return true;
}

bool TStringGrid::GetPropText(const String &p, String &v) const {
    std::vector<int> idx;
    // Indexed accepts any count of numbers, so the count is tested here: "Cells[3]" has one,
    // matches no branch and goes on to TWinControl. The vector is shared, which works because a
    // successful call refills it.
    if (Indexed(p, "Cells", idx) && idx.size() == 2)
        v = GetCell(idx[0], idx[1]);
    else if (Indexed(p, "ColWidths", idx) && idx.size() == 1)
        v = N(GetColWidth(idx[0]));
    else if (p == "RowCount")
        v = N(RowCount);
    else if (p == "ColCount")
        v = N(ColCount);
    else if (p == "FixedRows")
        v = N(FixedRows);
    else if (p == "Row")
        v = N(Row);
    else if (p == "Col")
        v = N(Col);
    else if (p == "TopRow")
        v = N(TopRow);
    else if (p == "DefaultRowHeight")
        v = N(DefaultRowHeight);
    else if (p == "FixedColor")
        v = ColorToText(FixedColor);
    else
        return TWinControl::GetPropText(p, v);
    return true;
}

// BorderStyle accepts just two of the names a form knows, and maps them one by one instead of
// casting. ScrollBars is cast from its position, so its list must keep the order of TScrollStyle.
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
        // The n-th number belongs to column n, counted from 0: 40 and 80 set columns 0 and 1.
        // Columns past the end of the list are not touched.
        for (size_t i = 0; i < w.size(); i++) SetColWidth((int)i, w[i]);
    } else if (p == "Options") {
        uint32_t bits = a.Set({"goFixedVertLine", "goFixedHorzLine", "goVertLine", "goHorzLine",
                               "goRangeSelect", "goDrawFocusSelected", "goRowSizing", "goColSizing",
                               "goRowMoving", "goColMoving", "goEditing", "goTabs", "goRowSelect",
                               "goAlwaysShowEditor", "goThumbTracking"});
        // Starts from an empty set, so options the definition does not list are switched off.
        TGridOptions o;
        // Bit i stands for the i-th of the 15 names, so goRowSelect is bit 12. A name added to the
        // list needs a higher bound here and the same place in TGridOption.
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

// Open and Count can be read but not set here: a menu opens through Popup, and items join through
// Add.
bool TPopupMenu::GetPropText(const String &p, String &v) const {
    if (p == "Open")
        v = B(Open);
    else if (p == "Count")
        v = N((long long)Items.size());
    else if (p == "AutoPopup")
        v = B(AutoPopup);
    else
        return TComponent::GetPropText(p, v);
    return true;
}

// Setting OnChange does not call it. While the menu is loading, Changed stays silent, so a handler
// bound early is not called for items that are still being read.
bool TPopupMenu::SetProp(const String &p, const TPropArgs &a, TFormReader &r) {
    if (p == "AutoPopup")
        SetAutoPopup(a.Bool());
    else if (p == "OnChange")
        r.Event(a, OnChange);
    else
        return TComponent::SetProp(p, a, r);
    return true;
}

bool TMenuItem::GetPropText(const String &p, String &v) const {
    if (p == "Caption")
        v = Caption;
    else if (p == "Enabled")
        v = B(Enabled);
    else if (p == "Visible")
        v = B(Visible);
    else
        return TComponent::GetPropText(p, v);
    return true;
}

// The setters compare before they store, so giving a property the value it already has sends
// nothing. A real change reaches the menu's OnChange, unless the menu is loading or being
// destroyed.
bool TMenuItem::SetProp(const String &p, const TPropArgs &a, TFormReader &r) {
    if (p == "Caption")
        SetCaption(a.Text());
    else if (p == "Enabled")
        SetEnabled(a.Bool());
    else if (p == "Visible")
        SetVisible(a.Bool());
    else if (p == "OnClick")
        r.Event(a, OnClick);
    else
        return TComponent::SetProp(p, a, r);
    return true;
}

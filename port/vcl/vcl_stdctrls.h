// Labels, edits, check boxes, bitmap buttons with a face colour.
#ifndef VX_VCL_STDCTRLS_H
#define VX_VCL_STDCTRLS_H

#include "vcl_controls.h"

// Text on its parent; transparent: the parent's background shows through.
// AutoSize: the size follows the text.
class TLabel : public TControl {
public:
    explicit TLabel(TComponent *AOwner);
    String ClassName() const override { return "TLabel"; }
    void SetCaption(const String &s) override;
    bool GetTransparent() const { return Transparent; }
    void SetTransparent(bool v);
    bool GetAutoSize() const { return AutoSize; }
    void SetAutoSize(bool v);
    bool GetPropText(const String &prop, String &value) const override;
    bool SetProp(const String &prop, const TPropArgs &args, TFormReader &reader) override;

protected:
    void Paint() override;
    void FontChanged() override;

private:
    void AdjustSize();
    bool Transparent = false;
    bool AutoSize = true;
};

// A one-line edit as the platform's: a caret and a selection moved by the
// arrow keys, Home and End (Shift extends, Ctrl steps by words), the mouse
// (a press places the caret, a drag selects, a double click selects a
// word, Shift+press extends) and Ctrl+A; typing and pasting replace the
// selection; Backspace and Delete; Ctrl+C, Ctrl+X, Ctrl+V (and Ctrl+Ins,
// Shift+Del, Shift+Ins) with the clipboard. Text is UTF-8 and the caret
// steps over whole characters; SelStart, SelLength and MaxLength count
// characters. A text wider than the field scrolls to keep the caret in
// view. AutoSelect: focused by Tab, by program or as its form opens (not by
// a press), it selects all its text. Read-only keeps its text against keys
// and paste; the caret, the selection and copying still work.
class TEdit : public TWinControl {
public:
    explicit TEdit(TComponent *AOwner);
    String ClassName() const override { return "TEdit"; }
    const String &GetText() const { return Caption; }
    // The caret goes to the start; OnChange when the text differs. Not
    // bound by MaxLength, as the platform's.
    void SetText(const String &s);
    bool GetReadOnly() const { return ReadOnly; }
    void SetReadOnly(bool v);
    // 0: no limit. Typing and pasting never make the text longer.
    int GetMaxLength() const { return MaxLength; }
    void SetMaxLength(int v) { MaxLength = v < 0 ? 0 : v; }
    bool GetAutoSelect() const { return AutoSelect; }
    void SetAutoSelect(bool v) { AutoSelect = v; }
    // SelStart collapses the selection there (the caret with it);
    // SelLength selects that many characters from SelStart, the caret at
    // the end; SelText replaces the selection (within MaxLength).
    int GetSelStart() const;
    void SetSelStart(int v);
    int GetSelLength() const;
    void SetSelLength(int v);
    String GetSelText() const;
    void SetSelText(const String &s);
    // The caret, the selection's moving end (a character index).
    int GetCaretPos() const;
    void SelectAll();
    // Deletes the selected text (unless read-only).
    void ClearSelection();
    void CopyToClipboard();
    void CutToClipboard();
    // The clipboard's first line replaces the selection.
    void PasteFromClipboard();
    TNotifyEvent OnChange;
    bool GetPropText(const String &prop, String &value) const override;
    bool SetProp(const String &prop, const TPropArgs &args, TFormReader &reader) override;

protected:
    void Paint() override;
    void KeyDown(WORD &key, TShiftState shift) override;
    void KeyPress(char &key) override;
    void KeyPressText(const String &text) override;
    void MouseDown(TMouseButton b, TShiftState s, int x, int y) override;
    void MouseMove(TShiftState s, int x, int y) override;
    void MouseUp(TMouseButton b, TShiftState s, int x, int y) override;
    void DoEnter() override;
    void DoExit() override;

private:
    // Byte offsets of the selection's fixed end and of the caret, on
    // character boundaries.
    size_t SelFrom() const { return Anchor < Caret ? Anchor : Caret; }
    size_t SelTo() const { return Anchor < Caret ? Caret : Anchor; }
    void MoveCaret(size_t to, bool extend);
    // Replaces the selection with s, as much of it as MaxLength lets in.
    void Replace(const String &s);
    void Changed();
    // Pixels from the text's start to a byte offset; the boundary nearest
    // to a client x; the character whose box holds it.
    int TextLeftOf(size_t bytes) const;
    size_t OffsetAt(int x) const;
    size_t CharUnder(int x) const;
    size_t WordStart(size_t i) const;
    size_t WordEnd(size_t i) const;
    // Scrolls so the caret is in view; caret and all: the pixels to the
    // caret and to the text's end, when already measured.
    void ScrollToCaret();
    void ScrollToCaret(int caret, int all);
    int TextLeft() const { return 4; }
    int TextRight() const { return Width - 4; }
    bool ReadOnly = false, AutoSelect = true, Selecting = false;
    int MaxLength = 0;
    size_t Anchor = 0, Caret = 0;
    int ScrollX = 0;
};

// A check box: a click toggles Checked; setting Checked fires OnClick.
class TCheckBox : public TWinControl {
public:
    explicit TCheckBox(TComponent *AOwner);
    String ClassName() const override { return "TCheckBox"; }
    bool GetChecked() const { return Checked; }
    void SetChecked(bool v);
    void Click() override;
    bool GetPropText(const String &prop, String &value) const override;
    bool SetProp(const String &prop, const TPropArgs &args, TFormReader &reader) override;

protected:
    void Paint() override;
    void KeyPress(char &key) override;

private:
    bool Checked = false;
    bool Toggling = false;
};

// A push button with a face colour (Color) and a glyph left of its
// caption. A click sets the form's ModalResult to the button's, then fires
// OnClick; Cancel: Esc on its form clicks it.
class TBitBtnWithColor : public TWinControl {
public:
    explicit TBitBtnWithColor(TComponent *AOwner);
    ~TBitBtnWithColor() override;
    String ClassName() const override { return "TBitBtnWithColor"; }
    TBitmap *const Glyph;
    bool GetCancel() const { return Cancel; }
    void SetCancel(bool v) { Cancel = v; }
    bool GetDefault() const { return Default; }
    void SetDefault(bool v) { Default = v; }
    TModalResult GetModalResult() const { return ModalResult; }
    void SetModalResult(TModalResult r) { ModalResult = r; }
    void Click() override;
    bool GetPropText(const String &prop, String &value) const override;
    bool SetProp(const String &prop, const TPropArgs &args, TFormReader &reader) override;

protected:
    void Paint() override;
    void KeyPress(char &key) override;
    void MouseDown(TMouseButton b, TShiftState s, int x, int y) override;
    void MouseUp(TMouseButton b, TShiftState s, int x, int y) override;

private:
    bool Cancel = false, Default = false, Down = false;
    TModalResult ModalResult = mrNone;
};

// Caption text without its accelerator marks ("&Next" -> "Next"; "&&" -> "&").
String StripHotkey(const String &caption);
// The letter after a caption's "&" (not "&&"), in upper case; 0 when none.
char HotkeyOf(const String &caption);

#endif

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

// A one-line edit: typed characters go to the end, Backspace takes the
// last one; read-only keeps its text against keys.
class TEdit : public TWinControl {
public:
    explicit TEdit(TComponent *AOwner);
    String ClassName() const override { return "TEdit"; }
    const String &GetText() const { return Caption; }
    // OnChange when the text differs.
    void SetText(const String &s);
    bool GetReadOnly() const { return ReadOnly; }
    void SetReadOnly(bool v) { ReadOnly = v; }
    // The selected part of the text (bytes): shown highlighted while the
    // edit has the focus, replaced by a typed character, dropped by a new
    // text. SelectAll selects the whole text.
    int GetSelStart() const { return SelStart; }
    int GetSelLength() const { return SelLength; }
    String GetSelText() const { return Caption.substr((size_t)SelStart, (size_t)SelLength); }
    void SelectAll();
    TNotifyEvent OnChange;
    bool GetPropText(const String &prop, String &value) const override;
    bool SetProp(const String &prop, const TPropArgs &args, TFormReader &reader) override;

protected:
    void Paint() override;
    void KeyPress(char &key) override;

private:
    bool ReadOnly = false;
    int SelStart = 0;
    int SelLength = 0;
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

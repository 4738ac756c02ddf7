// Controls: geometry, visibility, colour, font, cursor, painting through
// the control's canvas, mouse and key input; windowed controls hold
// children, focus and tab order.
#ifndef VX_VCL_CONTROLS_H
#define VX_VCL_CONTROLS_H

#include <vector>

#include "vcl_classes.h"
#include "vcl_graphics.h"

class TWinControl;
class TForm;
class TPopupMenu;

class TControl : public TComponent {
public:
    explicit TControl(TComponent *AOwner);
    ~TControl() override;
    String ClassName() const override { return "TControl"; }

    TWinControl *GetParent() const { return Parent; }
    virtual void SetParent(TWinControl *p);
    // The form this control sits on (itself for a form); null when none.
    TForm *GetParentForm() const;

    int GetLeft() const { return Left; }
    int GetTop() const { return Top; }
    int GetWidth() const { return Width; }
    int GetHeight() const { return Height; }
    void SetLeft(int v) { SetBounds(v, Top, Width, Height); }
    void SetTop(int v) { SetBounds(Left, v, Width, Height); }
    void SetWidth(int v) { SetBounds(Left, Top, v, Height); }
    void SetHeight(int v) { SetBounds(Left, Top, Width, v); }
    virtual void SetBounds(int l, int t, int w, int h);
    TRect GetBoundsRect() const { return TRect(Left, Top, Left + Width, Top + Height); }
    // The client area: for most controls the whole control.
    virtual int GetClientWidth() const { return Width; }
    virtual int GetClientHeight() const { return Height; }
    virtual void SetClientWidth(int v) { SetWidth(v); }
    virtual void SetClientHeight(int v) { SetHeight(v); }
    TRect GetClientRect() const { return TRect(0, 0, GetClientWidth(), GetClientHeight()); }
    // Client origin of this control in its form's client coordinates.
    TPoint ClientOrigin() const;
    // A point of the client area on the screen.
    TPoint ClientToScreen(const TPoint &p) const;
    TPoint ScreenToClient(const TPoint &p) const;

    TAlign GetAlign() const { return Align; }
    void SetAlign(TAlign a);

    bool GetVisible() const { return Visible; }
    virtual void SetVisible(bool v);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible together with every parent (a form: shown on its own).
    virtual bool Showing() const;
    bool GetEnabled() const { return Enabled; }
    virtual void SetEnabled(bool v);
    // Enabled together with every parent.
    bool IsEnabledChain() const;

    TColor GetColor() const { return Color; }
    void SetColor(TColor c);
    // The control's font; ParentFont: it follows its parent's until set.
    TFont *const Font;
    bool GetParentFont() const { return ParentFont; }
    void SetParentFont(bool v);
    TCursor GetCursor() const { return Cursor; }
    void SetCursor(TCursor c);
    TPopupMenu *GetPopupMenu() const;
    void SetPopupMenu(TPopupMenu *m);
    const String &GetCaption() const { return Caption; }
    virtual void SetCaption(const String &s);

    // Painting: Invalidate marks it for the next paint; Repaint paints now.
    TCanvas *const Canvas;
    void Invalidate();
    void Repaint();
    void Update() { Repaint(); }
    void Refresh() { Repaint(); }
    bool NeedsPaint() const { return Dirty; }
    // Paints into the canvas (target null: recorded only); the layer calls it.
    void PaintTo(TCanvasTarget *target, TPoint origin);

    // Input, as real input and the UI script deliver it (client coordinates).
    void InputMouseDown(TMouseButton b, TShiftState s, int x, int y, bool dbl);
    void InputMouseUp(TMouseButton b, TShiftState s, int x, int y);
    void InputMouseMove(TShiftState s, int x, int y);
    // A click as a mouse gives it (focus first for windowed controls).
    virtual void Click();
    // A point of the control's bounds outside its client area (a scroll
    // bar, a border): presses there scroll or do nothing, and are never a
    // click, a double click or a mouse-down of the control.
    virtual bool InNonClient(int x, int y) const;

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;

    bool GetPropText(const String &prop, String &value) const override;
    bool SetProp(const String &prop, const TPropArgs &args, TFormReader &reader) override;

protected:
    virtual void Paint();
    virtual void DblClick();
    virtual void MouseDown(TMouseButton b, TShiftState s, int x, int y);
    virtual void MouseUp(TMouseButton b, TShiftState s, int x, int y);
    virtual void MouseMove(TShiftState s, int x, int y);
    // Input on the non-client area (x, y from the control's top-left).
    virtual void NonClientMouseDown(TMouseButton b, int x, int y);
    virtual void NonClientMouseMove(int x, int y);
    virtual void NonClientMouseUp(TMouseButton b, int x, int y);
    virtual void FontChanged() { Invalidate(); }
    // Fires an event unless the component is being deleted.
    bool CanFire() const;
    // Repaints the area under a transparent control.
    void InvalidateParent();

    int Left = 0, Top = 0, Width = 0, Height = 0;
    TWinControl *Parent = nullptr;
    TAlign Align = alNone;
    bool Visible = true, Enabled = true, ParentFont = true;
    TColor Color = clBtnFace;
    TCursor Cursor = crDefault;
    String Caption;
    TWeak<TPopupMenu> Popup;
    bool Dirty = true;
    bool Clicked = false;          // a left press waits for its release
    bool NonClientPressed = false; // a left press on the non-client area

    friend class TWinControl;
};

// A control that holds others (its Controls), takes the focus and keys.
class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent *AOwner);
    ~TWinControl() override;
    String ClassName() const override { return "TWinControl"; }

    int GetControlCount() const { return (int)Controls.size(); }
    TControl *GetControl(int i) const { return Controls[(size_t)i]; }
    // The deepest showing child under a client point (this when none).
    TControl *ControlAtPos(TPoint p, bool enabledOnly);

    // Background of the client area (a pattern brush tiles from the
    // control's top-left corner).
    TBrush *const Brush;
    int GetTabOrder() const;
    void SetTabOrder(int v);
    bool GetTabStop() const { return TabStop; }
    void SetTabStop(bool v) { TabStop = v; }

    bool CanFocus() const;
    bool Focused() const;
    // Makes it its form's active control (nothing when it cannot focus).
    void SetFocus();

    // A key as a keyboard gives it: OnKeyDown (Key 0 leaves out all but the
    // key up), the form's dialog keys (Esc: the cancel button; Tab: the next
    // control), OnKeyPress with each byte of the key's text (none: no text;
    // a text of several bytes, a UTF-8 character, goes on whole only when no
    // handler cleared a byte), the control's own handling, OnKeyUp. A key of
    // code 0 (a character with no virtual key) has its text only.
    void InputKey(WORD key, const String &text, TShiftState shift);
    void InputKey(WORD key, char ch, TShiftState shift);

    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;

    bool GetPropText(const String &prop, String &value) const override;
    bool SetProp(const String &prop, const TPropArgs &args, TFormReader &reader) override;
    void SetBounds(int l, int t, int w, int h) override;

    // Children in paint order.
    const std::vector<TControl *> &GetControls() const { return Controls; }
    // Tab order among the windowed children.
    std::vector<TWinControl *> TabList() const;
    // Lays out aligned children.
    void Realign();

protected:
    void Paint() override;
    virtual void KeyDown(WORD &key, TShiftState shift);
    virtual void KeyPress(char &key);
    // A key's text of more than one byte; by default each byte through
    // KeyPress.
    virtual void KeyPressText(const String &text);
    virtual void KeyUp(WORD &key, TShiftState shift);
    // The control got / lost its form's focus; EnteringByMouse: by a press.
    virtual void DoEnter() {}
    virtual void DoExit() {}
    bool EnteringByMouse = false;
    // Keys the control handles itself, so the form's dialog handling does
    // not take them (Enter, Esc, arrows, Tab).
    virtual bool WantsKey(WORD key) const;

private:
    void InsertControl(TControl *c);
    void RemoveControl(TControl *c);
    std::vector<TControl *> Controls;
    bool TabStop = false;
    friend class TControl;
    friend class TForm;
};

#endif

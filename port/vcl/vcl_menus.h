// Popup menus and their items.
#ifndef VX_VCL_MENUS_H
#define VX_VCL_MENUS_H

#include <vector>

#include "vcl_classes.h"
#include "vcl_graphics.h"

class TPopupMenu;

// An item; the caption "-" makes a separator. A change of Caption,
// Enabled or Visible (to another value) sends the menu's OnChange.
class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent *AOwner);
    ~TMenuItem() override;
    String ClassName() const override { return "TMenuItem"; }
    const String &GetCaption() const { return Caption; }
    void SetCaption(const String &s);
    bool GetEnabled() const { return Enabled; }
    void SetEnabled(bool v);
    bool GetVisible() const { return Visible; }
    void SetVisible(bool v);
    bool IsLine() const { return Caption == "-"; }
    TPopupMenu *GetMenu() const { return Menu; }
    // Fires OnClick (enabled items only).
    void Click();
    TNotifyEvent OnClick;
    bool GetPropText(const String &prop, String &value) const override;
    bool SetProp(const String &prop, const TPropArgs &args, TFormReader &reader) override;

private:
    void Changed();
    String Caption;
    bool Enabled = true, Visible = true;
    TPopupMenu *Menu = nullptr;
    friend class TPopupMenu;
};

// Popup(X, Y) opens the menu at a screen point and returns when it closes;
// the chosen item's OnClick runs after that, from the loop. OnChange is
// sent when an item changes and each time before the menu opens.
class TPopupMenu : public TComponent {
public:
    explicit TPopupMenu(TComponent *AOwner);
    ~TPopupMenu() override;
    String ClassName() const override { return "TPopupMenu"; }
    int GetCount() const { return (int)Items.size(); }
    TMenuItem *GetItem(int i) const { return Items[(size_t)i]; }
    void Add(TMenuItem *item);
    void Remove(TMenuItem *item);
    bool GetAutoPopup() const { return AutoPopup; }
    void SetAutoPopup(bool v) { AutoPopup = v; }
    void Popup(int X, int Y);
    // Open (inside Popup); Choose closes it with the item chosen, CloseUp
    // without.
    bool IsOpen() const { return Open; }
    void Choose(TMenuItem *item);
    void CloseUp();
    TPoint GetPopupPoint() const { return At; }
    TMenuChangeEvent OnChange;
    bool GetPropText(const String &prop, String &value) const override;
    bool SetProp(const String &prop, const TPropArgs &args, TFormReader &reader) override;

    // Menu layout: an item's rectangle in the menu window, the window size.
    TRect ItemRect(int i) const;
    int MenuWidth() const;
    int MenuHeight() const;
    // Paints the open menu (the windowed mode's menu window calls it).
    void PaintMenu(TCanvas *c, int hot) const;
    TFont *const Font;

private:
    void Changed(TMenuItem *source, bool rebuild);
    std::vector<TMenuItem *> Items;
    bool AutoPopup = true;
    bool Open = false;
    TWeak<TMenuItem> Chosen;
    TPoint At;
    friend class TMenuItem;
};

#endif

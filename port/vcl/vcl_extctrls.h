// Bevels, images, timers, progress bars, page controls and their sheets.
#ifndef VX_VCL_EXTCTRLS_H
#define VX_VCL_EXTCTRLS_H

#include "vcl_controls.h"

class TBevel : public TControl {
public:
    explicit TBevel(TComponent *AOwner);
    String ClassName() const override { return "TBevel"; }
    TBevelShape GetShape() const { return Shape; }
    void SetShape(TBevelShape s);
    TBevelStyle GetStyle() const { return Style; }
    void SetStyle(TBevelStyle s);
    bool GetPropText(const String &prop, String &value) const override;
    bool SetProp(const String &prop, const TPropArgs &args, TFormReader &reader) override;

protected:
    void Paint() override;

private:
    TBevelShape Shape = bsBox;
    TBevelStyle Style = bsLowered;
};

// A picture; AutoSize: the control takes the picture's size.
class TImage : public TControl {
public:
    explicit TImage(TComponent *AOwner);
    ~TImage() override;
    String ClassName() const override { return "TImage"; }
    TPicture *const Picture;
    bool GetAutoSize() const { return AutoSize; }
    void SetAutoSize(bool v);
    bool GetStretch() const { return Stretch; }
    void SetStretch(bool v);
    bool GetPropText(const String &prop, String &value) const override;
    bool SetProp(const String &prop, const TPropArgs &args, TFormReader &reader) override;

protected:
    void Paint() override;

private:
    void PictureChanged();
    bool AutoSize = false, Stretch = false;
};

// Fires OnTimer every Interval milliseconds while Enabled, from whichever
// loop of the thread runs. Enabling it (or a new interval) starts the
// interval anew; setting the value it has changes nothing.
class TTimer : public TComponent {
public:
    explicit TTimer(TComponent *AOwner);
    ~TTimer() override;
    String ClassName() const override { return "TTimer"; }
    bool GetEnabled() const { return Enabled; }
    void SetEnabled(bool v);
    unsigned GetInterval() const { return Interval; }
    void SetInterval(unsigned ms);
    TNotifyEvent OnTimer;
    // One tick now (the layer's loops and the UI script call it).
    void Tick();
    // Milliseconds of the monotonic clock when it is due next.
    uint64_t DueAt() const { return Due; }
    bool GetPropText(const String &prop, String &value) const override;
    bool SetProp(const String &prop, const TPropArgs &args, TFormReader &reader) override;

private:
    void Restart();
    bool Enabled = true;
    unsigned Interval = 1000;
    uint64_t Due = 0;
};

class TProgressBar : public TWinControl {
public:
    explicit TProgressBar(TComponent *AOwner);
    String ClassName() const override { return "TProgressBar"; }
    int GetMin() const { return Min; }
    int GetMax() const { return Max; }
    int GetPosition() const { return Position; }
    void SetMin(int v);
    void SetMax(int v);
    // Kept within Min..Max.
    void SetPosition(int v);
    bool GetPropText(const String &prop, String &value) const override;
    bool SetProp(const String &prop, const TPropArgs &args, TFormReader &reader) override;

protected:
    void Paint() override;

private:
    int Min = 0, Max = 100, Position = 0;
};

class TPageControl;

// One page: shown while it is its page control's active page; its brush
// (a pattern brush tiles from the sheet's top-left corner) fills it.
class TTabSheet : public TWinControl {
public:
    explicit TTabSheet(TComponent *AOwner);
    ~TTabSheet() override;
    String ClassName() const override { return "TTabSheet"; }
    TPageControl *GetPageControl() const { return PageControl; }
    void SetPageControl(TPageControl *pc);
    int GetPageIndex() const;
    void SetParent(TWinControl *p) override;
    bool GetPropText(const String &prop, String &value) const override;

private:
    TPageControl *PageControl = nullptr;
    friend class TPageControl;
};

// Pages with tabs (at the top or the bottom); only the active page shows.
class TPageControl : public TWinControl {
public:
    explicit TPageControl(TComponent *AOwner);
    ~TPageControl() override;
    String ClassName() const override { return "TPageControl"; }
    int GetPageCount() const { return (int)Pages.size(); }
    TTabSheet *GetPage(int i) const;
    TTabSheet *GetActivePage() const { return Active; }
    void SetActivePage(TTabSheet *s);
    // -1 when no page is active.
    int GetActivePageIndex() const;
    void SetActivePageIndex(int i);
    TTabPosition GetTabPosition() const { return TabPosition; }
    void SetTabPosition(TTabPosition p);
    int GetTabHeight() const { return TabHeight; }
    void SetTabHeight(int v);
    int GetTabWidth() const { return TabWidth; }
    void SetTabWidth(int v);
    // Where the pages sit, in the control's client coordinates.
    TRect DisplayRect() const;
    TNotifyEvent OnChange;
    void SetBounds(int l, int t, int w, int h) override;
    bool GetPropText(const String &prop, String &value) const override;
    bool SetProp(const String &prop, const TPropArgs &args, TFormReader &reader) override;
    void Loaded() override;

protected:
    void Paint() override;
    void MouseDown(TMouseButton b, TShiftState s, int x, int y) override;

private:
    void InsertPage(TTabSheet *s);
    void RemovePage(TTabSheet *s);
    void PlacePages();
    TRect TabRect(int i) const;
    std::vector<TTabSheet *> Pages;
    TTabSheet *Active = nullptr;
    TTabPosition TabPosition = tpTop;
    int TabHeight = 0, TabWidth = 0;
    friend class TTabSheet;
};

#endif

// Forms (read from their definitions, shown modally with a loop of their
// own), the application object and the screen.
#ifndef VX_VCL_FORMS_H
#define VX_VCL_FORMS_H

#include <map>
#include <memory>
#include <typeindex>

#include "vcl_controls.h"

class TForm : public TWinControl {
public:
    explicit TForm(TComponent *AOwner);
    ~TForm() override;
    String ClassName() const override { return "TForm"; }

    // Shows the form and runs a loop over the thread's messages, timers and
    // window events until ModalResult is set (or the form is closed), then
    // hides it and returns ModalResult. OnShow runs as it is shown; OnClose
    // when the loop ends (caNone goes on; caFree deletes the form from the
    // caller's loop, or before the outermost run returns). A form deleted
    // inside its own run ends it with mrCancel.
    // EInvalidOperation "Cannot make a visible window modal".
    int ShowModal();
    void Show();
    void Hide();
    void SetVisible(bool v) override;
    bool Showing() const override { return Visible; }
    // A modal form: ModalResult becomes mrCancel and its loop ends it.
    // Otherwise OnClose with caHide, then as the action says.
    void Close();
    // Deletes the form once control is back in a loop.
    void Release();
    bool IsModal() const { return Modal; }

    TModalResult GetModalResult() const { return ModalResult; }
    void SetModalResult(TModalResult r) { ModalResult = r; }

    TFormBorderStyle GetBorderStyle() const { return BorderStyle; }
    void SetBorderStyle(TFormBorderStyle s);
    TPosition GetPosition() const { return Position; }
    void SetPosition(TPosition p) { Position = p; }
    bool GetAlphaBlend() const { return AlphaBlend; }
    void SetAlphaBlend(bool v);
    int GetAlphaBlendValue() const { return AlphaBlendValue; }
    void SetAlphaBlendValue(int v);
    void SetCaption(const String &s) override;

    // Width and Height include the frame; the client area lies inside it.
    int GetClientWidth() const override;
    int GetClientHeight() const override;
    void SetClientWidth(int v) override;
    void SetClientHeight(int v) override;
    // Frame sizes of the border style: left/right, top (title bar), bottom.
    void FrameSize(int &side, int &top, int &bottom) const;

    // The focused control (null: none). Setting it on a shown form tells
    // the old one it lost the focus and the new one it got it. Shown, the
    // form focuses its ActiveControl, else the first enabled, showing
    // control in tab order.
    TWinControl *GetActiveControl() const;
    void SetActiveControl(TWinControl *c);
    // The cancel button's click for Esc; Tab moves the focus. True when used.
    bool DialogKey(WORD key, TShiftState shift);

    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TCloseEvent OnClose;

    // Reads a definition (resource type "VXF") of the module the layer is
    // linked into, or of the given module, or a text; EReadError on any
    // fault, with the line.
    void ReadForm(const String &resource);
    void ReadForm(HINSTANCE module, const String &resource);
    void ReadFormText(const String &text, const String &origin);

    // Handler of the form bound under a name (for the reader).
    const void *FindHandler(const String &name, std::type_index type) const;
    bool HasHandler(const String &name) const;
    // The field bound to a component name (for the reader): fills it;
    // false when the component's class does not fit the field.
    bool AssignField(const String &name, TComponent *c);
    // The names of bound fields that the definition did not create.
    std::vector<String> MissingFields() const;

    bool GetPropText(const String &prop, String &value) const override;
    bool SetProp(const String &prop, const TPropArgs &args, TFormReader &reader) override;

    // Windowed mode: the form's window (null headless); the layer keeps it.
    void *GetPeer() const { return Peer; }
    void SetPeer(void *p) { Peer = p; }

    // Places the form as Position says (on showing).
    void PlaceOnShow();

protected:
    // A member function the definition may bind by name.
    template <class F, class... A>
    void BindHandler(const char *name, F *self, void (F::*method)(A...)) {
        auto fn = std::make_shared<std::function<void(A...)>>(VxBind(self, method));
        Handlers.insert_or_assign(
            name, HandlerSlot{std::type_index(typeid(std::function<void(A...)>)), fn});
    }
    // A field that the component of this name fills when it is read.
    template <class C> void BindComponent(const char *name, C *&field) {
        field = nullptr;
        C **where = &field;
        Fields[name] = [where](TComponent *c) {
            C *t = dynamic_cast<C *>(c);
            if (t == nullptr) return false;
            *where = t;
            return true;
        };
    }
    void Paint() override;

private:
    struct HandlerSlot {
        std::type_index Type;
        std::shared_ptr<void> Fn;
    };
    std::map<String, HandlerSlot> Handlers;
    std::map<String, std::function<bool(TComponent *)>> Fields;
    std::vector<String> FieldsFilled;
    TModalResult ModalResult = mrNone;
    TFormBorderStyle BorderStyle = bsSizeable;
    TPosition Position = poDesigned;
    bool AlphaBlend = false;
    int AlphaBlendValue = 255;
    bool Modal = false;
    TWeak<TWinControl> Active;
    TWeak<TWinControl> Entered; // the control told it got the focus
    void *Peer = nullptr;
    void FocusOnShow();
};

// Binds a field and a handler of the form class by their own names.
#define VX_COMPONENT(field) BindComponent(#field, field)
#define VX_HANDLER(cls, method) BindHandler(#method, this, &cls::method)

class TApplication : public TComponent {
public:
    explicit TApplication(TComponent *AOwner);
    String ClassName() const override { return "TApplication"; }

    // A message box with the flags' buttons; returns the button pressed
    // (IDOK ...). It writes "message: TEXT" on standard output; headless it
    // returns the default button at once, else it is the modal form
    // "MessageForm" with "OkButton" ("CancelButton", "YesButton", "NoButton").
    int MessageBox(const char *text, const char *caption, unsigned flags);
    // The default handling of an exception that escaped a handler: its
    // message in a message box; the loop goes on.
    void ShowException(const std::exception &e);
    // Handles the exception being handled (call inside a catch block).
    void HandleException(TObject *Sender);
    // Runs everything that waits (messages, timers, window events) once.
    void ProcessMessages();
    const String &GetTitle() const { return Title; }
    void SetTitle(const String &t) { Title = t; }
    // Asks every loop to end (modal forms end with mrCancel).
    void Terminate() { Terminated = true; }
    bool GetTerminated() const { return Terminated; }
    // No windows: VX_HEADLESS=1, or no display could be opened.
    bool IsHeadless() const;
    TIdleEvent OnIdle;

private:
    String Title = "Application";
    bool Terminated = false;
};

class TScreen : public TComponent {
public:
    explicit TScreen(TComponent *AOwner) : TComponent(AOwner) {}
    String ClassName() const override { return "TScreen"; }
    TCursor GetCursor() const { return Cursor; }
    void SetCursor(TCursor c);
    // The innermost modal form, else the last form shown that is visible.
    TForm *GetActiveForm() const;
    int GetFormCount() const;
    TForm *GetForm(int i) const;
    // The live form of this name; null when none.
    TForm *FindForm(const String &name) const;
    int GetWidth() const;
    int GetHeight() const;

private:
    TCursor Cursor = crDefault;
};

// Process-wide, made when the layer is loaded and never deleted.
extern TApplication *Application;
extern TScreen *Screen;

// A message box with OK and the application's title.
void ShowMessage(const String &text);

#endif

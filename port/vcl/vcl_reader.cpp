// Reading a form definition: objects, parents, properties, events, fields.
#include <cstring>
#include <string>

#include "vcl.h"
#include "vcl_module.h"
#include "vcl_reader.h"

// Turns a textual form definition into live components. The ReadForm and ReadFormText entry points
// set up a reader with an origin label and a module, then Read takes the text line by line,
// keeping the open objects on a stack. An object is created, named, placed and bound to its field
// before its property lines are applied. References to components further down wait as fixups
// until the text is used up, and only then does loading end.
void TFormReader::Fail(int line, const String &why) const {
    throw EReadError(Origin + " line " + IntToStr(line) + ": " + why);
}

// Looks in ModuleHandle, which is null until SetModule, so the module has to be set before Read
// meets a picture property.
void TFormReader::LoadPicture(const TPropArgs &args, TBitmap *into) {
    TResourceStream s(ModuleHandle, args.Text(), "JPG");
    TJPEGImage j;
    j.LoadFromStream(&s);
    into->Assign(&j);
}

// Only classes with a row here can appear on an object line; for others the null result makes Read
// fail with "no class".
TComponent *VxCreateComponent(const String &cls, TComponent *owner) {
    static const struct {
        const char *Name;
        TComponent *(*Make)(TComponent *);
    } classes[] = {
        {"TLabel", [](TComponent *o) -> TComponent * { return new TLabel(o); }},
        {"TEdit", [](TComponent *o) -> TComponent * { return new TEdit(o); }},
        {"TCheckBox", [](TComponent *o) -> TComponent * { return new TCheckBox(o); }},
        {"TBitBtnWithColor", [](TComponent *o) -> TComponent * { return new TBitBtnWithColor(o); }},
        {"TBevel", [](TComponent *o) -> TComponent * { return new TBevel(o); }},
        {"TImage", [](TComponent *o) -> TComponent * { return new TImage(o); }},
        {"TTimer", [](TComponent *o) -> TComponent * { return new TTimer(o); }},
        {"TProgressBar", [](TComponent *o) -> TComponent * { return new TProgressBar(o); }},
        {"TPageControl", [](TComponent *o) -> TComponent * { return new TPageControl(o); }},
        {"TTabSheet", [](TComponent *o) -> TComponent * { return new TTabSheet(o); }},
        {"TStringGrid", [](TComponent *o) -> TComponent * { return new TStringGrid(o); }},
        {"TPopupMenu", [](TComponent *o) -> TComponent * { return new TPopupMenu(o); }},
        {"TMenuItem", [](TComponent *o) -> TComponent * { return new TMenuItem(o); }},
    };
    for (const auto &c : classes)
        if (cls == c.Name) return c.Make(owner);
    return nullptr;
}

void TFormReader::Read(const String &text) {
    // The top is both the parent of the next object and the target of property lines.
    std::vector<TComponent *> stack; // the form, then the open objects
    std::vector<TComponent *> created;
    bool formSeen = false, formEnded = false;
    size_t pos = 0;
    int line = 0;
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        if (nl == String::npos) nl = text.size();
        String raw = text.substr(pos, nl - pos);
        pos = nl + 1;
        line++;
        std::vector<String> w;
        String why;
        if (!VxSplitWords(raw, w, why)) Fail(line, why);
        if (w.empty()) {
            if (nl >= text.size()) break;
            continue;
        }
        if (formEnded) Fail(line, "text after the form's end");
        if (!formSeen) {
            if (w[0] != "form" || w.size() != 3) Fail(line, "'form NAME CLASS' expected");
            formSeen = true;
            try {
                // A second form of one class under one owner (a waiting box
                // opened inside another) gets a free name: NAME_1, NAME_2...
                String name = w[1];
                TComponent *owner = Form->GetOwner();
                // The number is added to the original word each time: with NAME and NAME_1 taken,
                // the result is NAME_2, not NAME_1_2.
                for (int n = 1; owner != nullptr && owner->FindComponent(name) != nullptr; ++n)
                    name = w[1] + "_" + std::to_string(n);
                Form->SetName(name);
            } catch (const Exception &e) {
                Fail(line, e.Message);
            }
            Form->SetLoading(true);
            stack.push_back(Form);
            continue;
        }
        if (w[0] == "object") {
            if (w.size() != 3) Fail(line, "'object NAME CLASS' expected");
            // The form owns every component whatever its parent, so a name must be unique in the
            // whole form.
            if (Form->FindComponent(w[1]) != nullptr) Fail(line, "a second component " + w[1]);
            TComponent *c = VxCreateComponent(w[2], Form);
            if (c == nullptr) Fail(line, "no class " + w[2]);
            c->SetLoading(true);
            c->SetName(w[1]);
            TComponent *holder = stack.back();
            if (TMenuItem *item = dynamic_cast<TMenuItem *>(c)) {
                TPopupMenu *menu = dynamic_cast<TPopupMenu *>(holder);
                if (menu == nullptr) Fail(line, "a menu item belongs in a popup menu");
                menu->Add(item);
            } else if (TControl *ctl = dynamic_cast<TControl *>(c)) {
                TWinControl *parent = dynamic_cast<TWinControl *>(holder);
                if (parent == nullptr) Fail(line, w[1] + " needs a windowed parent");
                if (dynamic_cast<TTabSheet *>(c) && !dynamic_cast<TPageControl *>(parent))
                    Fail(line, "a tab sheet belongs in a page control");
                ctl->SetParent(parent);
            } else if (holder != Form) {
                // Neither a menu item nor a control, so it has no parent to be placed in.
                Fail(line, w[2] + " sits at form level");
            }
            if (!Form->AssignField(w[1], c))
                Fail(line, "the field " + w[1] + " does not take a " + w[2]);
            stack.push_back(c);
            created.push_back(c);
            continue;
        }
        if (w[0] == "end") {
            if (w.size() != 1) Fail(line, "'end' stands alone");
            // The form is pushed first and popped last, and formEnded stops later lines above, so
            // the stack is never empty here or at back().
            stack.pop_back();
            if (stack.empty()) formEnded = true;
            continue;
        }
        TPropArgs args;
        args.Words.assign(w.begin() + 1, w.end());
        args.Line = line;
        TComponent *target = stack.back();
        // Set only when SetProp returns; each handler below leaves by throwing.
        bool known;
        try {
            known = target->SetProp(w[0], args, *this);
        } catch (const EReadError &e) {
            String m = e.Message;
            // Values report "line N: why"; say where.
            if (m.compare(0, 5, "line ") == 0) throw EReadError(Origin + " " + m);
            // Already carries its origin, as when Event calls Fail inside SetProp; another Fail
            // would add origin and line twice.
            throw;
        } catch (const Exception &e) {
            Fail(line, e.Message);
        }
        if (!known) Fail(line, "no property " + w[0] + " of " + target->ClassName());
    }
    if (!formSeen) Fail(line, "no form");
    if (!formEnded) Fail(line, "'end' missing");
    // Every component exists by now, and all still count as loading while the references are set.
    for (auto &fix : Fixups) fix();
    std::vector<String> missing = Form->MissingFields();
    if (!missing.empty()) Fail(line, "no component " + missing.front() + " for its field");
    Form->SetLoading(false);
    // All flags are cleared before the first Loaded call, so no Loaded sees a sibling still
    // loading. Parents come before their children, and the form is last.
    for (TComponent *c : created) c->SetLoading(false);
    for (TComponent *c : created) c->Loaded();
    Form->Loaded();
}

void TForm::ReadForm(const String &resource) {
    ReadForm(vxvcl::ThisModule(), resource);
}

void TForm::ReadForm(HINSTANCE module, const String &resource) {
    size_t size = 0;
    const void *data = vxvcl::FindModuleResource(module, resource, "VXF", size);
    if (data == nullptr) throw EReadError("no form definition " + resource);
    TFormReader reader(this, resource);
    reader.SetModule(module);
    // The length comes from the resource, so the data needs no terminating zero.
    reader.Read(String(static_cast<const char *>(data), size));
}

// The origin serves only as the label in error messages; pictures still come from this module's
// resources.
void TForm::ReadFormText(const String &text, const String &origin) {
    TFormReader reader(this, origin);
    reader.SetModule(vxvcl::ThisModule());
    reader.Read(text);
}

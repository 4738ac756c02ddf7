// Reading form definitions: the words of a property line and the reader
// that creates components, sets their properties and binds their events.
#ifndef VX_VCL_READER_H
#define VX_VCL_READER_H

#include <typeindex>
#include <vector>

#include "vcl_forms.h"

// Splits a line into words: blanks separate, '#' outside quotes starts a
// comment (as the line's first word, or followed by a blank), "..." quotes a word (\" and
// \\ inside). False with a reason on an unterminated quote.
bool VxSplitWords(const String &line, std::vector<String> &words, String &why);

// The value words of one property line.
struct TPropArgs {
    std::vector<String> Words;
    int Line = 0;
    // The single word as text, number, boolean (1/0, true/false), colour
    // (#RRGGBB or a cl name); each throws EReadError when it does not fit.
    const String &Text() const;
    int Int() const;
    bool Bool() const;
    TColor Color() const;
    std::vector<int> Ints() const;
    // One of names (index = value) / a set of them.
    int Enum(std::initializer_list<const char *> names) const;
    uint32_t Set(std::initializer_list<const char *> names) const;
};

// A boolean property as text ("1" / "0"), as Bool() reads it back.
inline String VxBoolText(bool v) {
    return v ? "1" : "0";
}

class TFormReader {
public:
    TFormReader(TForm *form, const String &origin) : Form(form), Origin(origin) {}
    // Reads the whole text; EReadError "ORIGIN line N: WHY".
    void Read(const String &text);
    TForm *GetForm() const { return Form; }
    // The form's handler of this name into an event slot.
    template <class E> void Event(const TPropArgs &args, E &slot) {
        const void *fn = Form->FindHandler(args.Text(), std::type_index(typeid(E)));
        if (fn == nullptr) {
            Fail(args.Line, Form->HasHandler(args.Text())
                                ? "handler '" + args.Text() + "' does not fit the event"
                                : "no handler '" + args.Text() + "'");
        }
        slot = *static_cast<const E *>(fn);
    }
    // A picture property: the JPEG resource of the form's module the value names.
    void LoadPicture(const TPropArgs &args, TBitmap *into);
    [[noreturn]] void Fail(int line, const String &why) const;
    // Runs once the whole definition is read (references to components
    // defined further down).
    void AddFixup(std::function<void()> fn) { Fixups.push_back(std::move(fn)); }
    // A resource of the form's module (pictures).
    HINSTANCE Module() const { return ModuleHandle; }
    void SetModule(HINSTANCE m) { ModuleHandle = m; }

private:
    TForm *Form;
    String Origin;
    HINSTANCE ModuleHandle = nullptr;
    std::vector<std::function<void()>> Fixups;
};

// Creates a component of a class by name (null: no such class).
TComponent *VxCreateComponent(const String &className, TComponent *owner);

#endif

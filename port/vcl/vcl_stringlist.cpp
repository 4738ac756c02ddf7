// TStringList: texts and name=value entries.
#include "vcl_classes.h"

// Keeps an ordered list of texts and reads entries holding '=' as name=value pairs on demand, with
// no separate index. A bad index throws EStringListError, while a search that finds nothing
// returns -1 or an empty text. CaseSensitive steers text and name lookups alike through Same.
// Lookups scan from the front, so among duplicates the first one counts.
bool TStringList::Same(const String &a, const String &b) const {
    return CaseSensitive ? a == b : SameText(a, b);
}

void TStringList::Check(int index) const {
    if (index < 0 || (size_t)index >= Items.size())
        throw EStringListError("List index out of bounds (" + IntToStr(index) + ")");
}

int TStringList::Add(const String &s) {
    Items.push_back(s);
    return (int)Items.size() - 1;
}

void TStringList::Insert(int index, const String &s) {
    // An index equal to the size is allowed here, unlike in Check: it appends.
    if (index < 0 || (size_t)index > Items.size())
        throw EStringListError("List index out of bounds (" + IntToStr(index) + ")");
    Items.insert(Items.begin() + index, s);
}

void TStringList::Delete(int index) {
    Check(index);
    Items.erase(Items.begin() + index);
}

const String &TStringList::GetString(int index) const {
    Check(index);
    return Items[(size_t)index];
}

void TStringList::SetString(int index, const String &s) {
    Check(index);
    Items[(size_t)index] = s;
}

String &TStringList::operator[](int index) {
    Check(index);
    return Items[(size_t)index];
}

int TStringList::IndexOf(const String &s) const {
    for (size_t i = 0; i < Items.size(); i++)
        if (Same(Items[i], s)) return (int)i;
    return -1;
}

String TStringList::GetName(int index) const {
    const String &s = GetString(index);
    size_t eq = s.find('=');
    return eq == String::npos ? String() : s.substr(0, eq);
}

String TStringList::GetValueFromIndex(int index) const {
    const String &s = GetString(index);
    // Splits at the first '=', so "a=b=c" has the value "b=c".
    size_t eq = s.find('=');
    return eq == String::npos ? String() : s.substr(eq + 1);
}

int TStringList::IndexOfName(const String &name) const {
    for (size_t i = 0; i < Items.size(); i++) {
        size_t eq = Items[i].find('=');
        if (eq != String::npos && Same(Items[i].substr(0, eq), name)) return (int)i;
    }
    return -1;
}

String TStringList::GetValue(const String &name) const {
    int i = IndexOfName(name);
    return i < 0 ? String() : GetValueFromIndex(i);
}

void TStringList::SetValue(const String &name, const String &value) {
    int i = IndexOfName(name);
    // An empty value removes the first entry of that name rather than storing "name="; without
    // such an entry nothing changes.
    if (value.empty()) {
        if (i >= 0) Delete(i);
        return;
    }
    if (i < 0)
        Add(name + "=" + value);
    else
        Items[(size_t)i] = name + "=" + value;
}

String TStringList::GetText() const {
    String out;
    for (const String &s : Items) out += s + "\n";
    return out;
}

void TStringList::SetText(const String &text) {
    Items.clear();
    size_t start = 0;
    while (start < text.size()) {
        size_t nl = text.find('\n', start);
        // A last line without a newline runs to the end of the text; start then passes the size
        // and ends the loop. "a\r\n\nb" gives "a", "" and "b", and a closing newline adds no empty
        // entry.
        if (nl == String::npos) nl = text.size();
        String line = text.substr(start, nl - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        Items.push_back(line);
        start = nl + 1;
    }
}

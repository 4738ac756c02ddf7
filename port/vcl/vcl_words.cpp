// Words of a definition or script line, and a property's value words.
#include <cctype>
#include <climits>
#include <cstdlib>

#include "vcl_reader.h"

bool VxSplitWords(const String &line, std::vector<String> &words, String &why) {
    words.clear();
    size_t i = 0, n = line.size();
    while (i < n) {
        while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) i++;
        // '#' starts a comment at the line's start or before a blank, so
        // that #RRGGBB stays a word.
        if (i >= n) break;
        if (line[i] == '#' &&
            (words.empty() || i + 1 >= n || line[i + 1] == ' ' || line[i + 1] == '\t'))
            break;
        String w;
        if (line[i] == '"') {
            i++;
            bool closed = false;
            while (i < n) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\' && i < n && (line[i] == '"' || line[i] == '\\')) c = line[i++];
                w += c;
            }
            if (!closed) {
                why = "unterminated quote";
                return false;
            }
        } else {
            while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') w += line[i++];
        }
        words.push_back(w);
    }
    return true;
}

namespace {
[[noreturn]] void Bad(const TPropArgs &a, const String &why) {
    throw EReadError("line " + IntToStr(a.Line) + ": " + why);
}
} // namespace

const String &TPropArgs::Text() const {
    if (Words.size() != 1) Bad(*this, "one value expected");
    return Words[0];
}

int TPropArgs::Int() const {
    const String &t = Text();
    int v;
    try {
        v = StrToInt(t);
    } catch (const EConvertError &) {
        Bad(*this, "'" + t + "' is not a number");
    }
    return v;
}

bool TPropArgs::Bool() const {
    const String &t = Text();
    if (t == "1" || SameText(t, "true")) return true;
    if (t == "0" || SameText(t, "false")) return false;
    Bad(*this, "'" + t + "' is not a boolean");
}

TColor TPropArgs::Color() const {
    const String &t = Text();
    if (t.size() == 7 && t[0] == '#') {
        char *end = nullptr;
        unsigned long v = strtoul(t.c_str() + 1, &end, 16);
        if (end && *end == 0) return RGBToColor((uint32_t)v);
    }
    static const struct {
        const char *Name;
        TColor Value;
    } names[] = {{"clBlack", clBlack},
                 {"clWhite", clWhite},
                 {"clGray", clGray},
                 {"clSilver", clSilver},
                 {"clRed", clRed},
                 {"clBlue", clBlue},
                 {"clNavy", clNavy},
                 {"clWindow", clWindow},
                 {"clWindowText", clWindowText},
                 {"clHighlight", clHighlight},
                 {"clHighlightText", clHighlightText},
                 {"clBtnFace", clBtnFace},
                 {"clBtnShadow", clBtnShadow},
                 {"clBtnText", clBtnText}};
    for (const auto &n : names)
        if (SameText(t, n.Name)) return n.Value;
    Bad(*this, "'" + t + "' is not a colour");
}

std::vector<int> TPropArgs::Ints() const {
    std::vector<int> out;
    for (const String &w : Words) {
        int v;
        try {
            v = StrToInt(w);
        } catch (const EConvertError &) {
            Bad(*this, "'" + w + "' is not a number");
        }
        out.push_back(v);
    }
    return out;
}

int TPropArgs::Enum(std::initializer_list<const char *> names) const {
    const String &t = Text();
    int i = 0;
    for (const char *n : names) {
        if (SameText(t, n)) return i;
        i++;
    }
    Bad(*this, "'" + t + "' is not a value of this property");
}

uint32_t TPropArgs::Set(std::initializer_list<const char *> names) const {
    uint32_t bits = 0;
    for (String w : Words) {
        if (w == "[" || w == "]") continue;
        if (!w.empty() && w.front() == '[') w.erase(0, 1);
        if (!w.empty() && w.back() == ']') w.pop_back();
        if (!w.empty() && w.back() == ',') w.pop_back();
        if (w.empty()) continue;
        int i = 0;
        bool found = false;
        for (const char *n : names) {
            if (SameText(w, n)) {
                bits |= 1u << i;
                found = true;
                break;
            }
            i++;
        }
        if (!found) Bad(*this, "'" + w + "' is not a member of this set");
    }
    return bits;
}

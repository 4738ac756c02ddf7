// Stepping through UTF-8 text by whole characters (code points), as the
// edit's caret, its selection and the UI script's typing do.
#ifndef VX_VCL_UTF8_H
#define VX_VCL_UTF8_H

#include "vcl_types.h"

namespace vxvcl {

inline bool Utf8Continuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The byte offset of the character after / before the one at i (a
// character boundary); the text's size / 0 at the ends.
inline size_t Utf8Next(const String &s, size_t i) {
    if (i >= s.size()) return s.size();
    i++;
    while (i < s.size() && Utf8Continuation((unsigned char)s[i])) i++;
    return i;
}

inline size_t Utf8Prev(const String &s, size_t i) {
    if (i > s.size()) i = s.size();
    if (i == 0) return 0;
    i--;
    while (i > 0 && Utf8Continuation((unsigned char)s[i])) i--;
    return i;
}

// Characters in the bytes [from, to).
inline int Utf8Count(const String &s, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from; i < to && i < s.size(); i++)
        if (!Utf8Continuation((unsigned char)s[i])) n++;
    return n;
}

// The byte offset of the character n characters after the boundary from
// (the text's start by default; the text's size past its end).
inline size_t Utf8Offset(const String &s, int n, size_t from = 0) {
    size_t i = from;
    for (; n > 0 && i < s.size(); n--) i = Utf8Next(s, i);
    return i;
}

// Well-formed UTF-8 (no stray continuation bytes, no cut sequences, no
// overlong forms or surrogates).
bool Utf8Valid(const String &s);

// The text with what a terminal would take as commands written out:
// control characters as \r, \n, \t or \xNN, the C1 controls as \u00NN,
// bytes that are no UTF-8 as \xNN, and the backslash as \\.
String EscapeControls(const String &s);

} // namespace vxvcl

#endif

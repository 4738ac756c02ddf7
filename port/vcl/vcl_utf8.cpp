// UTF-8 well-formedness, and texts made safe for a terminal.
#include "vcl_utf8.h"

#include <cstdio>

namespace vxvcl {

namespace {

// The length of the well-formed character at i; 0 when it is none.
size_t CharLength(const String &s, size_t i) {
    unsigned char c = (unsigned char)s[i];
    size_t n = s.size(), len;
    unsigned cp;
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF)
        len = 2, cp = c & 0x1Fu;
    else if (c >= 0xE0 && c <= 0xEF)
        len = 3, cp = c & 0x0Fu;
    else if (c >= 0xF0 && c <= 0xF4)
        len = 4, cp = c & 0x07u;
    else
        return 0;
    if (n - i < len) return 0;
    for (size_t k = 1; k < len; k++) {
        unsigned char d = (unsigned char)s[i + k];
        if (!Utf8Continuation(d)) return 0;
        cp = (cp << 6) | (d & 0x3Fu);
    }
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

} // namespace

bool Utf8Valid(const String &s) {
    for (size_t i = 0; i < s.size();) {
        size_t len = CharLength(s, i);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

String EscapeControls(const String &s) {
    String out;
    char buf[8];
    for (size_t i = 0; i < s.size();) {
        unsigned char c = (unsigned char)s[i];
        size_t len = CharLength(s, i);
        if (len == 0) {
            snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
            i++;
            continue;
        }
        if (c == '\\')
            out += "\\\\";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c < 0x20 || c == 0x7F) {
            snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else if (c == 0xC2 && (unsigned char)s[i + 1] < 0xA0) {
            snprintf(buf, sizeof buf, "\\u%04x", (unsigned char)s[i + 1]);
            out += buf;
        } else {
            out.append(s, i, len);
        }
        i += len;
    }
    return out;
}

} // namespace vxvcl

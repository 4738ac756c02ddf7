// Conversions between numbers and texts, trimming and case-blind comparison.
#include "vcl_sysutils.h"

#include <cctype>
#include <climits>
#include <cstdio>

// Converts integers to and from text, and trims, recases and compares texts byte by byte. StrToInt
// and StrToIntDef share ParseInt and differ only on bad input, where one throws EConvertError and
// the other returns the default. The Ansi comparisons forward to the plain ones, so both pairs
// give the same results.
String IntToStr(long long value) {
    char buf[32];
    snprintf(buf, sizeof buf, "%lld", value);
    return buf;
}

namespace {

// Parses the whole text as an int: optional blanks, sign, decimal digits or
// '$' with hexadecimal digits, optional blanks. False on anything else or
// on overflow.
bool ParseInt(const String &text, int &out) {
    size_t i = 0, n = text.size();
    while (i < n && text[i] == ' ') i++;
    bool neg = false;
    if (i < n && (text[i] == '-' || text[i] == '+')) neg = text[i++] == '-';
    int base = 10;
    // The sign comes before the prefix: "-$1F" and "-0x1F" both give -31.
    if (i < n && text[i] == '$')
        base = 16, i++;
    else if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X'))
        base = 16, i += 2;
    size_t start = i;
    long long v = 0;
    for (; i < n; i++) {
        int d;
        unsigned char c = (unsigned char)text[i];
        if (isdigit(c))
            d = c - '0';
        else if (base == 16 && isxdigit(c))
            d = tolower(c) - 'a' + 10;
        else
            break;
        v = v * base + d;
        // One past INT_MAX is let through so that "-2147483648" can still be negated below.
        // Stopping here also keeps v far from overflowing long long on long inputs.
        if (v > (long long)INT_MAX + 1) return false;
    }
    // No digits, as in "", "-" or "$", is a failure.
    if (i == start) return false;
    while (i < n && text[i] == ' ') i++;
    if (i != n) return false;
    if (neg) v = -v;
    if (v > INT_MAX || v < INT_MIN) return false;
    out = (int)v;
    return true;
}

} // namespace

int StrToInt(const String &text) {
    int v;
    if (!ParseInt(text, v)) throw EConvertError("'" + text + "' is not a valid integer value");
    return v;
}

int StrToIntDef(const String &text, int def) {
    int v;
    return ParseInt(text, v) ? v : def;
}

String Trim(const String &text) {
    // Control characters count as blanks too; the unsigned casts keep bytes from 0x80 up, as in
    // UTF-8 letters, from comparing as negative and being cut.
    size_t b = 0, e = text.size();
    while (b < e && (unsigned char)text[b] <= ' ') b++;
    while (e > b && (unsigned char)text[e - 1] <= ' ') e--;
    return text.substr(b, e - b);
}

String UpperCase(const String &text) {
    String s = text;
    for (char &c : s) c = (char)toupper((unsigned char)c);
    return s;
}

String LowerCase(const String &text) {
    String s = text;
    for (char &c : s) c = (char)tolower((unsigned char)c);
    return s;
}

int CompareText(const String &a, const String &b) {
    size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; i++) {
        int x = tolower((unsigned char)a[i]), y = tolower((unsigned char)b[i]);
        if (x != y) return x - y;
    }
    // With a common prefix the shorter text sorts first: "ab" before "ABC".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int AnsiCompareText(const String &a, const String &b) {
    return CompareText(a, b);
}

bool SameText(const String &a, const String &b) {
    return a.size() == b.size() && CompareText(a, b) == 0;
}

bool AnsiSameText(const String &a, const String &b) {
    return SameText(a, b);
}

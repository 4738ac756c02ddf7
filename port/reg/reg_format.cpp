// The store's text: a header line, then each key as "[ROOT\a\b]" followed
// by its values, one a line:
//   "name"=sz:"text"      REG_SZ holding text with one terminator
//   "name"=dword:0000002a REG_DWORD
//   "name"=hex(T):01,ff   any other type or data, byte for byte
// "@" stands for the unnamed value. Key names escape '%', '\' (the path's
// separator), control bytes and DEL as %HH; quoted texts escape '\', '"',
// control bytes and DEL as \\, \" and \xHH. Whatever the reader decodes
// the writer escapes again, so a store read and written back is the same.
#include <stdio.h>
#include <string.h>

#include "reg_store.h"

namespace vxreg {

const char *const RootNames[RootCount] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER",
                                          "HKEY_LOCAL_MACHINE"};

namespace {

const char Header[] = "VXREG 1";

bool NeedsEscape(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

void AppendKeyName(std::string &out, const std::string &name) {
    for (unsigned char c : name) {
        if (NeedsEscape(c) || c == '%' || c == '\\') {
            char buf[4];
            snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        } else {
            out += (char)c;
        }
    }
}

void AppendQuoted(std::string &out, const std::string &text) {
    out += '"';
    for (unsigned char c : text) {
        if (c == '\\' || c == '"') {
            out += '\\';
            out += (char)c;
        } else if (NeedsEscape(c)) {
            char buf[5];
            snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        } else {
            out += (char)c;
        }
    }
    out += '"';
}

bool IsPlainText(const std::string &data) {
    return !data.empty() && data.back() == '\0' && data.find('\0') == data.size() - 1;
}

void AppendValue(std::string &out, const Value &v) {
    if (v.Name.empty())
        out += '@';
    else
        AppendQuoted(out, v.Name);
    out += '=';
    char buf[32];
    if (v.Type == REG_SZ && IsPlainText(v.Data)) {
        out += "sz:";
        AppendQuoted(out, v.Data.substr(0, v.Data.size() - 1));
    } else if (v.Type == REG_DWORD && v.Data.size() == 4) {
        uint32_t d;
        memcpy(&d, v.Data.data(), 4);
        snprintf(buf, sizeof buf, "dword:%08x", (unsigned)d);
        out += buf;
    } else {
        snprintf(buf, sizeof buf, "hex(%u):", (unsigned)v.Type);
        out += buf;
        for (size_t i = 0; i < v.Data.size(); ++i) {
            snprintf(buf, sizeof buf, i == 0 ? "%02x" : ",%02x", (unsigned char)v.Data[i]);
            out += buf;
        }
    }
    out += '\n';
}

// Appends the key and its subkeys; path holds the key's path and is
// extended in place for the subkeys.
void AppendKey(std::string &out, const Key &k, std::string &path) {
    if (k.Dirty) {
        k.Text.clear();
        k.Text += '[';
        k.Text += path;
        k.Text += "]\n";
        for (const Value &v : k.Values) AppendValue(k.Text, v);
        k.Dirty = false;
    }
    out += k.Text;
    for (const auto &sub : k.Subkeys) {
        size_t len = path.size();
        path += '\\';
        AppendKeyName(path, sub.second->Name);
        AppendKey(out, *sub.second, path);
        path.resize(len);
    }
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool HexByte(const char *s, unsigned char *out) {
    int a = HexValue(s[0]), b = a < 0 ? -1 : HexValue(s[1]);
    if (b < 0) return false;
    *out = (unsigned char)(a << 4 | b);
    return true;
}

// Reads a quoted text at line[*pos].
bool ReadQuoted(const std::string &line, size_t *pos, std::string *out) {
    size_t i = *pos;
    if (i >= line.size() || line[i] != '"') return false;
    out->clear();
    for (++i; i < line.size(); ++i) {
        char c = line[i];
        if (c == '"') {
            *pos = i + 1;
            return true;
        }
        if (c != '\\') {
            *out += c;
            continue;
        }
        if (++i >= line.size()) return false;
        c = line[i];
        if (c == '\\' || c == '"') {
            *out += c;
        } else if (c == 'x' && i + 2 < line.size()) {
            unsigned char b;
            if (!HexByte(line.c_str() + i + 1, &b)) return false;
            *out += (char)b;
            i += 2;
        } else {
            return false;
        }
    }
    return false;
}

bool ReadKeyName(const std::string &text, std::string *out) {
    out->clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            *out += text[i];
            continue;
        }
        unsigned char b;
        if (i + 2 >= text.size() || !HexByte(text.c_str() + i + 1, &b)) return false;
        *out += (char)b;
        i += 2;
    }
    return !out->empty() && out->size() <= VX_REG_NAME_MAX;
}

bool ParseValue(const std::string &line, Value *v) {
    size_t pos = 0;
    if (line.compare(0, 2, "@=") == 0) {
        v->Name.clear();
        pos = 1;
    } else if (!ReadQuoted(line, &pos, &v->Name) || v->Name.empty()) {
        return false;
    }
    if (pos >= line.size() || line[pos] != '=') return false;
    ++pos;
    if (line.compare(pos, 3, "sz:") == 0) {
        pos += 3;
        if (!ReadQuoted(line, &pos, &v->Data) || pos != line.size()) return false;
        v->Type = REG_SZ;
        v->Data += '\0';
        return true;
    }
    if (line.compare(pos, 6, "dword:") == 0) {
        pos += 6;
        if (line.size() - pos != 8) return false;
        uint32_t d = 0;
        for (; pos < line.size(); ++pos) {
            int h = HexValue(line[pos]);
            if (h < 0) return false;
            d = d << 4 | (uint32_t)h;
        }
        v->Type = REG_DWORD;
        v->Data.assign((const char *)&d, 4);
        return true;
    }
    if (line.compare(pos, 4, "hex(") == 0) {
        pos += 4;
        unsigned long type = 0;
        size_t digits = 0;
        while (pos < line.size() && line[pos] >= '0' && line[pos] <= '9' && digits < 10) {
            type = type * 10 + (unsigned long)(line[pos++] - '0');
            ++digits;
        }
        if (digits == 0 || type > 0xFFFFFFFFul || line.compare(pos, 2, "):") != 0) return false;
        pos += 2;
        v->Type = (DWORD)type;
        v->Data.clear();
        while (pos < line.size()) {
            unsigned char b;
            if (pos + 1 >= line.size() || !HexByte(line.c_str() + pos, &b)) return false;
            v->Data += (char)b;
            pos += 2;
            if (pos < line.size()) {
                if (line[pos] != ',' || pos + 1 == line.size()) return false;
                ++pos;
            }
        }
        return true;
    }
    return false;
}

} // namespace

std::string Fold(const std::string &name) {
    std::string out = name;
    for (char &c : out)
        if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
    return out;
}

Key *Key::Find(const std::string &name) const {
    auto it = Subkeys.find(Fold(name));
    return it == Subkeys.end() ? nullptr : it->second.get();
}

Value *Key::FindValue(const std::string &name) {
    std::string f = Fold(name);
    for (Value &v : Values)
        if (Fold(v.Name) == f) return &v;
    return nullptr;
}

std::string Format(const Tree &tree) {
    std::string out;
    out.reserve(tree.KeyCount * 96 + 256);
    out += Header;
    out += '\n';
    for (int r = 0; r < RootCount; ++r) {
        std::string path = RootNames[r];
        AppendKey(out, tree.Roots[r], path);
    }
    return out;
}

bool Parse(const std::string &text, Tree *tree, std::string *why) {
    for (int r = 0; r < RootCount; ++r) {
        tree->Roots[r] = Key();
        tree->Roots[r].Name = RootNames[r];
    }
    tree->KeyCount = 0;
    if (text.empty()) return true;
    Key *current = nullptr;
    size_t start = 0, lineno = 0;
    char buf[64];
    auto fail = [&](const char *reason) {
        snprintf(buf, sizeof buf, "line %zu: ", lineno);
        *why = std::string(buf) + reason;
        return false;
    };
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            ++lineno;
            return fail("the last line is cut off");
        }
        std::string line = text.substr(start, end - start);
        start = end + 1;
        ++lineno;
        if (lineno == 1) {
            if (line != Header) return fail("not a registry store");
            continue;
        }
        if (!line.empty() && line[0] == '[') {
            if (line.size() < 2 || line.back() != ']') return fail("bad key line");
            std::string path = line.substr(1, line.size() - 2);
            size_t sep = path.find('\\');
            std::string root = path.substr(0, sep);
            int r = 0;
            while (r < RootCount && root != RootNames[r]) ++r;
            if (r == RootCount) return fail("unknown root key");
            Key *k = &tree->Roots[r];
            while (sep != std::string::npos) {
                size_t next = path.find('\\', sep + 1);
                std::string name;
                if (!ReadKeyName(path.substr(sep + 1, next == std::string::npos ? std::string::npos
                                                                                : next - sep - 1),
                                 &name))
                    return fail("bad key name");
                Key *sub = k->Find(name);
                if (sub == nullptr) {
                    // A key is written after its parent: only the last
                    // element may be new.
                    if (next != std::string::npos) return fail("key before its parent");
                    auto made = std::make_unique<Key>();
                    made->Name = name;
                    sub = made.get();
                    k->Subkeys[Fold(name)] = std::move(made);
                    tree->KeyCount++;
                } else if (next == std::string::npos) {
                    return fail("key written twice");
                }
                k = sub;
                sep = next;
            }
            current = k;
            continue;
        }
        if (current == nullptr) return fail("value before any key");
        Value v;
        if (!ParseValue(line, &v)) return fail("bad value line");
        if (current->FindValue(v.Name) != nullptr) return fail("value written twice");
        current->Values.push_back(std::move(v));
    }
    return true;
}

} // namespace vxreg

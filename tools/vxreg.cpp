// vxreg [KEY]: prints the registry store's tree, or the tree under KEY
// ("HKEY_CLASSES_ROOT\CLSID"), one key or value a line:
//   [HKEY_CLASSES_ROOT\CLSID\{...}\InprocServer32]
//   @ = "/path/lib.so"
//   ThreadingModel = "Apartment"
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "error_text.h"
#include "tool_usage.h"
#include "vxreg.h"

namespace {

const char Tool[] = "vxreg";

struct Root {
    const char *Name;
    HKEY Key;
};
// The names are matched exactly, case included, and open the printed paths; without a key the
// roots print in this order.
const Root Roots[] = {{"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
                      {"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
                      {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE}};

// True when r is an error, after reporting it. A message from the store itself takes precedence
// over the code's text and then appears without where.
bool Failed(LONG r, const std::string &where) {
    if (r == ERROR_SUCCESS) return false;
    char why[512];
    if (VxRegStoreError(why, sizeof why) > 0)
        fprintf(stderr, "vxreg: %s\n", why);
    else
        fprintf(stderr, "vxreg: %s: %s\n", where.c_str(), RegistryErrorText(r).c_str());
    return true;
}

void PrintValue(const char *name, DWORD type, const std::vector<unsigned char> &data) {
    printf("%s = ", name[0] != '\0' ? name : "@");
    if (type == REG_SZ || type == REG_EXPAND_SZ) {
        // Stored text usually ends with a NUL, which isn't part of what is shown; all trailing
        // ones go.
        std::string text(data.begin(), data.end());
        while (!text.empty() && text.back() == '\0') text.pop_back();
        putchar('"');
        for (char c : text) {
            // Escapes keep a value on one line and its end recognisable: a tab prints as \x09, a
            // quote as \".
            if (c == '"' || c == '\\')
                printf("\\%c", c);
            else if ((unsigned char)c < 0x20)
                printf("\\x%02X", (unsigned char)c);
            else
                putchar(c);
        }
        printf("\"\n");
    } else if (type == REG_DWORD && data.size() == 4) {
        DWORD d;
        memcpy(&d, data.data(), 4);
        printf("dword:0x%08X\n", (unsigned)d);
    } else {
        // Also takes a REG_DWORD whose size isn't 4 bytes. Type 3 with the bytes 01 and ff prints
        // as hex(3):01,ff.
        printf("hex(%u):", (unsigned)type);
        for (size_t i = 0; i < data.size(); ++i) printf(i == 0 ? "%02x" : ",%02x", data[i]);
        printf("\n");
    }
}

// Depth first: a key's values, then each subkey with its own tree. path serves only for headings
// and messages, while access goes through key, which the caller closes. The first error ends the
// whole walk.
bool PrintTree(HKEY key, const std::string &path) {
    printf("[%s]\n", path.c_str());
    char name[16384];
    for (DWORD i = 0;; ++i) {
        DWORD n = sizeof name, type = 0, size = 0;
        // This first call passes no data buffer and learns the data's size; the second one fetches
        // the data.
        LONG r = RegEnumValueA(key, i, name, &n, nullptr, &type, nullptr, &size);
        if (r == ERROR_NO_MORE_ITEMS) break;
        if (Failed(r, path)) return false;
        std::vector<unsigned char> data(size);
        // n came back as the length of the name, so it is set to the buffer's size again.
        n = sizeof name;
        r = RegEnumValueA(key, i, name, &n, nullptr, &type, data.data(), &size);
        if (Failed(r, path)) return false;
        data.resize(size);
        PrintValue(name, type, data);
    }
    for (DWORD i = 0;; ++i) {
        DWORD n = sizeof name;
        LONG r = RegEnumKeyExA(key, i, name, &n, nullptr, nullptr, nullptr, nullptr);
        if (r == ERROR_NO_MORE_ITEMS) break;
        if (Failed(r, path)) return false;
        HKEY sub;
        r = RegOpenKeyExA(key, name, 0, KEY_READ, &sub);
        if (Failed(r, path + "\\" + name)) return false;
        // sub is closed before the result is looked at, so a failure deeper down leaves no key
        // open.
        bool ok = PrintTree(sub, path + "\\" + name);
        RegCloseKey(sub);
        if (!ok) return false;
    }
    return true;
}

void usage(FILE *to) {
    fprintf(to, "usage: vxreg [ROOT[\\KEY]]\n"
                "Prints the registry store's tree, or the tree under one key, one key or value a\n"
                "line: [ROOT\\KEY], then NAME = \"text\" | dword:0x... | hex(TYPE):.. (@ is the\n"
                "default value).\n"
                "\n"
                "  ROOT\\KEY   the key to print, for example 'HKEY_CLASSES_ROOT\\CLSID'; ROOT is\n"
                "              HKEY_CLASSES_ROOT, HKEY_CURRENT_USER or HKEY_LOCAL_MACHINE\n"
                "              (default: all three roots)\n"
                "  -h, --help  this text\n"
                "\n"
                "Settings: VX_REGISTRY the store's file (unset: $XDG_CONFIG_HOME/vxport/registry,\n"
                "or ~/.config/vxport/registry).\n"
                "Exit status: 0 printed; 1 the store or the key cannot be read; 2 bad usage or an\n"
                "unknown root.\n");
}

} // namespace

int main(int argc, char **argv) {
    if (argc == 2 && IsHelpOption(argv[1])) {
        usage(stdout);
        return 0;
    }
    if (argc > 2) return BadUsage(Tool, usage, "one key only: %s", argv[2]);
    if (argc == 2 && argv[1][0] == '-') return BadUsage(Tool, usage, "unknown option: %s", argv[1]);
    // A store that cannot be read says so before anything is printed.
    HKEY probe;
    if (Failed(RegOpenKeyExA(HKEY_CLASSES_ROOT, "", 0, KEY_READ, &probe), "store")) return 1;
    RegCloseKey(probe);
    if (argc == 1) {
        for (const Root &r : Roots)
            if (!PrintTree(r.Key, r.Name)) return 1;
        return 0;
    }
    std::string path = argv[1];
    // For HKEY_CLASSES_ROOT\CLSID sep is 17: the root is the first 17 characters and the key
    // starts at 18. Without a backslash substr takes the whole text, and the empty key name opens
    // the root itself.
    size_t sep = path.find('\\');
    std::string root = path.substr(0, sep);
    for (const Root &r : Roots) {
        if (root != r.Name) continue;
        HKEY key;
        LONG res = RegOpenKeyExA(r.Key, sep == std::string::npos ? "" : path.c_str() + sep + 1, 0,
                                 KEY_READ, &key);
        if (Failed(res, path)) return 1;
        bool ok = PrintTree(key, path);
        RegCloseKey(key);
        return ok ? 0 : 1;
    }
    return BadUsage(Tool, usage, "unknown root %s", root.c_str());
}

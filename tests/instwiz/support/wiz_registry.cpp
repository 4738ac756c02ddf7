// A registry store of the test's own and readers of its trees.
#include "wiz_registry.h"

#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

namespace wiztest {

TempRegistry::TempRegistry() {
    char tmpl[] = "/tmp/vxwiz.XXXXXX";
    const char *dir = mkdtemp(tmpl);
    Dir = dir != nullptr ? dir : "/tmp";
    Path = Dir + "/registry";
    setenv("VX_REGISTRY", Path.c_str(), 1);
}

TempRegistry::~TempRegistry() {
    std::error_code ec;
    std::filesystem::remove_all(Dir, ec);
}

void TempRegistry::Reset() {
    unlink(Path.c_str());
}

namespace {

void Walk(HKEY parent, const std::string &name, std::vector<std::string> &out) {
    HKEY hk = nullptr;
    if (RegOpenKeyExA(parent, name.c_str(), 0, KEY_READ, &hk) != ERROR_SUCCESS) return;
    if (!name.empty()) out.push_back(name);
    for (DWORD i = 0;; i++) {
        char value[256];
        BYTE data[4096];
        DWORD vlen = sizeof value, dlen = sizeof data - 1, type = 0;
        if (RegEnumValueA(hk, i, value, &vlen, nullptr, &type, data, &dlen) != ERROR_SUCCESS) break;
        std::string text;
        if (type == REG_SZ)
            text.assign(reinterpret_cast<char *>(data), dlen > 0 ? dlen - 1 : 0);
        else
            text = "<type " + std::to_string(type) + ">";
        out.push_back(name + "|" + (vlen == 0 ? std::string("@") : std::string(value, vlen)) + "=" +
                      text);
    }
    for (DWORD i = 0;; i++) {
        char sub[256];
        DWORD len = sizeof sub;
        if (RegEnumKeyExA(hk, i, sub, &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        Walk(parent, name.empty() ? std::string(sub, len) : name + "\\" + std::string(sub, len),
             out);
    }
    RegCloseKey(hk);
}

} // namespace

std::vector<std::string> Tree(const std::string &root) {
    std::vector<std::string> out;
    Walk(HKEY_CLASSES_ROOT, root, out);
    std::sort(out.begin(), out.end());
    return out;
}

std::string Value(const std::string &key, const char *name) {
    HKEY hk = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &hk) != ERROR_SUCCESS)
        return "<none>";
    BYTE data[4096];
    DWORD len = sizeof data - 1, type = 0;
    LONG rc = RegQueryValueExA(hk, name, nullptr, &type, data, &len);
    RegCloseKey(hk);
    if (rc != ERROR_SUCCESS || type != REG_SZ) return "<none>";
    return std::string(reinterpret_cast<char *>(data), len > 0 ? len - 1 : 0);
}

void Plant(const std::string &key, const char *data) {
    HKEY hk = nullptr;
    if (RegCreateKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &hk,
                        nullptr) != ERROR_SUCCESS)
        return;
    if (data != nullptr)
        RegSetValueExA(hk, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE *>(data),
                       static_cast<DWORD>(strlen(data) + 1));
    RegCloseKey(hk);
}

std::string GuidText(REFGUID guid) {
    OLECHAR wide[64];
    int n = StringFromGUID2(guid, wide, 64);
    std::string out;
    for (int i = 0; i + 1 < n; i++) out += static_cast<char>(wide[i]);
    return out;
}

std::string FolderOf(const std::string &path) {
    return path.substr(0, path.rfind('/') + 1);
}

} // namespace wiztest

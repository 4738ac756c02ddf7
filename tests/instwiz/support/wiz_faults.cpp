// Platform calls of the wizard library, with faults and records; each
// forwards to the porting layer's function of the same name.
#include "wiz_faults.h"

#include <dlfcn.h>
#include <string.h>

#include <map>
#include <mutex>

namespace wiztest {
namespace {

TPlatformFaults TheFaults;
std::mutex KeysLock;
std::map<HKEY, std::string> KeyNames; // keys opened under HKEY_CLASSES_ROOT

template <class F> F Next(const char *name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

bool EndsWith(const std::string &text, const std::string &tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

void ResetFaults() {
    TheFaults = TPlatformFaults();
}
TPlatformFaults &Faults() {
    return TheFaults;
}

} // namespace wiztest

using wiztest::TheFaults;

extern "C" {

__attribute__((visibility("default"))) LONG RegCreateKeyExA(HKEY key, LPCSTR sub, DWORD reserved,
                                                            LPSTR cls, DWORD options, REGSAM sam,
                                                            LPSECURITY_ATTRIBUTES sa, PHKEY out,
                                                            LPDWORD disposition) {
    static auto next = wiztest::Next<decltype(&RegCreateKeyExA)>("RegCreateKeyExA");
    LONG rc = next(key, sub, reserved, cls, options, sam, sa, out, disposition);
    if (rc == ERROR_SUCCESS && key == HKEY_CLASSES_ROOT && out != nullptr && sub != nullptr) {
        std::lock_guard<std::mutex> hold(wiztest::KeysLock);
        wiztest::KeyNames[*out] = sub;
    }
    return rc;
}

__attribute__((visibility("default"))) LONG
RegSetValueExA(HKEY key, LPCSTR name, DWORD reserved, DWORD type, const BYTE *data, DWORD size) {
    static auto next = wiztest::Next<decltype(&RegSetValueExA)>("RegSetValueExA");
    std::string keyName;
    {
        std::lock_guard<std::mutex> hold(wiztest::KeysLock);
        auto it = wiztest::KeyNames.find(key);
        if (it != wiztest::KeyNames.end()) keyName = it->second;
    }
    std::string valueName = name != nullptr && *name != '\0' ? name : "@";
    if (!keyName.empty()) {
        std::string text;
        if (type == REG_SZ && data != nullptr) text = reinterpret_cast<const char *>(data);
        TheFaults.Writes.push_back(keyName + "|" + valueName + "=" + text);
        if (!TheFaults.FailValue.empty() && valueName == TheFaults.FailValue &&
            wiztest::EndsWith(keyName, TheFaults.FailKeySuffix))
            return TheFaults.FailCode;
    }
    return next(key, name, reserved, type, data, size);
}

__attribute__((visibility("default"))) LONG RegCloseKey(HKEY key) {
    static auto next = wiztest::Next<decltype(&RegCloseKey)>("RegCloseKey");
    {
        std::lock_guard<std::mutex> hold(wiztest::KeysLock);
        wiztest::KeyNames.erase(key);
    }
    return next(key);
}

__attribute__((visibility("default"))) HRESULT LoadTypeLib(LPCOLESTR file, ITypeLib **out) {
    static auto next = wiztest::Next<decltype(&LoadTypeLib)>("LoadTypeLib");
    int call = ++TheFaults.LoadTypeLibCalls;
    bool fail = FAILED(TheFaults.LoadTypeLibResult);
    if (fail && TheFaults.LoadTypeLibFailFrom > 0) {
        std::u16string path = file != nullptr ? file : u"";
        fail = call >= TheFaults.LoadTypeLibFailFrom && path.size() > 3 &&
               path.compare(path.size() - 3, 3, u".so") == 0;
    }
    if (fail) {
        if (out != nullptr) *out = nullptr;
        return TheFaults.LoadTypeLibResult;
    }
    return next(file, out);
}

__attribute__((visibility("default"))) DWORD GetModuleFileNameA(HMODULE module, LPSTR path,
                                                                DWORD size) {
    static auto next = wiztest::Next<decltype(&GetModuleFileNameA)>("GetModuleFileNameA");
    if (module == nullptr || module != TheFaults.FakeModule) return next(module, path, size);
    const std::string &p = TheFaults.ModulePath;
    if (size == 0) return 0;
    DWORD n = p.size() < size ? static_cast<DWORD>(p.size()) : size - 1;
    memcpy(path, p.data(), n);
    path[n] = '\0';
    return p.size() < size ? n : size;
}

__attribute__((visibility("default"))) DWORD GetShortPathNameA(LPCSTR longPath, LPSTR shortPath,
                                                               DWORD size) {
    static auto next = wiztest::Next<decltype(&GetShortPathNameA)>("GetShortPathNameA");
    std::string p = longPath != nullptr ? longPath : "";
    TheFaults.ShortPathCalls.push_back(p);
    size_t at = TheFaults.ShortFrom.empty() ? std::string::npos : p.find(TheFaults.ShortFrom);
    if (at == std::string::npos) return next(longPath, shortPath, size);
    p.replace(at, TheFaults.ShortFrom.size(), TheFaults.ShortTo);
    return next(p.c_str(), shortPath, size);
}

} // extern "C"

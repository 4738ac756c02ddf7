// In-process activation through the registry: the class's InprocServer32
// library is loaded once and asked for its class object; libraries whose
// DllCanUnloadNow agrees are unloaded by CoFreeUnusedLibraries.
#include <map>
#include <mutex>
#include <string>

#include "com/com_api.h"
#include "vxreg.h"
#include "win/win_module.h"

#include "com_state.h"

namespace {

struct Servers {
    std::mutex Lock;
    std::map<std::string, HMODULE> Loaded; // by path
};
Servers &TheServers() {
    static Servers *s = new Servers;
    return *s;
}

HRESULT RegistryResult(LONG r) {
    if (r == ERROR_FILE_NOT_FOUND || r == ERROR_KEY_DELETED) return REGDB_E_CLASSNOTREG;
    return REGDB_E_READREGDB;
}

// The default value of HKEY_CLASSES_ROOT\<path> as text.
LONG ReadDefault(const std::string &path, std::string *out) {
    HKEY key;
    LONG r = RegOpenKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_QUERY_VALUE, &key);
    if (r != ERROR_SUCCESS) return r;
    DWORD type = 0, size = 0;
    r = RegQueryValueExA(key, nullptr, nullptr, &type, nullptr, &size);
    if (r == ERROR_SUCCESS && type != REG_SZ && type != REG_EXPAND_SZ) r = ERROR_FILE_NOT_FOUND;
    if (r == ERROR_SUCCESS) {
        out->assign(size, '\0');
        r = RegQueryValueExA(key, nullptr, nullptr, nullptr, (LPBYTE) & (*out)[0], &size);
        out->resize(size);
        while (!out->empty() && out->back() == '\0') out->pop_back();
    }
    RegCloseKey(key);
    return r;
}

} // namespace

HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, COSERVERINFO *, REFIID riid,
                         LPVOID *object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    try {
        if (!vxcomrt::InApartment()) return CO_E_NOTINITIALIZED;
        if ((context & CLSCTX_INPROC_SERVER) == 0) return REGDB_E_CLASSNOTREG;
        std::string path;
        LONG r = ReadDefault("CLSID\\" + vxcomrt::GuidText(clsid) + "\\InprocServer32", &path);
        if (r != ERROR_SUCCESS) return RegistryResult(r);
        if (path.empty()) return REGDB_E_CLASSNOTREG;
        HMODULE module;
        {
            Servers &s = TheServers();
            std::lock_guard<std::mutex> hold(s.Lock);
            auto it = s.Loaded.find(path);
            if (it != s.Loaded.end()) {
                module = it->second;
            } else {
                module = LoadLibraryA(path.c_str());
                if (module == nullptr) return CO_E_DLLNOTFOUND;
                s.Loaded[path] = module;
            }
        }
        auto get = (LPFNGETCLASSOBJECT)GetProcAddress(module, "DllGetClassObject");
        if (get == nullptr) return CO_E_ERRORINDLL;
        return get(clsid, riid, object);
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown *outer, DWORD context, REFIID riid,
                         LPVOID *object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    IClassFactory *factory = nullptr;
    HRESULT hr = CoGetClassObject(clsid, context, nullptr, IID_IClassFactory, (void **)&factory);
    if (FAILED(hr)) return hr;
    hr = factory->CreateInstance(outer, riid, object);
    factory->Release();
    return hr;
}

void CoFreeUnusedLibraries(void) {
    try {
        Servers &s = TheServers();
        std::lock_guard<std::mutex> hold(s.Lock);
        for (auto it = s.Loaded.begin(); it != s.Loaded.end();) {
            auto can = (LPFNCANUNLOADNOW)GetProcAddress(it->second, "DllCanUnloadNow");
            if (can != nullptr && can() == S_OK) {
                FreeLibrary(it->second);
                it = s.Loaded.erase(it);
            } else {
                ++it;
            }
        }
    } catch (...) {
    }
}

HRESULT CLSIDFromProgID(LPCOLESTR progid, CLSID *clsid) {
    if (progid == nullptr || clsid == nullptr) return E_INVALIDARG;
    try {
        std::string text;
        LONG r = ReadDefault(vxcomrt::Utf8(progid) + "\\CLSID", &text);
        if (r == ERROR_FILE_NOT_FOUND || r == ERROR_KEY_DELETED) return CO_E_CLASSSTRING;
        if (r != ERROR_SUCCESS) return REGDB_E_READREGDB;
        std::u16string w = vxcomrt::Utf16(text);
        return CLSIDFromString(w.c_str(), clsid);
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR *progid) {
    if (progid == nullptr) return E_INVALIDARG;
    *progid = nullptr;
    try {
        std::string text;
        LONG r = ReadDefault("CLSID\\" + vxcomrt::GuidText(clsid) + "\\ProgID", &text);
        if (r != ERROR_SUCCESS) return RegistryResult(r);
        std::u16string w = vxcomrt::Utf16(text);
        LPOLESTR out = (LPOLESTR)CoTaskMemAlloc((w.size() + 1) * sizeof(OLECHAR));
        if (out == nullptr) return E_OUTOFMEMORY;
        memcpy(out, w.c_str(), (w.size() + 1) * sizeof(OLECHAR));
        *progid = out;
        return S_OK;
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

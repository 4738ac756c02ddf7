// Self-registration: the keys of a coclass under HKEY_CLASSES_ROOT and the
// type library embedded in the module.
//
//   CLSID\{clsid}                 (default) description
//   CLSID\{clsid}\InprocServer32  (default) module path, ThreadingModel "Apartment"
//   <ProgID>                      (default) description
//   <ProgID>\CLSID                (default) {clsid}
//   CLSID\{clsid}\ProgID          (default) <ProgID>
//   CLSID\{clsid}\Version         (default) "<major>.<minor>" of the type library
//   CLSID\{clsid}\Typelib         (default) {libid}
#include <stdio.h>
#include <string.h>

#include <string>

#include "ScoutaxModule.h"

namespace {

// The module's path; its short form when it holds white space. Empty when
// it cannot be had.
std::string ModulePath(HINSTANCE instance) {
    char path[4096];
    DWORD n = GetModuleFileNameA(instance, path, sizeof path);
    if (n == 0 || n >= sizeof path) return std::string();
    std::string full(path, n);
    if (full.find_first_of(" \t\r\n\v\f") == std::string::npos) return full;
    char shortPath[4096];
    DWORD m = GetShortPathNameA(full.c_str(), shortPath, sizeof shortPath);
    if (m == 0 || m >= sizeof shortPath) return full;
    return std::string(shortPath, m);
}

// The 38-character registry form of a GUID, with braces.
std::string GuidText(REFGUID guid) {
    OLECHAR wide[40];
    int n = StringFromGUID2(guid, wide, 40);
    std::string text;
    for (int i = 0; i + 1 < n; ++i) text += (char)wide[i];
    return text;
}

// May throw std::bad_alloc (the entry points catch it).
std::u16string Wide(const std::string &text) {
    BSTR b = vxcom::BstrFromAnsi(text.c_str());
    std::u16string w(b, SysStringLen(b));
    SysFreeString(b);
    return w;
}

// Creates the key when missing and sets one string value; a failure is
// skipped, as the other entries are still worth writing.
void WriteValue(const std::string &key, const char *name, const std::string &data) {
    HKEY h = nullptr;
    if (RegCreateKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_WRITE, nullptr, &h, nullptr) != ERROR_SUCCESS)
        return;
    RegSetValueExA(h, name, 0, REG_SZ, reinterpret_cast<const BYTE *>(data.c_str()),
                   (DWORD)data.size() + 1);
    RegCloseKey(h);
}

// Deletes the key with all its subkeys; failures are ignored.
void DeleteTree(HKEY parent, const std::string &key) {
    HKEY h = nullptr;
    if (RegOpenKeyExA(parent, key.c_str(), 0, KEY_ALL_ACCESS, &h) == ERROR_SUCCESS) {
        char name[256];
        // Always the first subkey: each one is gone once deleted.
        for (;;) {
            DWORD size = sizeof name;
            if (RegEnumKeyExA(h, 0, name, &size, nullptr, nullptr, nullptr, nullptr) !=
                ERROR_SUCCESS)
                break;
            std::string sub(name, size);
            DeleteTree(h, sub);
            // A subkey that cannot be deleted would be found again forever.
            HKEY probe = nullptr;
            if (RegOpenKeyExA(h, sub.c_str(), 0, KEY_READ, &probe) == ERROR_SUCCESS) {
                RegCloseKey(probe);
                break;
            }
        }
        RegCloseKey(h);
    }
    RegDeleteKeyA(parent, key.c_str());
}

} // namespace

HRESULT UpdateClassRegistry(HINSTANCE instance, REFCLSID clsid, const char *progid,
                            const char *description, bool register_) {
    std::string path = ModulePath(instance);
    if (path.empty()) return E_FAIL;
    ITypeLib *lib = nullptr;
    HRESULT hr = LoadTypeLib(Wide(path).c_str(), &lib);
    if (FAILED(hr)) return hr;
    ITypeInfo *info = nullptr;
    hr = lib->GetTypeInfoOfGuid(clsid, &info);
    if (FAILED(hr)) {
        lib->Release();
        return hr;
    }
    std::string desc = description != nullptr ? description : "";
    if (desc.empty()) {
        BSTR doc = nullptr;
        if (SUCCEEDED(info->GetDocumentation(MEMBERID_NIL, nullptr, &doc, nullptr, nullptr)) &&
            doc != nullptr) {
            try {
                desc = vxcom::AnsiFromBstr(doc);
            } catch (...) {
            }
            SysFreeString(doc);
        }
    }
    info->Release();
    TLIBATTR *attr = nullptr;
    hr = lib->GetLibAttr(&attr);
    if (FAILED(hr)) {
        lib->Release();
        return hr;
    }
    char version[32];
    snprintf(version, sizeof version, "%d.%d", (int)attr->wMajorVerNum, (int)attr->wMinorVerNum);
    std::string libid = GuidText(attr->guid);
    lib->ReleaseTLibAttr(attr);

    std::string classKey = "CLSID\\" + GuidText(clsid);
    std::string prog = progid != nullptr ? progid : "";
    if (register_) {
        WriteValue(classKey, nullptr, desc);
        WriteValue(classKey + "\\InprocServer32", nullptr, path);
        WriteValue(classKey + "\\InprocServer32", "ThreadingModel", "Apartment");
        if (!prog.empty()) {
            WriteValue(prog, nullptr, desc);
            WriteValue(prog + "\\CLSID", nullptr, GuidText(clsid));
            WriteValue(classKey + "\\ProgID", nullptr, prog);
        }
        WriteValue(classKey + "\\Version", nullptr, version);
        WriteValue(classKey + "\\Typelib", nullptr, libid);
        hr = RegisterTypeLib(lib, Wide(path).c_str(), nullptr);
    } else {
        DeleteTree(HKEY_CLASSES_ROOT, classKey);
        if (!prog.empty()) DeleteTree(HKEY_CLASSES_ROOT, prog);
        hr = S_OK;
    }
    lib->Release();
    return hr;
}

HRESULT RegisterModuleTypeLib(HINSTANCE instance) {
    std::string path = ModulePath(instance);
    if (path.empty()) return E_FAIL;
    std::string loaded = path;
    ITypeLib *lib = nullptr;
    HRESULT hr = LoadTypeLib(Wide(path).c_str(), &lib);
    if (FAILED(hr)) {
        // The type library beside the module: its path with ".tlb" for the
        // extension of the file name.
        std::string tlb = path;
        size_t slash = tlb.rfind('/');
        size_t dot = tlb.rfind('.');
        if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) tlb.erase(dot);
        tlb += ".tlb";
        hr = LoadTypeLib(Wide(tlb).c_str(), &lib);
        if (FAILED(hr)) return hr;
        loaded = tlb;
    }
    std::string folder = path.substr(0, path.rfind('/') + 1);
    hr = RegisterTypeLib(lib, Wide(loaded).c_str(), Wide(folder).c_str());
    lib->Release();
    return hr;
}

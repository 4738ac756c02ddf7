// Self-registration of a COM class: the registry entries in the order the
// platform's class library writes them, then the type library.
#include "com_register.h"

#include <ctype.h>
#include <stdio.h>

namespace {

bool HasWhiteSpace(const std::string &text) {
    for (unsigned char c : text)
        if (isspace(c)) return true;
    return false;
}

// The module path as it goes into the registry: its short form when the
// path holds white space, so that a command line need not quote it.
bool RegistryModulePath(HINSTANCE instance, std::string &path) {
    if (!ModuleFilePath(instance, path)) return false;
    if (!HasWhiteSpace(path)) return true;
    char shortPath[4096];
    DWORD n = GetShortPathNameA(path.c_str(), shortPath, sizeof shortPath);
    if (n > 0 && n < sizeof shortPath) path.assign(shortPath, n);
    return true;
}

// One string value under HKEY_CLASSES_ROOT; the key is created when missing.
LONG WriteValue(const std::string &key, const char *name, const std::string &data) {
    HKEY hk = nullptr;
    LONG rc = RegCreateKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_WRITE, nullptr, &hk, nullptr);
    if (rc != ERROR_SUCCESS) return rc;
    rc = RegSetValueExA(hk, name, 0, REG_SZ, reinterpret_cast<const BYTE *>(data.c_str()),
                        static_cast<DWORD>(data.size() + 1));
    RegCloseKey(hk);
    return rc;
}

// The coclass's documentation string; empty when it has none.
std::string ClassDocumentation(ITypeInfo *typeInfo) {
    BSTR doc = nullptr;
    if (FAILED(typeInfo->GetDocumentation(MEMBERID_NIL, nullptr, &doc, nullptr, nullptr)))
        return std::string();
    std::string text;
    try {
        text = vxcom::AnsiFromBstr(doc);
    } catch (...) {
        SysFreeString(doc);
        throw;
    }
    SysFreeString(doc);
    return text;
}

struct TRegistryValue {
    std::string Key;
    const char *Name; // null: the key's unnamed value
    std::string Data;
    bool ProgIdRow; // written only for a class with a ProgID
};

} // namespace

bool ModuleFilePath(HINSTANCE instance, std::string &path) {
    char buffer[4096];
    DWORD n = GetModuleFileNameA(instance, buffer, sizeof buffer);
    // A path that fills the buffer was cut: registering it would name another file.
    if (n == 0 || n >= sizeof buffer) return false;
    path.assign(buffer, n);
    return true;
}

LONG DeleteKeyTree(HKEY parent, const char *name) {
    HKEY hk = nullptr;
    LONG rc = RegOpenKeyExA(parent, name, 0, KEY_ALL_ACCESS, &hk);
    if (rc != ERROR_SUCCESS) return rc;
    LONG first = ERROR_SUCCESS;
    // Always take the first subkey that is left; one that cannot be deleted
    // is stepped over. A failed enumeration (the key deleted by another
    // process, the store unreadable) fails at every index alike: it ends the walk.
    for (DWORD index = 0;;) {
        char sub[VX_REG_NAME_MAX + 1];
        DWORD len = sizeof sub;
        rc = RegEnumKeyExA(hk, index, sub, &len, nullptr, nullptr, nullptr, nullptr);
        if (rc == ERROR_NO_MORE_ITEMS) break;
        if (rc != ERROR_SUCCESS) {
            if (first == ERROR_SUCCESS) first = rc;
            break;
        }
        rc = DeleteKeyTree(hk, sub);
        if (rc != ERROR_SUCCESS) {
            if (first == ERROR_SUCCESS) first = rc;
            index++;
        }
    }
    RegCloseKey(hk);
    rc = RegDeleteKeyA(parent, name);
    return first != ERROR_SUCCESS ? first : rc;
}

HRESULT UpdateClassRegistry(HINSTANCE instance, REFCLSID clsid, const char *progId,
                            const char *description, bool doRegister) {
    std::string path;
    if (!RegistryModulePath(instance, path)) return HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER);

    ITypeLib *typeLib = nullptr;
    HRESULT hr = LoadTypeLib(OleFromAnsi(path).c_str(), &typeLib);
    if (FAILED(hr)) return hr;
    ITypeInfo *typeInfo = nullptr;
    hr = typeLib->GetTypeInfoOfGuid(clsid, &typeInfo);
    if (FAILED(hr)) {
        typeLib->Release();
        return hr;
    }
    std::string desc = description != nullptr ? description : "";
    if (desc.empty()) desc = ClassDocumentation(typeInfo);
    typeInfo->Release();
    TLIBATTR *attr = nullptr;
    hr = typeLib->GetLibAttr(&attr);
    if (FAILED(hr)) {
        typeLib->Release();
        return hr;
    }
    char version[32];
    snprintf(version, sizeof version, "%d.%d", attr->wMajorVerNum, attr->wMinorVerNum);
    std::string libId = RegistryGuid(attr->guid);
    typeLib->ReleaseTLibAttr(attr);

    std::string classKey = "CLSID\\" + RegistryGuid(clsid);
    std::string prog = progId != nullptr ? progId : "";
    if (!doRegister) {
        DeleteKeyTree(HKEY_CLASSES_ROOT, classKey.c_str());
        if (!prog.empty()) DeleteKeyTree(HKEY_CLASSES_ROOT, prog.c_str());
        typeLib->Release();
        return S_OK;
    }

    const TRegistryValue values[] = {
        {classKey, nullptr, desc, false},
        {classKey + "\\InprocServer32", nullptr, path, false},
        {classKey + "\\InprocServer32", "ThreadingModel", "Apartment", false},
        {prog, nullptr, desc, true},
        {prog + "\\CLSID", nullptr, RegistryGuid(clsid), true},
        {classKey + "\\ProgID", nullptr, prog, true},
        {classKey + "\\Version", nullptr, version, false},
        {classKey + "\\Typelib", nullptr, libId, false},
    };
    // A failed write does not stop the others, but the registration then failed.
    LONG failed = ERROR_SUCCESS;
    for (const TRegistryValue &v : values) {
        if (v.ProgIdRow && prog.empty()) continue;
        LONG rc = WriteValue(v.Key, v.Name, v.Data);
        if (rc != ERROR_SUCCESS && failed == ERROR_SUCCESS) failed = rc;
    }
    hr = RegisterTypeLib(typeLib, OleFromAnsi(path).c_str(), nullptr);
    typeLib->Release();
    if (failed != ERROR_SUCCESS) return HRESULT_FROM_WIN32(failed);
    return hr;
}

HRESULT RegisterModuleTypeLib(HINSTANCE instance) {
    std::string path;
    if (!ModuleFilePath(instance, path)) return HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER);
    ITypeLib *typeLib = nullptr;
    HRESULT hr = LoadTypeLib(OleFromAnsi(path).c_str(), &typeLib);
    if (FAILED(hr)) {
        // A type library file beside the module, of the same name.
        size_t slash = path.rfind('/');
        size_t dot = path.rfind('.');
        if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
            dot = path.size();
        path = path.substr(0, dot) + ".tlb";
        hr = LoadTypeLib(OleFromAnsi(path).c_str(), &typeLib);
        if (FAILED(hr)) return hr;
    }
    std::string folder = path.substr(0, path.rfind('/') + 1);
    hr = RegisterTypeLib(typeLib, OleFromAnsi(path).c_str(), OleFromAnsi(folder).c_str());
    typeLib->Release();
    return hr;
}

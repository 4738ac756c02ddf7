// Loading type libraries from text, files and modules, and registering
// them in the registry.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <fstream>
#include <sstream>

#include "vxreg.h"
#include "win/win_shell.h"

#include "com_state.h"
#include "tlb_model.h"
#include "win_loader.h"

namespace {

// Turns the text of a type library, whether passed in, stored as a module resource or kept in a
// plain file, into an ITypeLib, and records libraries in the registry so that they can be found by
// GUID and version. The loading functions end in FromText, which parses and then builds the COM
// object; LoadRegTypeLib picks a registered path and passes it to LoadTypeLib. RegisterTypeLib
// writes the keys that LoadRegTypeLib reads, so the two must spell them alike. LastError keeps the
// reason of the last failed read or parse on the calling thread, for VxTypeLibError to hand out.
thread_local std::string LastError;

HRESULT FromText(const char *text, size_t length, const std::string &origin, ITypeLib **lib) {
    auto parsed = std::make_unique<vxtlb::Library>();
    std::string why;
    if (!vxtlb::ParseLibrary(text, length, parsed.get(), &why)) {
        LastError = "type library " + origin + ": " + why;
        OutputDebugStringA((LastError + "\n").c_str());
        return TYPE_E_INVDATAREAD;
    }
    // A good parse wipes the earlier message, so VxTypeLibError returns 0 after it.
    LastError.clear();
    return vxtlb::CreateTypeLib(std::move(parsed), lib);
}

// Writes HKEY_CLASSES_ROOT\path's value; false on failure.
bool Put(const std::string &path, const char *name, const std::string &text) {
    HKEY key;
    if (RegCreateKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    // The size counts the closing zero, which REG_SZ data includes. A null name sets the key's
    // default value.
    LONG r =
        RegSetValueExA(key, name, 0, REG_SZ, (const BYTE *)text.c_str(), (DWORD)text.size() + 1);
    RegCloseKey(key);
    return r == ERROR_SUCCESS;
}

// Lower case, with no prefix or leading zeros: 10 gives "a", 0x409 gives "409". Version and locale
// keys are spelled this way.
std::string Hex(unsigned v) {
    char buf[16];
    snprintf(buf, sizeof buf, "%x", v);
    return buf;
}

// Reads a key's default value. out changes only on success, so LoadRegTypeLib can try several keys
// in turn and then test for an empty path.
LONG ReadText(HKEY root, const std::string &path, std::string *out) {
    HKEY key;
    LONG r = RegOpenKeyExA(root, path.c_str(), 0, KEY_QUERY_VALUE, &key);
    if (r != ERROR_SUCCESS) return r;
    char buf[4096];
    // One byte is held back for the zero added below, since stored data need not end in one. Text
    // over 4095 bytes makes the query fail, and that error is returned.
    DWORD size = sizeof buf - 1, type = 0;
    r = RegQueryValueExA(key, nullptr, nullptr, &type, (LPBYTE)buf, &size);
    RegCloseKey(key);
    if (r != ERROR_SUCCESS) return r;
    if (type != REG_SZ) return ERROR_FILE_NOT_FOUND;
    buf[size] = '\0';
    *out = buf;
    return ERROR_SUCCESS;
}

} // namespace

HRESULT VxLoadTypeLibFromText(const char *text, size_t length, ITypeLib **lib) {
    if (lib == nullptr) return E_INVALIDARG;
    *lib = nullptr;
    if (text == nullptr) return E_INVALIDARG;
    try {
        return FromText(text, length, "text", lib);
    } catch (...) {
        // Exceptions must not cross this interface, so whatever is thrown becomes a result code.
        return E_OUTOFMEMORY;
    }
}

// Returns the full length without the closing zero even when text is null or too small, so a
// caller can ask for the size first. With a message of 50 characters and size 20, 19 characters
// and a zero are copied and 50 is returned.
DWORD VxTypeLibError(LPSTR text, DWORD size) {
    if (text != nullptr && size > 0) {
        size_t n = LastError.size() < size - 1u ? LastError.size() : size - 1u;
        memcpy(text, LastError.data(), n);
        text[n] = '\0';
    }
    return (DWORD)LastError.size();
}

HRESULT LoadTypeLib(LPCOLESTR file, ITypeLib **lib) {
    if (lib == nullptr) return E_INVALIDARG;
    *lib = nullptr;
    if (file == nullptr) return E_INVALIDARG;
    try {
        std::string path = vxcomrt::Utf8(file);
        std::string text;
        // A resource in the module wins; the file itself is read as library text only when that
        // lookup fails.
        if (!vxwin::ReadResourceFromFile(path.c_str(), "1", "TYPELIB", &text)) {
            std::ifstream in(path, std::ios::binary);
            if (!in) {
                LastError = "type library " + path + ": cannot be read";
                return TYPE_E_CANTLOADLIBRARY;
            }
            // A module without the resource is told by its ELF mark and gets its own message,
            // instead of a syntax error from parsing its bytes. The literal is split because \x7f
            // would otherwise take the E as a further hex digit.
            char head[4] = {};
            in.read(head, 4);
            if (in.gcount() == 4 && memcmp(head,
                                           "\x7f"
                                           "ELF",
                                           4) == 0) {
                LastError = "type library " + path + ": the module holds none";
                return TYPE_E_CANTLOADLIBRARY;
            }
            in.seekg(0);
            std::ostringstream all;
            all << in.rdbuf();
            text = all.str();
        }
        return FromText(text.data(), text.size(), path, lib);
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

HRESULT RegisterTypeLib(ITypeLib *lib, LPCOLESTR path, LPCOLESTR help_dir) {
    if (lib == nullptr || path == nullptr) return E_INVALIDARG;
    try {
        TLIBATTR *attr = nullptr;
        HRESULT hr = lib->GetLibAttr(&attr);
        if (FAILED(hr)) return hr;
        // Copied because the attributes must not be used once ReleaseTLibAttr has run.
        TLIBATTR a = *attr;
        lib->ReleaseTLibAttr(attr);
        BSTR doc = nullptr;
        hr = lib->GetDocumentation(-1, nullptr, &doc, nullptr, nullptr);
        if (FAILED(hr)) return hr;
        std::string help = vxcomrt::Utf8(doc);
        SysFreeString(doc);
        std::string libid = vxcomrt::GuidText(a.guid);
        // Hexadecimal: version 1.10 becomes the key "1.a", which LoadRegTypeLib reads back as hex.
        std::string version = Hex(a.wMajorVerNum) + "." + Hex(a.wMinorVerNum);
        std::string base = "TypeLib\\" + libid + "\\" + version;
        bool ok = Put(base, nullptr, help);
        // Put stands before the && so that this write is tried even after an earlier one failed;
        // the failure still reaches the result.
        ok = Put(base + "\\FLAGS", nullptr, std::to_string(a.wLibFlags)) && ok;
        ok = Put(base + "\\HELPDIR", nullptr, vxcomrt::Utf8(help_dir)) && ok;
        ok = Put(base + "\\" + Hex(a.lcid) + "\\win64", nullptr, vxcomrt::Utf8(path)) && ok;
        std::string dversion =
            std::to_string(a.wMajorVerNum) + "." + std::to_string(a.wMinorVerNum);
        UINT count = lib->GetTypeInfoCount();
        for (UINT i = 0; i < count; ++i) {
            ITypeInfo *info = nullptr;
            // A type that cannot be fetched is passed over and does not turn the result into a
            // failure.
            if (FAILED(lib->GetTypeInfo(i, &info))) continue;
            TYPEATTR *ta = nullptr;
            if (SUCCEEDED(info->GetTypeAttr(&ta))) {
                bool dispatch = ta->typekind == TKIND_DISPATCH ||
                                (ta->wTypeFlags & (TYPEFLAG_FDUAL | TYPEFLAG_FDISPATCHABLE)) != 0;
                // Enums, coclasses and interfaces without a dispatch flag get no Interface key.
                if (dispatch &&
                    (ta->typekind == TKIND_DISPATCH || ta->typekind == TKIND_INTERFACE)) {
                    BSTR name = nullptr;
                    info->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr);
                    std::string key = "Interface\\" + vxcomrt::GuidText(ta->guid);
                    ok = Put(key, nullptr, vxcomrt::Utf8(name)) && ok;
                    ok = Put(key + "\\TypeLib", nullptr, libid) && ok;
                    ok = Put(key + "\\TypeLib", "Version", dversion) && ok;
                    SysFreeString(name);
                }
                info->ReleaseTypeAttr(ta);
            }
            info->Release();
        }
        return ok ? S_OK : TYPE_E_REGISTRYACCESS;
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

HRESULT LoadRegTypeLib(REFGUID libid, WORD major, WORD minor, LCID lcid, ITypeLib **lib) {
    if (lib == nullptr) return E_INVALIDARG;
    *lib = nullptr;
    try {
        std::string base = "TypeLib\\" + vxcomrt::GuidText(libid);
        HKEY key;
        LONG r = RegOpenKeyExA(HKEY_CLASSES_ROOT, base.c_str(), 0, KEY_READ, &key);
        if (r != ERROR_SUCCESS)
            return r == ERROR_FILE_NOT_FOUND ? TYPE_E_LIBNOTREGISTERED : TYPE_E_REGISTRYACCESS;
        // The highest minor version of that major one, at least minor.
        std::string best;
        long found = -1;
        char name[VX_REG_NAME_MAX + 1];
        for (DWORD i = 0;; ++i) {
            // The call overwrites n with the length of the name, so it must be set back to the
            // full buffer size for each key.
            DWORD n = sizeof name;
            if (RegEnumKeyExA(key, i, name, &n, nullptr, nullptr, nullptr, nullptr) !=
                ERROR_SUCCESS)
                break;
            unsigned maj, min;
            char tail;
            // tail catches trailing characters: "1.2" converts two fields, "1.2z" three and is
            // skipped.
            if (sscanf(name, "%x.%x%c", &maj, &min, &tail) != 2) continue;
            // Compared as numbers, not as text: a request for 1.2 with "1.3", "1.a" and "2.0"
            // registered picks "1.a", minor version ten.
            if (maj == major && min >= minor && (long)min > found) {
                found = (long)min;
                best = name;
            }
        }
        RegCloseKey(key);
        if (found < 0) return TYPE_E_LIBNOTREGISTERED;
        std::string path;
        // From the exact locale to its primary language to the neutral one: 0x409, then 9, then 0.
        const LCID tries[] = {lcid, (LCID)(lcid & 0x3FF), 0};
        for (LCID l : tries)
            if (ReadText(HKEY_CLASSES_ROOT, base + "\\" + best + "\\" + Hex(l) + "\\win64",
                         &path) == ERROR_SUCCESS)
                break;
        if (path.empty()) {
            // Any locale the version was registered for.
            std::string vkey = base + "\\" + best;
            if (RegOpenKeyExA(HKEY_CLASSES_ROOT, vkey.c_str(), 0, KEY_READ, &key) ==
                ERROR_SUCCESS) {
                // FLAGS and HELPDIR are subkeys here too, but RegisterTypeLib puts no win64 key
                // below them, so their read fails and path stays empty.
                for (DWORD i = 0; path.empty(); ++i) {
                    DWORD n = sizeof name;
                    if (RegEnumKeyExA(key, i, name, &n, nullptr, nullptr, nullptr, nullptr) !=
                        ERROR_SUCCESS)
                        break;
                    ReadText(HKEY_CLASSES_ROOT, vkey + "\\" + name + "\\win64", &path);
                }
                RegCloseKey(key);
            }
        }
        if (path.empty()) return TYPE_E_LIBNOTREGISTERED;
        std::u16string w = vxcomrt::Utf16(path);
        return LoadTypeLib(w.c_str(), lib);
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

// The registry functions over the store's tree. A handle names its key by
// path, so a key deleted through another handle (or by another process)
// gives ERROR_KEY_DELETED.
#include <string.h>

#include <mutex>
#include <new>
#include <unordered_set>

#include "reg_store.h"

struct vx_hkey {
    int Root;
    std::vector<std::string> Path;
    REGSAM Access;
};

namespace {

using namespace vxreg;

constexpr size_t ValueNameMax = 16383;

struct Handles {
    std::mutex Lock;
    std::unordered_set<HKEY> Live;
};
Handles &TheHandles() {
    static Handles *h = new Handles;
    return *h;
}

int RootOf(HKEY key) {
    for (int r = 0; r < RootCount; ++r)
        if (key == (HKEY)(intptr_t)(int32_t)(0x80000000u + (uint32_t)r)) return r;
    return -1;
}

// What a handle names: root, path and access. False for no handle.
bool Resolve(HKEY key, vx_hkey *out) {
    int r = RootOf(key);
    if (r >= 0) {
        out->Root = r;
        out->Path.clear();
        out->Access = KEY_ALL_ACCESS;
        return true;
    }
    Handles &h = TheHandles();
    std::lock_guard<std::mutex> hold(h.Lock);
    if (key == nullptr || h.Live.count(key) == 0) return false;
    *out = *key;
    return true;
}

// Splits "a\b\c" into names; false for a name that is too long.
bool Split(LPCSTR sub_key, std::vector<std::string> *out) {
    if (sub_key == nullptr) return true;
    const char *p = sub_key;
    while (*p != '\0') {
        const char *e = strchr(p, '\\');
        size_t n = e != nullptr ? (size_t)(e - p) : strlen(p);
        if (n > VX_REG_NAME_MAX) return false;
        if (n > 0) out->emplace_back(p, n);
        p += n;
        if (*p == '\\') ++p;
    }
    return true;
}

Key *Walk(const Tree &t, int root, const std::vector<std::string> &path, size_t count) {
    Key *k = const_cast<Key *>(&t.Roots[root]);
    for (size_t i = 0; i < count && k != nullptr; ++i) k = k->Find(path[i]);
    return k;
}

Key *Walk(const Tree &t, const vx_hkey &h) {
    return Walk(t, h.Root, h.Path, h.Path.size());
}

HKEY NewHandle(int root, std::vector<std::string> path, REGSAM access) {
    vx_hkey *h = new vx_hkey{root, std::move(path), access};
    Handles &hs = TheHandles();
    std::lock_guard<std::mutex> hold(hs.Lock);
    try {
        hs.Live.insert(h);
    } catch (...) {
        delete h;
        throw;
    }
    return h;
}

bool ValidValueName(LPCSTR name) {
    return name == nullptr || strnlen(name, ValueNameMax + 1) <= ValueNameMax;
}

// Copies a name out with its terminator; *size in characters.
LONG GiveName(const std::string &name, LPSTR out, LPDWORD size) {
    if (name.size() + 1 > *size) return ERROR_MORE_DATA;
    memcpy(out, name.c_str(), name.size() + 1);
    *size = (DWORD)name.size();
    return ERROR_SUCCESS;
}

LONG GiveData(const Value &v, LPDWORD type, LPBYTE data, LPDWORD size) {
    if (type != nullptr) *type = v.Type;
    if (size == nullptr) return data != nullptr ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
    DWORD need = (DWORD)v.Data.size();
    if (data != nullptr) {
        if (*size < need) {
            *size = need;
            return ERROR_MORE_DATA;
        }
        memcpy(data, v.Data.data(), need);
    }
    *size = need;
    return ERROR_SUCCESS;
}

template <class F> LONG Guard(F f) {
    try {
        return f();
    } catch (const std::bad_alloc &) {
        return ERROR_OUTOFMEMORY;
    } catch (...) {
        return ERROR_INVALID_PARAMETER;
    }
}

} // namespace

LONG RegCreateKeyExA(HKEY key, LPCSTR sub_key, DWORD, LPSTR, DWORD, REGSAM sam,
                     LPSECURITY_ATTRIBUTES, PHKEY result, LPDWORD disposition) {
    return Guard([&]() -> LONG {
        if (result == nullptr) return ERROR_INVALID_PARAMETER;
        *result = nullptr;
        vx_hkey h;
        if (!Resolve(key, &h)) return ERROR_INVALID_HANDLE;
        std::vector<std::string> path = h.Path;
        size_t base = path.size();
        if (sub_key == nullptr || !Split(sub_key, &path)) return ERROR_INVALID_PARAMETER;
        bool created = false;
        LONG r = Write([&](Tree &t, bool &changed) -> LONG {
            Key *k = Walk(t, h.Root, path, base);
            if (k == nullptr) return ERROR_KEY_DELETED;
            for (size_t i = base; i < path.size(); ++i) {
                Key *sub = k->Find(path[i]);
                if (sub == nullptr) {
                    if ((h.Access & KEY_CREATE_SUB_KEY) == 0) return ERROR_ACCESS_DENIED;
                    auto made = std::make_unique<Key>();
                    made->Name = path[i];
                    sub = made.get();
                    k->Subkeys[Fold(path[i])] = std::move(made);
                    t.KeyCount++;
                    changed = created = true;
                }
                k = sub;
            }
            return ERROR_SUCCESS;
        });
        if (r != ERROR_SUCCESS) return r;
        *result = NewHandle(h.Root, std::move(path), sam);
        if (disposition != nullptr)
            *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
        return ERROR_SUCCESS;
    });
}

LONG RegOpenKeyExA(HKEY key, LPCSTR sub_key, DWORD, REGSAM sam, PHKEY result) {
    return Guard([&]() -> LONG {
        if (result == nullptr) return ERROR_INVALID_PARAMETER;
        *result = nullptr;
        vx_hkey h;
        if (!Resolve(key, &h)) return ERROR_INVALID_HANDLE;
        std::vector<std::string> path = h.Path;
        if (!Split(sub_key, &path)) return ERROR_INVALID_PARAMETER;
        LONG r = Read([&](const Tree &t) -> LONG {
            if (Walk(t, h) == nullptr) return ERROR_KEY_DELETED;
            return Walk(t, h.Root, path, path.size()) != nullptr ? ERROR_SUCCESS
                                                                 : ERROR_FILE_NOT_FOUND;
        });
        if (r != ERROR_SUCCESS) return r;
        *result = NewHandle(h.Root, std::move(path), sam);
        return ERROR_SUCCESS;
    });
}

LONG RegSetValueExA(HKEY key, LPCSTR name, DWORD, DWORD type, const BYTE *data, DWORD size) {
    return Guard([&]() -> LONG {
        vx_hkey h;
        if (!Resolve(key, &h)) return ERROR_INVALID_HANDLE;
        if (!ValidValueName(name) || (data == nullptr && size > 0)) return ERROR_INVALID_PARAMETER;
        if (type == REG_DWORD && size != 4) return ERROR_INVALID_PARAMETER;
        if ((h.Access & KEY_SET_VALUE) == 0) return ERROR_ACCESS_DENIED;
        std::string n = name != nullptr ? name : "";
        std::string bytes(size > 0 ? (const char *)data : "", size);
        return Write([&](Tree &t, bool &changed) -> LONG {
            Key *k = Walk(t, h);
            if (k == nullptr) return ERROR_KEY_DELETED;
            Value *v = k->FindValue(n);
            if (v != nullptr && v->Type == type && v->Data == bytes) return ERROR_SUCCESS;
            if (v == nullptr) {
                k->Values.push_back(Value{n, type, bytes});
            } else {
                v->Type = type;
                v->Data = bytes;
            }
            k->Dirty = true;
            changed = true;
            return ERROR_SUCCESS;
        });
    });
}

LONG RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size) {
    return Guard([&]() -> LONG {
        vx_hkey h;
        if (!Resolve(key, &h)) return ERROR_INVALID_HANDLE;
        if (!ValidValueName(name)) return ERROR_INVALID_PARAMETER;
        if ((h.Access & KEY_QUERY_VALUE) == 0) return ERROR_ACCESS_DENIED;
        std::string n = name != nullptr ? name : "";
        return Read([&](const Tree &t) -> LONG {
            Key *k = Walk(t, h);
            if (k == nullptr) return ERROR_KEY_DELETED;
            Value *v = k->FindValue(n);
            if (v == nullptr) return ERROR_FILE_NOT_FOUND;
            return GiveData(*v, type, data, size);
        });
    });
}

LONG RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, LPDWORD name_size, LPDWORD, LPSTR cls,
                   LPDWORD cls_size, PFILETIME last_write) {
    return Guard([&]() -> LONG {
        vx_hkey h;
        if (!Resolve(key, &h)) return ERROR_INVALID_HANDLE;
        if (name == nullptr || name_size == nullptr) return ERROR_INVALID_PARAMETER;
        if ((h.Access & KEY_ENUMERATE_SUB_KEYS) == 0) return ERROR_ACCESS_DENIED;
        return Read([&](const Tree &t) -> LONG {
            Key *k = Walk(t, h);
            if (k == nullptr) return ERROR_KEY_DELETED;
            if (index >= k->Subkeys.size()) return ERROR_NO_MORE_ITEMS;
            auto it = k->Subkeys.begin();
            std::advance(it, index);
            LONG r = GiveName(it->second->Name, name, name_size);
            if (r != ERROR_SUCCESS) return r;
            if (cls != nullptr && cls_size != nullptr && *cls_size > 0) cls[0] = '\0';
            if (cls_size != nullptr) *cls_size = 0;
            if (last_write != nullptr) *last_write = FILETIME{0, 0};
            return ERROR_SUCCESS;
        });
    });
}

LONG RegEnumValueA(HKEY key, DWORD index, LPSTR name, LPDWORD name_size, LPDWORD, LPDWORD type,
                   LPBYTE data, LPDWORD data_size) {
    return Guard([&]() -> LONG {
        vx_hkey h;
        if (!Resolve(key, &h)) return ERROR_INVALID_HANDLE;
        if (name == nullptr || name_size == nullptr) return ERROR_INVALID_PARAMETER;
        if ((h.Access & KEY_QUERY_VALUE) == 0) return ERROR_ACCESS_DENIED;
        return Read([&](const Tree &t) -> LONG {
            Key *k = Walk(t, h);
            if (k == nullptr) return ERROR_KEY_DELETED;
            if (index >= k->Values.size()) return ERROR_NO_MORE_ITEMS;
            const Value &v = k->Values[index];
            LONG r = GiveName(v.Name, name, name_size);
            if (r != ERROR_SUCCESS) return r;
            return GiveData(v, type, data, data_size);
        });
    });
}

LONG RegDeleteKeyA(HKEY key, LPCSTR sub_key) {
    return Guard([&]() -> LONG {
        vx_hkey h;
        if (!Resolve(key, &h)) return ERROR_INVALID_HANDLE;
        if (sub_key == nullptr) return ERROR_INVALID_PARAMETER;
        std::vector<std::string> path = h.Path;
        if (!Split(sub_key, &path)) return ERROR_INVALID_PARAMETER;
        if (path.empty()) return ERROR_ACCESS_DENIED; // a root
        return Write([&](Tree &t, bool &changed) -> LONG {
            if (Walk(t, h) == nullptr) return ERROR_KEY_DELETED;
            Key *parent = Walk(t, h.Root, path, path.size() - 1);
            Key *k = parent != nullptr ? parent->Find(path.back()) : nullptr;
            if (k == nullptr) return ERROR_FILE_NOT_FOUND;
            if (!k->Subkeys.empty()) return ERROR_ACCESS_DENIED;
            parent->Subkeys.erase(Fold(path.back()));
            t.KeyCount--;
            changed = true;
            return ERROR_SUCCESS;
        });
    });
}

LONG RegDeleteValueA(HKEY key, LPCSTR name) {
    return Guard([&]() -> LONG {
        vx_hkey h;
        if (!Resolve(key, &h)) return ERROR_INVALID_HANDLE;
        if (!ValidValueName(name)) return ERROR_INVALID_PARAMETER;
        if ((h.Access & KEY_SET_VALUE) == 0) return ERROR_ACCESS_DENIED;
        std::string n = Fold(name != nullptr ? name : "");
        return Write([&](Tree &t, bool &changed) -> LONG {
            Key *k = Walk(t, h);
            if (k == nullptr) return ERROR_KEY_DELETED;
            for (auto it = k->Values.begin(); it != k->Values.end(); ++it)
                if (Fold(it->Name) == n) {
                    k->Values.erase(it);
                    k->Dirty = true;
                    changed = true;
                    return ERROR_SUCCESS;
                }
            return ERROR_FILE_NOT_FOUND;
        });
    });
}

LONG RegCloseKey(HKEY key) {
    if (RootOf(key) >= 0) return ERROR_SUCCESS;
    Handles &h = TheHandles();
    {
        std::lock_guard<std::mutex> hold(h.Lock);
        if (key == nullptr || h.Live.erase(key) == 0) return ERROR_INVALID_HANDLE;
    }
    delete key;
    return ERROR_SUCCESS;
}

DWORD VxRegStoreError(LPSTR text, DWORD size) {
    const std::string &e = StoreError();
    if (text != nullptr && size > 0) {
        size_t n = e.size() < size - 1u ? e.size() : size - 1u;
        memcpy(text, e.data(), n);
        text[n] = '\0';
    }
    return (DWORD)e.size();
}

// Module handles and paths from the dynamic loader; loading and unloading
// of libraries by path.
#include <dlfcn.h>
#include <limits.h>
#include <link.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <string>

#include "win/win_module.h"

#include "win_loader.h"

namespace {

// Libraries loaded by LoadLibraryA: their loader handle and load count.
struct Loaded {
    void *Handle;
    int Count;
};
struct LoadTable {
    std::mutex Lock;
    std::map<HMODULE, Loaded> Modules;
};
LoadTable &Loads() {
    static LoadTable *t = new LoadTable;
    return *t;
}

// The module handle of a loader handle: the load address of the object
// that holds its dynamic section.
HMODULE ModuleOfHandle(void *handle) {
    struct link_map *map = nullptr;
    if (handle == nullptr || dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr)
        return nullptr;
    return VxModuleOf(map->l_ld);
}

// The path of a module; empty when it is not known.
std::string PathOf(HMODULE module) {
    char buf[PATH_MAX];
    if (module == nullptr || module == vxwin::ExecutableModule()) {
        ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
        if (n <= 0) return std::string();
        return std::string(buf, (size_t)n);
    }
    Dl_info info;
    if (dladdr(module, &info) == 0 || info.dli_fbase != module || info.dli_fname == nullptr)
        return std::string();
    if (realpath(info.dli_fname, buf) != nullptr) return buf;
    return info.dli_fname;
}

DWORD CopyOut(const std::string &text, LPSTR out, DWORD size) {
    if (size == 0) return 0;
    size_t n = text.size() < size - 1u ? text.size() : size - 1u;
    memcpy(out, text.data(), n);
    out[n] = '\0';
    return n < text.size() ? size : (DWORD)n;
}

} // namespace

HMODULE vxwin::ExecutableModule() {
    static HMODULE exe = [] {
        void *self = dlopen(nullptr, RTLD_NOW);
        HMODULE m = ModuleOfHandle(self);
        if (self != nullptr) dlclose(self);
        return m;
    }();
    return exe;
}

HMODULE VxModuleOf(const void *address) {
    Dl_info info;
    if (address == nullptr || dladdr(address, &info) == 0) return nullptr;
    return info.dli_fbase;
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR path, DWORD size) {
    if (path == nullptr) return 0;
    try {
        std::string p = PathOf(module);
        if (p.empty()) {
            if (size > 0) path[0] = '\0';
            return 0;
        }
        return CopyOut(p, path, size);
    } catch (...) {
        return 0;
    }
}

DWORD GetShortPathNameA(LPCSTR long_path, LPSTR short_path, DWORD size) {
    struct stat st;
    if (long_path == nullptr || stat(long_path, &st) != 0) return 0;
    size_t n = strlen(long_path);
    if (short_path == nullptr || n + 1u > size) return (DWORD)(n + 1u);
    memmove(short_path, long_path, n + 1u);
    return (DWORD)n;
}

BOOL DisableThreadLibraryCalls(HMODULE module) {
    return module != nullptr && VxModuleOf(module) == module;
}

HMODULE LoadLibraryA(LPCSTR path) {
    if (path == nullptr || path[0] == '\0') return nullptr;
    try {
        void *handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) return nullptr;
        HMODULE m = ModuleOfHandle(handle);
        if (m == nullptr) {
            dlclose(handle);
            return nullptr;
        }
        LoadTable &t = Loads();
        std::lock_guard<std::mutex> hold(t.Lock);
        Loaded &l = t.Modules[m];
        if (l.Count > 0) dlclose(l.Handle); // the loader counts once for us
        l.Handle = handle;
        l.Count++;
        return m;
    } catch (...) {
        return nullptr;
    }
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
    if (name == nullptr || IS_INTRESOURCE(name)) return nullptr;
    try {
        void *handle = nullptr;
        {
            LoadTable &t = Loads();
            std::lock_guard<std::mutex> hold(t.Lock);
            auto it = t.Modules.find(module);
            if (it != t.Modules.end()) handle = it->second.Handle;
        }
        if (handle != nullptr) return (FARPROC)dlsym(handle, name);
        void *own;
        if (module == nullptr || module == vxwin::ExecutableModule()) {
            own = dlopen(nullptr, RTLD_NOW);
        } else {
            std::string p = PathOf(module);
            if (p.empty()) return nullptr;
            own = dlopen(p.c_str(), RTLD_NOW | RTLD_NOLOAD);
        }
        if (own == nullptr) return nullptr;
        void *sym = dlsym(own, name);
        dlclose(own);
        return (FARPROC)sym;
    } catch (...) {
        return nullptr;
    }
}

BOOL FreeLibrary(HMODULE module) {
    void *handle = nullptr;
    {
        LoadTable &t = Loads();
        std::lock_guard<std::mutex> hold(t.Lock);
        auto it = t.Modules.find(module);
        if (it == t.Modules.end()) return FALSE;
        if (--it->second.Count == 0) {
            handle = it->second.Handle;
            t.Modules.erase(it);
        }
    }
    if (handle != nullptr) dlclose(handle);
    return TRUE;
}

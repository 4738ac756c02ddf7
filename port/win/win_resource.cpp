// Resources embedded in modules, registered by the modules' own start-up
// code and found by module, name and type.
#include <stdio.h>
#include <strings.h>

#include <mutex>
#include <vector>

#include "win/win_module.h"

#include "win_loader.h"

namespace {

struct Registered {
    HMODULE Module;
    const VxResourceEntry *Table;
    size_t Count;
};
struct ResourceTable {
    std::mutex Lock;
    std::vector<Registered> Tables;
};
ResourceTable &Resources() {
    static ResourceTable *t = new ResourceTable;
    return *t;
}

// A name or type as text: a number passed as a pointer becomes its decimal
// text, "#N" becomes "N".
const char *TextOf(LPCSTR key, char (&buf)[8]) {
    if (IS_INTRESOURCE(key)) {
        snprintf(buf, sizeof buf, "%u", (unsigned)(uintptr_t)key);
        return buf;
    }
    return key[0] == '#' ? key + 1 : key;
}

HMODULE ModuleOrExecutable(HMODULE module) {
    return module != nullptr ? module : vxwin::ExecutableModule();
}

} // namespace

void VxRegisterResources(const VxResourceEntry *table, size_t count) {
    if (table == nullptr) return;
    try {
        HMODULE m = VxModuleOf(table);
        ResourceTable &t = Resources();
        std::lock_guard<std::mutex> hold(t.Lock);
        for (const Registered &r : t.Tables)
            if (r.Table == table) return;
        t.Tables.push_back(Registered{m, table, count});
    } catch (...) {
        // Out of memory at start-up: the module's resources stay unknown.
    }
}

void VxUnregisterResources(const VxResourceEntry *table) {
    ResourceTable &t = Resources();
    std::lock_guard<std::mutex> hold(t.Lock);
    for (auto it = t.Tables.begin(); it != t.Tables.end(); ++it)
        if (it->Table == table) {
            t.Tables.erase(it);
            return;
        }
}

HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) {
    if (name == nullptr || type == nullptr) return nullptr;
    char nbuf[8], tbuf[8];
    const char *n = TextOf(name, nbuf);
    const char *ty = TextOf(type, tbuf);
    HMODULE m = ModuleOrExecutable(module);
    ResourceTable &t = Resources();
    std::lock_guard<std::mutex> hold(t.Lock);
    for (const Registered &r : t.Tables) {
        if (r.Module != m) continue;
        for (size_t i = 0; i < r.Count; ++i) {
            const VxResourceEntry &e = r.Table[i];
            if (strcasecmp(e.Name, n) == 0 && strcasecmp(e.Type, ty) == 0)
                return const_cast<HRSRC>(&e);
        }
    }
    return nullptr;
}

HGLOBAL LoadResource(HMODULE, HRSRC resource) {
    if (resource == nullptr) return nullptr;
    return const_cast<unsigned char *>(resource->Data);
}

LPVOID LockResource(HGLOBAL data) {
    return data;
}

DWORD SizeofResource(HMODULE, HRSRC resource) {
    if (resource == nullptr) return 0;
    return (DWORD)(resource->End - resource->Data);
}

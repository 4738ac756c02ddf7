// Window classes, registered by name and instance tag.
#include <string.h>
#include <strings.h>

#include <new>

#include "win/win_msg.h"

#include "win_state.h"

namespace vxwin {

Table &TheTable() {
    static Table *table = new Table;
    return *table;
}

ClassRecord *FindClass(Table &t, const char *name, HINSTANCE instance) {
    for (ClassRecord &c : t.Classes)
        if (c.Info.hInstance == instance && strcasecmp(c.Name.c_str(), name) == 0) return &c;
    return nullptr;
}

namespace {

bool ValidName(const char *name) {
    return name != nullptr && name[0] != '\0' && strnlen(name, ClassNameMax + 1) <= ClassNameMax;
}

// An atom in 0xC000..0xFFFF that no registered class holds.
ATOM NewAtom(Table &t) {
    for (unsigned tries = 0; tries < 0x4000u; ++tries) {
        ATOM a = t.NextAtom;
        t.NextAtom = (ATOM)(a == 0xFFFFu ? 0xC000u : a + 1u);
        bool used = false;
        for (const ClassRecord &c : t.Classes)
            if (c.Atom == a) used = true;
        if (!used) return a;
    }
    return 0;
}

} // namespace

} // namespace vxwin

using namespace vxwin;

BOOL GetClassInfoA(HINSTANCE instance, LPCSTR name, LPWNDCLASSA info) {
    if (!ValidName(name) || info == nullptr) return FALSE;
    Table &t = TheTable();
    std::lock_guard<std::mutex> hold(t.Lock);
    ClassRecord *c = FindClass(t, name, instance);
    if (c == nullptr) return FALSE;
    *info = c->Info;
    info->lpszClassName = name;
    return TRUE;
}

ATOM RegisterClassA(const WNDCLASSA *cls) {
    if (cls == nullptr || !ValidName(cls->lpszClassName)) return 0;
    try {
        Table &t = TheTable();
        std::lock_guard<std::mutex> hold(t.Lock);
        if (FindClass(t, cls->lpszClassName, cls->hInstance) != nullptr) return 0;
        ATOM atom = NewAtom(t);
        if (atom == 0) return 0;
        ClassRecord rec;
        rec.Name = cls->lpszClassName;
        rec.Info = *cls;
        rec.Info.lpszClassName = nullptr;
        rec.Atom = atom;
        t.Classes.push_back(std::move(rec));
        return atom;
    } catch (...) {
        return 0;
    }
}

BOOL UnregisterClassA(LPCSTR name, HINSTANCE instance) {
    if (!ValidName(name)) return FALSE;
    Table &t = TheTable();
    std::lock_guard<std::mutex> hold(t.Lock);
    for (auto it = t.Classes.begin(); it != t.Classes.end(); ++it) {
        if (it->Info.hInstance != instance || strcasecmp(it->Name.c_str(), name) != 0) continue;
        // A class cannot go while windows of it exist.
        if (it->Windows > 0) return FALSE;
        t.Classes.erase(it);
        return TRUE;
    }
    return FALSE;
}

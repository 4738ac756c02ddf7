// Process-wide state of the messaging layer (internal).
//
// Locks: the table lock guards classes and windows; each queue has its own
// lock. The table lock is never taken while a queue lock is held. A queue's
// set of live windows is touched only by its owner thread (create, destroy,
// retrieval, thread end), so the owner reads it without a lock.
#ifndef VX_WIN_STATE_H
#define VX_WIN_STATE_H

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "win/win_types.h"

namespace vxwin {

// Longest class name accepted.
constexpr size_t ClassNameMax = 255;
// Messages one queue holds at most; a post beyond fails.
constexpr size_t QueueLimit = 10000;

struct Queue {
    std::mutex Lock;
    std::condition_variable Posted;
    std::deque<MSG> Messages;
    bool Quit = false;
    int QuitCode = 0;
    bool Closed = false; // the owner thread has ended
    int WakeFd = -1;     // eventfd, readable while Messages or Quit
    bool WakeSet = false;
    // Owner thread only.
    std::unordered_set<uintptr_t> LiveWindows;
};

struct ClassRecord {
    std::string Name;
    WNDCLASSA Info; // lpszClassName is not kept
    ATOM Atom;
    int Windows = 0;
};

struct WindowRecord {
    WNDPROC Proc;
    ClassRecord *Class;
    std::shared_ptr<Queue> Owner;
};

struct Table {
    std::mutex Lock;
    std::list<ClassRecord> Classes;
    std::unordered_map<uintptr_t, WindowRecord> Windows;
    uintptr_t NextHandle = 0x10000; // below: room for special handle values
    ATOM NextAtom = 0xC000;
};

// The one table; never destroyed, so threads that post during process exit
// still find it.
Table &TheTable();

// The calling thread's queue, made on first use (null only when out of
// memory).
std::shared_ptr<Queue> CurrentQueue();

// Finds a class by name and tag; the table lock must be held.
ClassRecord *FindClass(Table &t, const char *name, HINSTANCE instance);

// Brings the wake descriptor in line with the queue; queue lock held.
void SyncWake(Queue &q);

inline uintptr_t HandleKey(HWND wnd) {
    return reinterpret_cast<uintptr_t>(wnd);
}
inline HWND HandleOf(uintptr_t key) {
    return reinterpret_cast<HWND>(key);
}

} // namespace vxwin

#endif

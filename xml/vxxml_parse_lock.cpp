// Slot 0's lock around the parse of a document. With many connections the
// workers queue for it; a waiter that sleeps in the mutex needs to be woken
// and scheduled when the lock is given up, and the lock stays idle that
// long, often longer than a parse takes. So a waiter first spins while the
// lock is held, watching a flag of its own rather than the mutex, and only
// a few waiters spin at a time; the others sleep as before.
#include <sched.h>
#include <time.h>

#include "vxxml_internal.h"

namespace {

const int kSpinnersMax = 2;
const long kSpinNs = 200000; // several parses of a large document

int parse_busy;
int spinners;

long now_ns() {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000000L + t.tv_nsec;
}

inline void relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

bool spin_for_lock() {
    long until = now_ns() + kSpinNs;
    for (int round = 0;; round++) {
        if (!__atomic_load_n(&parse_busy, __ATOMIC_RELAXED) && vxxml_trylock(0) == 0) return true;
        for (int i = 0; i < 32; i++) relax();
        if ((round & 15) == 15 && now_ns() > until) return false;
    }
}

} // namespace

extern "C" {

void vxxml_lock_parse(void) {
    if (vxxml_trylock(0) != 0) {
        bool got = false;
        if (__atomic_add_fetch(&spinners, 1, __ATOMIC_ACQ_REL) <= kSpinnersMax)
            got = spin_for_lock();
        __atomic_sub_fetch(&spinners, 1, __ATOMIC_ACQ_REL);
        if (!got) vxxml_lock(0);
    }
    __atomic_store_n(&parse_busy, 1, __ATOMIC_RELAXED);
}

void vxxml_unlock_parse(void) {
    __atomic_store_n(&parse_busy, 0, __ATOMIC_RELAXED);
    vxxml_unlock(0);
}

} // extern "C"

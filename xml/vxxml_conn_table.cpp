// The connection table, its companion tables and the slot locks.
#include <pthread.h>

#include "vxxml_internal.h"

extern "C" {

vxxml_connection_t vxxml_connections[VXXML_ID_COUNT_MAX];
vx_error_t vxxml_errors[VXXML_ID_COUNT_MAX];
vx_socket_t vxxml_sockets[VXXML_ID_COUNT_MAX];
vxxml_values_t *vxxml_values_cache[VXXML_ID_COUNT_MAX];
vxxml_values_count_t *vxxml_values_count_cache[VXXML_ID_COUNT_MAX];
vxxml_setup_t *vxxml_setup_cache[VXXML_ID_COUNT_MAX];
vxxml_setup_count_t *vxxml_setup_count_cache[VXXML_ID_COUNT_MAX];
int vxxml_module_count[VXXML_ID_COUNT_MAX];
vxxml_module_t *vxxml_modules[VXXML_ID_COUNT_MAX][VXXML_MODULES_MAX];

} // extern "C"

namespace {

// The slot locks live as long as the process: a caller that names a slot
// while it closes (or the timer visiting it) never meets a destroyed lock.
vx_thread_mutex_t slot_locks[VXXML_ID_COUNT_MAX];
pthread_once_t locks_once = PTHREAD_ONCE_INIT;

void init_locks() {
    for (int i = 0; i < VXXML_ID_COUNT_MAX; i++) {
        vx_thread_mutex_init(&slot_locks[i]);
        vxxml_sockets[i] = VX_INVALID_SOCKET;
        vxxml_module_count[i] = -1;
    }
}

inline int slot_of(int id) {
    return (id >= 0 && id < VXXML_ID_COUNT_MAX) ? id : 0;
}

} // namespace

extern "C" {

void vxxml_lock(int id) {
    pthread_once(&locks_once, init_locks);
    vx_thread_mutex_lock(&slot_locks[slot_of(id)]);
}

int vxxml_trylock(int id) {
    pthread_once(&locks_once, init_locks);
    return pthread_mutex_trylock(&slot_locks[slot_of(id)].m) == 0 ? 0 : -1;
}

void vxxml_unlock(int id) {
    vx_thread_mutex_unlock(&slot_locks[slot_of(id)]);
}

int vxxml_state(int id) {
    return __atomic_load_n(&vxxml_connections[slot_of(id)].state, __ATOMIC_ACQUIRE);
}

void vxxml_set_state(int id, int state) {
    __atomic_store_n(&vxxml_connections[slot_of(id)].state, state, __ATOMIC_RELEASE);
}

volatile int *vxxml_running_flag(int id) {
    return &vxxml_connections[slot_of(id)].state;
}

int vxxml_is_running(int id) {
    return id > 0 && id < VXXML_ID_COUNT_MAX && vxxml_state(id) == VXXML_STATE_RUNNING;
}

int vxxml_lock_running(int id) {
    vxxml_lock(id);
    if (vxxml_is_running(id)) return 0;
    vxxml_unlock(id);
    vxxml_set_error(id, VXXML_E_THREAD_NOT_RUN);
    return -1;
}

} // extern "C"

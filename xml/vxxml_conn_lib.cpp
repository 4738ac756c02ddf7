// Start and stop of the XML library: use count, creation semaphore and the
// timer thread.
#include "vxxml_conn.h"

vxxml_lib_t vxxml_lib = {
    PTHREAD_MUTEX_INITIALIZER, PTHREAD_MUTEX_INITIALIZER, -1, 1, 0, 0, 0, {nullptr}, {nullptr}, 0};
vx_thread_t vxxml_threads[VXXML_ID_COUNT_MAX];
int vxxml_zombie[VXXML_ID_COUNT_MAX];
int vxxml_worker_token[VXXML_ID_COUNT_MAX];
int vxxml_open_generation[VXXML_ID_COUNT_MAX];

int vxxml_started(void) {
    pthread_mutex_lock(&vxxml_lib.lock);
    int started = vxxml_lib.use_count >= 0;
    pthread_mutex_unlock(&vxxml_lib.lock);
    return started;
}

namespace {

// A timer that outlived an earlier stop is given one more chance to end.
int timer_gone() {
    vxxml_lock(0);
    vx_thread_t t = vxxml_threads[0];
    vxxml_unlock(0);
    if (!t) return 1;
    if (vx_thread_join(t) != 0) return 0;
    vxxml_lock(0);
    vxxml_threads[0] = nullptr;
    vxxml_unlock(0);
    return 1;
}

int start_locked() {
    pthread_mutex_lock(&vxxml_lib.lock);
    if (vxxml_lib.use_count >= 0) {
        vxxml_lib.use_count++; // a further user, counted
        pthread_mutex_unlock(&vxxml_lib.lock);
        vxxml_set_error(0, VXXML_E_MODULE_IN_USE);
        return -1;
    }
    pthread_mutex_unlock(&vxxml_lib.lock);
    // The count stays -1 until the start has succeeded, so that opens are
    // refused meanwhile and a failed start leaves no library that seems to
    // run.

    if (!timer_gone()) {
        vxxml_set_error(0, VXXML_E_THREAD0_CREATE);
        return -1;
    }
    vxxml_lib.next_slot = 1;
    __atomic_store_n(&vxxml_lib.stop, 0, __ATOMIC_RELEASE);
    vxxml_lock(0); // creates the slot locks on first use
    vxxml_unlock(0);
    if (!vxxml_lib.have_create_sem) {
        if (vx_sem_init(&vxxml_lib.create_sem) != 0) {
            vxxml_set_error(0, VXXML_E_SEM_INIT);
            return -1;
        }
        vxxml_lib.have_create_sem = 1;
    }
    for (int s = 0; s < VXXML_ID_COUNT_MAX; s++) {
        vxxml_lock(s);
        if (vxxml_state(s) == VXXML_STATE_FREE && !vxxml_zombie[s]) vxxml_module_count[s] = -1;
        vxxml_unlock(s);
    }
    // The timer tells it has read its thread mode through a semaphore of
    // this start alone: the creation semaphore, kept from an earlier run,
    // may already stand at 1 and would let the next open overwrite the mode
    // before the timer has read it.
    if (vx_sem_init(&vxxml_lib.timer_started) != 0) {
        vxxml_set_error(0, VXXML_E_SEM_INIT);
        return -1;
    }
    vxxml_lib.thread_mode = VXXML_MODE_TIMER;
    vx_thread_t t = vx_thread_start(vxxml_thread_main);
    if (vx_thread_check(t) != 0) {
        vx_sem_destroy(&vxxml_lib.timer_started);
        vxxml_set_error(0, VXXML_E_THREAD0_CREATE);
        return -1;
    }
    vxxml_lock(0);
    vxxml_threads[0] = t;
    vxxml_unlock(0);
    vx_sem_wait(&vxxml_lib.timer_started);
    vx_sem_destroy(&vxxml_lib.timer_started);
    // Free for the first open (a post while it stands at 1 changes nothing).
    vx_sem_post(&vxxml_lib.create_sem);

    pthread_mutex_lock(&vxxml_lib.lock);
    vxxml_lib.use_count = 0;
    pthread_mutex_unlock(&vxxml_lib.lock);
    return 0;
}

} // namespace

extern "C" {

int vxxml_init(void) {
    pthread_mutex_lock(&vxxml_lib.start_stop);
    int r = start_locked();
    pthread_mutex_unlock(&vxxml_lib.start_stop);
    return r;
}

int vxxml_uninit(void) {
    pthread_mutex_lock(&vxxml_lib.start_stop);
    pthread_mutex_lock(&vxxml_lib.lock);
    if (vxxml_lib.use_count < 0) {
        pthread_mutex_unlock(&vxxml_lib.lock);
        pthread_mutex_unlock(&vxxml_lib.start_stop);
        return 0;
    }
    if (vxxml_lib.use_count > 0) {
        vxxml_lib.use_count--;
        pthread_mutex_unlock(&vxxml_lib.lock);
        pthread_mutex_unlock(&vxxml_lib.start_stop);
        vxxml_set_error(0, VXXML_E_MODULE_IN_USE);
        return -1;
    }
    vxxml_lib.use_count = -1; // from here on every open is refused
    pthread_mutex_unlock(&vxxml_lib.lock);
    __atomic_store_n(&vxxml_lib.stop, 1, __ATOMIC_RELEASE);

    for (int s = 1; s < VXXML_ID_COUNT_MAX; s++) {
        vxxml_lock(s);
        int busy = vxxml_state(s) != VXXML_STATE_FREE || vxxml_zombie[s];
        vxxml_unlock(s);
        if (busy) vxxml_close(s);
    }
    int r = 0;
    if (!timer_gone()) {
        vxxml_set_error(0, VXXML_E_THREAD0_NOT_EXIT);
        r = -1;
    }
    pthread_mutex_unlock(&vxxml_lib.start_stop);
    return r;
}

void vxxml_count_ref2zero(void) {
    pthread_mutex_lock(&vxxml_lib.lock);
    if (vxxml_lib.use_count > 0) vxxml_lib.use_count = 0;
    pthread_mutex_unlock(&vxxml_lib.lock);
}

} // extern "C"

// Opening and closing connections, and the slots' hand-out rules.
#include <pthread.h>
#include <stdlib.h>
#include <string.h>

#include "vxxml_conn.h"
#include "vxxml_layer.h"

namespace {

// A credential that lacks its terminator is cut to 99 characters.
void copy_settings(vxxml_settings_t *dst, const vxxml_settings_t *src) {
    if (src)
        memcpy(dst, src, sizeof *dst);
    else
        vxxml_clr_settings_struct(dst);
    dst->get_user[VXXML_AUTHENTICATE_MAX - 1] = 0;
    dst->get_password[VXXML_AUTHENTICATE_MAX - 1] = 0;
    dst->set_user[VXXML_AUTHENTICATE_MAX - 1] = 0;
    dst->set_password[VXXML_AUTHENTICATE_MAX - 1] = 0;
}

// Wakes a caller waiting on the slot; the cleared deadline makes its wait
// end with 19 "Timeout". Caller holds the slot lock.
void end_wait_locked(vxxml_connection_t *c) {
    if (c->waiter == 1) {
        c->deadline = 0;
        vx_sem_post(&c->waiter_sem);
    }
}

// Joins the worker of a closed slot and releases the slot: 0, or -1 with
// 39 when the worker did not end within 3 s (the slot stays reserved).
int join_and_release(int id, vx_thread_t t) {
    if (t && vx_thread_join(t) != 0) {
        vxxml_lock(id);
        vxxml_zombie[id] = 1;
        vxxml_unlock(id);
        vxxml_set_error(id, VXXML_E_THREAD_NOT_EXIT);
        return -1;
    }
    vxxml_lock(id);
    vxxml_threads[id] = nullptr;
    vxxml_zombie[id] = 0;
    vxxml_unlock(id);
    vxxml_release_slot(id);
    return 0;
}

} // namespace

int vxxml_open_slot(const char *host, int port, const vxxml_settings_t *settings, void *ctx,
                    int mode) {
    if (!vxxml_started()) {
        vxxml_set_error(0, VXXML_E_THREAD_NOT_RUN);
        return -1;
    }
    vx_sem_wait(&vxxml_lib.create_sem);
    // Checked again with the semaphore held: a stop may have come between.
    pthread_mutex_lock(&vxxml_lib.lock);
    if (vxxml_lib.use_count < 0) {
        pthread_mutex_unlock(&vxxml_lib.lock);
        vx_sem_post(&vxxml_lib.create_sem);
        vxxml_set_error(0, VXXML_E_THREAD_NOT_RUN);
        return -1;
    }
    int s = vxxml_lib.next_slot;
    vxxml_lib.thread_mode = (unsigned char)mode;
    if (s < 1 || s >= VXXML_ID_COUNT_MAX || !vxxml_slot_available(s)) {
        pthread_mutex_unlock(&vxxml_lib.lock);
        vx_sem_post(&vxxml_lib.create_sem);
        vxxml_set_error(0, VXXML_E_ID_IN_USE);
        return -1;
    }
    vxxml_connection_t *c = &vxxml_connections[s];
    // The slot lock is held until the handle is stored, so that a close
    // racing with this open always finds the worker it has to end.
    vxxml_lock(s);
    copy_settings(&c->settings, settings);
    c->ctx = ctx;
    c->done_values = VXXML_JOB_NEVER;
    c->done_setup = VXXML_JOB_NEVER;
    c->done_load_values = VXXML_JOB_NEVER;
    c->done_load_setup = VXXML_JOB_NEVER;
    c->done_send = VXXML_JOB_DONE;
    if (mode == VXXML_MODE_SINGLE) c->done_snmp = VXXML_JOB_DONE;
    memset(c->snmp_ip, 0, sizeof c->snmp_ip);
    c->snmp_request = 0;
    memset(c->host, 0, sizeof c->host);
    if (host) memcpy(c->host, host, strlen(host));
    memset(c->ip, 0, sizeof c->ip);
    c->port = port;
    c->values_len = 0;
    c->setup_len = 0;
    c->values_xml[0] = 0;
    c->setup_xml[0] = 0;
    vxxml_module_count[s] = mode == VXXML_MODE_MANY ? 0 : -1;
    if (mode == VXXML_MODE_MANY) memset(vxxml_modules[s], 0, sizeof vxxml_modules[s]);
    vxxml_set_state(s, VXXML_STATE_OPENING);
    int token = __atomic_add_fetch(&vxxml_lib.token_seq, 1, __ATOMIC_ACQ_REL);
    __atomic_store_n(&vxxml_worker_token[s], token, __ATOMIC_RELEASE);
    vxxml_open_generation[s] = token;
    pthread_mutex_unlock(&vxxml_lib.lock);

    vx_thread_t t = vx_thread_start(vxxml_thread_main);
    if (vx_thread_check(t) != 0) {
        vxxml_set_state(s, VXXML_STATE_FREE);
        __atomic_store_n(&vxxml_worker_token[s], 0, __ATOMIC_RELEASE);
        memset(c->host, 0, sizeof c->host);
        vxxml_unlock(s);
        vx_sem_post(&vxxml_lib.create_sem);
        vxxml_set_error(0, VXXML_E_THREAD_CREATE);
        return -1;
    }
    vxxml_threads[s] = t;
    vxxml_unlock(s);
    // The creation semaphore stays taken until the new worker has claimed
    // its slot.
    return s;
}

int vxxml_slot_available(int s) {
    if (s < 1 || s >= VXXML_ID_COUNT_MAX) return 0;
    vxxml_lock(s);
    int ok = vxxml_state(s) == VXXML_STATE_FREE && !vxxml_zombie[s];
    int reap = vxxml_state(s) == VXXML_STATE_FREE && vxxml_zombie[s] == 1 &&
               __atomic_load_n(&vxxml_worker_token[s], __ATOMIC_ACQUIRE) == 0;
    vx_thread_t t = vxxml_threads[s];
    if (reap) vxxml_zombie[s] = 2; // this thread joins it
    vxxml_unlock(s);
    // The worker of an earlier close has ended by now: reap it first.
    if (reap) ok = join_and_release(s, t) == 0;
    return ok;
}

void vxxml_release_slot(int s) {
    vxxml_lock(s);
    vxxml_connection_t *c = &vxxml_connections[s];
    memset(c->host, 0, sizeof c->host);
    memset(c->ip, 0, sizeof c->ip);
    vx_sem_destroy(&c->work_sem);
    vxxml_values_t *v = vxxml_values_cache[s];
    vxxml_values_count_t *vc = vxxml_values_count_cache[s];
    vxxml_setup_t *st = vxxml_setup_cache[s];
    vxxml_setup_count_t *sc = vxxml_setup_count_cache[s];
    vxxml_values_cache[s] = nullptr;
    vxxml_values_count_cache[s] = nullptr;
    vxxml_setup_cache[s] = nullptr;
    vxxml_setup_count_cache[s] = nullptr;
    for (int i = 0; i < VXXML_MODULES_MAX && vxxml_modules[s][i]; i++) {
        free(vxxml_modules[s][i]);
        vxxml_modules[s][i] = nullptr;
    }
    vxxml_module_count[s] = -1;
    vxxml_unlock(s);
    free(v);
    free(vc);
    free(st);
    free(sc);
}

extern "C" {

int vxxml_clr_settings_struct(vxxml_settings_t *settings) {
    if (!settings) {
        vxxml_set_error(0, VXXML_E_NULL_POINTER);
        return -1;
    }
    memset(settings, 0, sizeof *settings);
    return 0;
}

int vxxml_open(const char *host, int port, const vxxml_settings_t *settings, void *ctx) {
    if (!host || strnlen(host, 100) >= 100) {
        vxxml_set_error(0, VXXML_E_IP_NOT_VALID);
        return -1;
    }
    return vxxml_open_slot(host, port, settings, ctx, VXXML_MODE_SINGLE);
}

int vxxml_close(int id) {
    return vxxml_close_generation(id, 0);
}

int vxxml_generation(int id) {
    if (id < 1 || id >= VXXML_ID_COUNT_MAX) return 0;
    vxxml_lock(id);
    int g = vxxml_open_generation[id];
    vxxml_unlock(id);
    return g;
}

int vxxml_close_generation(int id, int generation) {
    if (vxxml_check_id(id) != 0) return -1;
    if (id == 0) { // slot 0 is never a connection
        vxxml_set_error(0, VXXML_E_THREAD_NOT_RUN);
        return -1;
    }
    if (vxxml_current_slot() == id) {
        // A worker cannot wait for itself: end it as from a callback.
        vxxml_close_for_callback(id);
        return 0;
    }
    vxxml_connection_t *c = &vxxml_connections[id];
    vxxml_lock(id);
    if (generation != 0 && vxxml_open_generation[id] != generation) {
        // That connection's slot has been released and opened again since:
        // the slot is someone else's now.
        vxxml_unlock(id);
        return 1;
    }
    if (vxxml_zombie[id]) {
        // An earlier close gave up on the worker: try once more to end it.
        int mine = vxxml_zombie[id] == 1;
        if (mine) vxxml_zombie[id] = 2;
        vx_thread_t t = vxxml_threads[id];
        vxxml_unlock(id);
        if (!mine) {
            vxxml_set_error(id, VXXML_E_THREAD_NOT_EXIT);
            return -1;
        }
        return join_and_release(id, t);
    }
    if (vxxml_state(id) == VXXML_STATE_FREE) {
        vxxml_unlock(id);
        vxxml_set_error(id, VXXML_E_THREAD_NOT_RUN); // never opened, or closed already
        return -1;
    }
    vxxml_set_state(id, VXXML_STATE_FREE);
    // Marked as joined by this close: a free slot whose worker may still run
    // is not handed out, and a close from inside its callback leaves the
    // release to this thread.
    vxxml_zombie[id] = 2;
    end_wait_locked(c);
    if (c->work_sem.h) vx_sem_post(&c->work_sem); // a pending wake-up does the same
    vx_thread_t t = vxxml_threads[id];
    vxxml_unlock(id);
    return join_and_release(id, t);
}

void vxxml_close_for_callback(int id) {
    if (id < 1 || id >= VXXML_ID_COUNT_MAX || vxxml_current_slot() != id) {
        // Not on this connection's worker: ending the caller's thread would
        // be wrong, so close as any other thread does.
        vxxml_close(id);
        return;
    }
    // Called from a callback of an exchange (`connected`) the slot's socket
    // is still open: this worker owns it, so it closes it before it ends.
    vxxml_disconnect(id);
    vxxml_connection_t *c = &vxxml_connections[id];
    vxxml_lock(id);
    if (vxxml_zombie[id]) {
        // A close on another thread is joining this worker: it releases the
        // slot and the handle once the thread has ended.
        vxxml_unlock(id);
        pthread_exit(nullptr);
    }
    vxxml_set_state(id, VXXML_STATE_FREE);
    end_wait_locked(c);
    vx_thread_t t = vxxml_threads[id];
    vxxml_threads[id] = nullptr;
    vxxml_unlock(id);
    vx_thread_close(t);
    vxxml_release_slot(id);
    pthread_exit(nullptr);
}

int vxxml_type_of(int id) {
    if (vxxml_check_id(id) != 0 || vxxml_lock_running(id) != 0) return -1;
    int many = vxxml_module_count[id] >= 0;
    vxxml_unlock(id);
    return many ? 1 : 0;
}

} // extern "C"

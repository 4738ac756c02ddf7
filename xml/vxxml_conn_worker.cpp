// Library threads: the thread entry, the worker's start-up handshake and the
// single-device worker loop.
#include <string.h>
#include <time.h>

#include "vxxml_conn.h"

namespace {

thread_local int tl_slot = -1;
thread_local int tl_token = 0;

// Runs when a library thread ends, by return or inside the socket wait:
// marks the slot's worker as gone so that a slot kept after a timed-out
// close can be handed out again.
struct WorkerEnd {
    ~WorkerEnd() {
        if (tl_slot < 0) return;
        int expected = tl_token;
        __atomic_compare_exchange_n(&vxxml_worker_token[tl_slot], &expected, 0, false,
                                    __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE);
        tl_slot = -1;
    }
};

// Takes the first queued job in the order values, setup, load-values,
// load-setup, send and marks it running: its flag's address, or null.
int *take_job(vxxml_connection_t *c) {
    int *order[] = {&c->done_values, &c->done_setup, &c->done_load_values, &c->done_load_setup,
                    &c->done_send};
    for (int *flag : order) {
        if (*flag == VXXML_JOB_QUEUED) {
            *flag = VXXML_JOB_RUNNING;
            return flag;
        }
    }
    return nullptr;
}

void run_get(int id, vxxml_connection_t *c, int kind, int extract) {
    char *buf = kind == VXXML_DOC_VALUES ? c->values_xml : c->setup_xml;
    int *len = kind == VXXML_DOC_VALUES ? &c->values_len : &c->setup_len;
    int out = kind == VXXML_DOC_VALUES ? VXXML_OUT_VALUES : VXXML_OUT_SETUP;
    *len = VXXML_TEXT_ROOM;
    if (vxxml_http_get(id, c->ip, c->host, c->port, buf, len, kind, -1) != 0) {
        vxxml_dispatch(id, -1, out, 1);
        vxxml_mark_done(id, out, extract);
    } else {
        vxxml_mark_done(id, out, extract);
        vxxml_dispatch(id, -1, out, 0);
    }
}

void run_load(int id, vxxml_connection_t *c, int kind) {
    char *buf = kind == VXXML_DOC_VALUES ? c->values_xml : c->setup_xml;
    int len = kind == VXXML_DOC_VALUES ? c->values_len : c->setup_len;
    vxxml_parse_prepare(id, kind);
    vxxml_lock_parse();
    int r = vxxml_parse(id, buf, len, kind);
    vxxml_unlock_parse();
    vxxml_lock(id);
    int *load = kind == VXXML_DOC_VALUES ? &c->done_load_values : &c->done_load_setup;
    int *doc = kind == VXXML_DOC_VALUES ? &c->done_values : &c->done_setup;
    if (*load == VXXML_JOB_RUNNING) *load = VXXML_JOB_DONE;
    if (*doc != VXXML_JOB_QUEUED) *doc = VXXML_JOB_DONE; // a queued GET still runs
    vxxml_unlock(id);
    vxxml_dispatch(id, -1, kind == VXXML_DOC_VALUES ? VXXML_OUT_VALUES : VXXML_OUT_SETUP, r != 0);
    vxxml_lock(id);
    if (c->waiter == 1) vx_sem_post(&c->waiter_sem);
    vxxml_unlock(id);
}

void run_job(int id, vxxml_connection_t *c, int *flag, int extract) {
    if (flag == &c->done_values) {
        run_get(id, c, VXXML_DOC_VALUES, 0);
    } else if (flag == &c->done_setup) {
        run_get(id, c, VXXML_DOC_SETUP, extract);
    } else if (flag == &c->done_load_values) {
        run_load(id, c, VXXML_DOC_VALUES);
    } else if (flag == &c->done_load_setup) {
        run_load(id, c, VXXML_DOC_SETUP);
    } else {
        int r = vxxml_http_post(id, -1, c->ip, c->host, c->port, c->request, c->setup_xml,
                                &c->setup_len);
        vxxml_mark_done(id, VXXML_OUT_SENT, 0);
        if (r == 0) vxxml_dispatch(id, -1, VXXML_OUT_SENT, 0);
    }
}

void worker_single() {
    int id = vxxml_worker_begin();
    if (id < 0) return;
    vxxml_connection_t *c = &vxxml_connections[id];
    if (c->settings.test_connect) {
        // Only the attempt matters: it reports connected or connect_failed.
        if (vxxml_connect(id, -1, c->ip, c->host, c->port) == 0) vxxml_disconnect(id);
    }
    if (vxxml_worker_set_running(id) != 0) return;
    while (vxxml_worker_wait(id) == 0) {
        // Every queued job runs before the next wait, so no request is lost
        // to a wake-up that was already pending when it was made.
        while (vxxml_state(id) == VXXML_STATE_RUNNING) {
            vxxml_lock(id);
            int *flag = take_job(c);
            int extract = c->snmp_request;
            vxxml_unlock(id);
            if (!flag) break;
            vxxml_reset_error(id);
            run_job(id, c, flag, extract);
        }
    }
}

void timer_loop() {
    vx_sem_post(&vxxml_lib.timer_started);
    while (!__atomic_load_n(&vxxml_lib.stop, __ATOMIC_ACQUIRE)) {
        int now = (int)time(nullptr);
        for (int s = 0; s < VXXML_ID_COUNT_MAX; s++) {
            if (vxxml_state(s) == VXXML_STATE_FREE) continue;
            vxxml_lock(s);
            vxxml_connection_t *c = &vxxml_connections[s];
            if (c->waiter == 1 && c->deadline < now) {
                c->deadline = 0;
                vx_sem_post(&c->waiter_sem);
            }
            vxxml_unlock(s);
        }
        // One second, in steps, so that a stop does not wait a whole second.
        for (int i = 0; i < 10 && !__atomic_load_n(&vxxml_lib.stop, __ATOMIC_ACQUIRE); i++) {
            struct timespec step = {0, 100 * 1000 * 1000};
            nanosleep(&step, nullptr);
        }
    }
}

} // namespace

int vxxml_current_slot(void) {
    return tl_slot;
}

void *vxxml_thread_main(void *) {
    WorkerEnd end;
    switch (vxxml_lib.thread_mode) {
    case VXXML_MODE_TIMER:
        timer_loop();
        break;
    case VXXML_MODE_SINGLE:
        worker_single();
        break;
    default:
        vxxml_worker_many();
        break;
    }
    return nullptr;
}

extern "C" {

int vxxml_worker_begin(void) {
    // The opener holds the creation semaphore: next slot and the other
    // slots' states are stable here.
    int s = vxxml_lib.next_slot;
    tl_slot = s;
    tl_token = __atomic_load_n(&vxxml_worker_token[s], __ATOMIC_ACQUIRE);
    int next = -1;
    if (s + 1 < VXXML_ID_COUNT_MAX && vxxml_slot_available(s + 1)) next = s + 1;
    for (int i = 1; next < 0 && i < VXXML_ID_COUNT_MAX; i++)
        if (i != s && vxxml_slot_available(i)) next = i;
    if (next < 0) {
        vxxml_set_error(0, VXXML_E_ID_RANGE);
        vx_sem_post(&vxxml_lib.create_sem);
        return -1;
    }
    vxxml_lib.next_slot = next;
    vxxml_lock(s);
    int r = vx_sem_init(&vxxml_connections[s].work_sem);
    vxxml_unlock(s);
    if (r != 0) vxxml_set_error(0, VXXML_E_SEM_INIT);
    vx_sem_post(&vxxml_lib.create_sem);
    if (r != 0) return -1;
    return s;
}

int vxxml_worker_set_running(int id) {
    vxxml_connection_t *c = &vxxml_connections[id];
    vxxml_lock(id);
    // A close that came first has made the slot free: it stays closed.
    int ok = vxxml_state(id) == VXXML_STATE_OPENING;
    if (ok) {
        vxxml_set_state(id, VXXML_STATE_RUNNING);
        if (c->waiter == 1) vx_sem_post(&c->waiter_sem);
    }
    vxxml_unlock(id);
    return ok ? 0 : -1;
}

int vxxml_worker_wait(int id) {
    vxxml_connection_t *c = &vxxml_connections[id];
    if (vx_sem_wait(&c->work_sem) != 0) {
        vxxml_set_error(id, VXXML_E_SEM_WAIT);
        return -1;
    }
    return vxxml_state(id) == VXXML_STATE_FREE ? -1 : 0;
}

} // extern "C"

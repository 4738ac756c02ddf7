// Telling and waiting for the end of a job.
#include <limits.h>
#include <time.h>

#include "vxxml_internal.h"

namespace {

// The flag a finish type tests; types 0 and 1 test for a running slot.
int finished_locked(int id, unsigned type) {
    const vxxml_connection_t *c = &vxxml_connections[id];
    switch (type) {
    case 0:
    case 1:
        return vxxml_state(id) == VXXML_STATE_RUNNING;
    case 2:
    case 3:
        return c->done_values == VXXML_JOB_DONE;
    case 4:
    case 5:
        return c->done_setup == VXXML_JOB_DONE;
    case 6:
        return c->done_snmp == VXXML_JOB_DONE;
    case 7:
    case 8:
        return c->done_send == VXXML_JOB_DONE;
    case 9:
        return c->done_load_values == VXXML_JOB_DONE;
    default:
        return c->done_load_setup == VXXML_JOB_DONE;
    }
}

} // namespace

extern "C" {

int vxxml_finish(int id, unsigned type) {
    if (vxxml_check_id(id) != 0) return -1;
    if (type > 10) {
        vxxml_set_error(0, VXXML_E_ACTION_NOT_VALID);
        return -1;
    }
    vxxml_lock(id);
    int done = finished_locked(id, type);
    vxxml_unlock(id);
    if (done) return 0;
    vxxml_set_error(0, VXXML_E_ACTION_NOT_FINISHED);
    return -1;
}

int vxxml_wait_finish(int id, unsigned type, int seconds) {
    if (vxxml_check_id(id) != 0) return -1;
    if (type >= 11) {
        vxxml_set_error(0, VXXML_E_ACTION_NOT_VALID);
        return -1;
    }
    vxxml_connection_t *c = &vxxml_connections[id];
    vxxml_lock(id);
    int st = vxxml_state(id);
    if (id == 0 || st == VXXML_STATE_FREE || (type >= 2 && st != VXXML_STATE_RUNNING)) {
        vxxml_unlock(id);
        vxxml_set_error(id, VXXML_E_THREAD_NOT_RUN);
        return -1;
    }
    // One wait per connection: a second one would take over the first's
    // semaphore and leave it waiting for ever.
    if (c->waiter == 1 || vx_sem_init(&c->waiter_sem) != 0) {
        vxxml_unlock(id);
        vxxml_set_error(0, VXXML_E_SEM_INIT);
        return -1;
    }
    c->waiter = 1;
    // Any limit the caller gives: the sum is kept within an int.
    long long deadline = (long long)time(nullptr) + seconds;
    c->deadline = deadline > INT_MAX ? INT_MAX : (int)deadline;
    vxxml_unlock(id);

    int r = vxxml_finish(id, type);
    int first = r; // finished before the wait began: the deadline does not matter
    if (r != 0) {
        int d;
        do {
            if (vx_sem_wait(&c->waiter_sem) != 0) {
                vxxml_set_error(id, VXXML_E_SEM_WAIT);
                break;
            }
            r = vxxml_finish(id, type);
            vxxml_lock(id);
            d = c->deadline;
            vxxml_unlock(id);
        } while (r != 0 && d != 0);
    }
    vxxml_lock(id);
    c->waiter = 0;
    int d = c->deadline;
    vx_sem_destroy(&c->waiter_sem);
    vxxml_unlock(id);
    if (first == 0 || (r == 0 && d != 0)) return 0;
    // The deadline decides: a job that ended in the second the wait ran out
    // still reports the time-out. A failed wait is reported as one too.
    vxxml_set_error(0, VXXML_E_TIMEOUT);
    return -1;
}

} // extern "C"

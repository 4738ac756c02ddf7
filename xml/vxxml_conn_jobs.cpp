// Completion of jobs: waking the worker, marking a job done, extracting the
// SNMP manager and delivering an outcome to the callbacks.
#include <string.h>
#include <time.h>

#include "vxxml_internal.h"

namespace {

// Finishes a flag the worker took; a request that queued the job again
// while it ran keeps it queued for the worker's next round.
void finish_flag(int *flag) {
    if (*flag != VXXML_JOB_QUEUED) *flag = VXXML_JOB_DONE;
}

int leading_number(const char *s, size_t room) {
    int v = 0;
    for (size_t i = 0; i < room && s[i] >= '0' && s[i] <= '9'; i++) {
        if (v > 99999999) break; // a port text has at most 6 characters
        v = v * 10 + (s[i] - '0');
    }
    return v;
}

} // namespace

extern "C" {

void vxxml_post_work(int id) {
    if (id < 1 || id >= VXXML_ID_COUNT_MAX) return;
    vxxml_connection_t *c = &vxxml_connections[id];
    vxxml_lock(id);
    // Under the lock: a close deletes work_sem under the same lock.
    if (vxxml_state(id) != VXXML_STATE_FREE && c->work_sem.h) vx_sem_post(&c->work_sem);
    vxxml_unlock(id);
}

void vxxml_mark_done(int id, int kind, int extract) {
    vxxml_connection_t *c = &vxxml_connections[id];
    vxxml_lock(id);
    if (kind == VXXML_OUT_VALUES) {
        finish_flag(&c->done_values);
    } else if (kind == VXXML_OUT_SETUP) {
        finish_flag(&c->done_setup);
    } else {
        finish_flag(&c->done_send);
        finish_flag(&c->done_setup); // the reply of a POST is the new setup
    }
    vxxml_unlock(id);
    if (extract) vxxml_extract_snmp_manager(id);
    vxxml_lock(id);
    if (c->waiter == 1) vx_sem_post(&c->waiter_sem);
    vxxml_unlock(id);
}

void vxxml_extract_snmp_manager(int id) {
    vxxml_connection_t *c = &vxxml_connections[id];
    vxxml_setup_t *setup = nullptr;
    vxxml_setup_count_t *counts = nullptr;
    char ip[16] = {0};
    int port = 0;
    int found = vxxml_get_setup_cache(id, &setup, &counts) == 0 && setup && counts &&
                counts->SnmpTraps >= 1;
    if (found) {
        memcpy(ip, setup->Root_SnmpTraps_Entry_IPaddr[0],
               strnlen(setup->Root_SnmpTraps_Entry_IPaddr[0], 15));
        port = leading_number(setup->Root_SnmpTraps_Entry_Port[0],
                              sizeof setup->Root_SnmpTraps_Entry_Port[0]);
    }
    vxxml_lock(id);
    memcpy(c->snmp_ip, ip, sizeof c->snmp_ip);
    if (found) c->snmp_port = port;
    c->done_snmp = VXXML_JOB_DONE;
    vxxml_unlock(id);
}

void vxxml_dispatch(int id, int index, int kind, int failed) {
    int32_t now = (int32_t)time(nullptr);
    vxxml_connection_t *c = &vxxml_connections[id];
    if (kind == VXXML_OUT_VALUES) {
        if (vxxml_values_cache[id]) vxxml_values_cache[id]->time_last_read = now;
    } else if (vxxml_setup_cache[id]) {
        vxxml_setup_cache[id]->time_last_read = now;
    }
    if (index >= 0 && index < VXXML_MODULES_MAX && vxxml_modules[id][index]) {
        vxxml_module_t *m = vxxml_modules[id][index];
        if (kind == VXXML_OUT_VALUES)
            m->values.time_last_read = now;
        else
            m->setup.time_last_read = now;
    }
    vxxml_lock(id);
    vxxml_callback_t cb = c->settings.callbacks;
    void *ctx = c->ctx;
    vxxml_unlock(id);
    if (kind == VXXML_OUT_VALUES) {
        if (!cb.values_read) return;
        if (failed || !vxxml_values_cache[id] || !vxxml_values_count_cache[id]) {
            cb.values_read(id, ctx, index, nullptr, nullptr);
            return;
        }
        // Copies on the worker's stack: the caller may keep neither.
        vxxml_values_t values = *vxxml_values_cache[id];
        vxxml_values_count_t counts = *vxxml_values_count_cache[id];
        cb.values_read(id, ctx, index, &values, &counts);
        return;
    }
    vxxml_setup_callback_t fn = kind == VXXML_OUT_SETUP ? cb.setup_read : cb.setup_sent;
    if (!fn) return;
    if (failed || !vxxml_setup_cache[id] || !vxxml_setup_count_cache[id]) {
        fn(id, ctx, index, nullptr, nullptr);
        return;
    }
    vxxml_setup_t setup = *vxxml_setup_cache[id];
    vxxml_setup_count_t counts = *vxxml_setup_count_cache[id];
    fn(id, ctx, index, &setup, &counts);
}

} // extern "C"

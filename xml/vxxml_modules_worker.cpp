// The worker of a multi-module connection: each job is one pass over the
// active modules in order, every module's outcome delivered with its
// index, then one all-done call.
#include <string.h>

#include "vxxml_internal.h"

namespace {

enum Pass { kNone, kValues, kSetup, kSend };

// Takes the pass to run, in the order values, setup, send; the flag is
// marked running. Load jobs never run on a multi-module connection.
Pass take_pass(int id) {
    vxxml_connection_t *c = &vxxml_connections[id];
    struct {
        int *flag;
        Pass pass;
    } order[] = {{&c->done_values, kValues}, {&c->done_setup, kSetup}, {&c->done_send, kSend}};
    Pass p = kNone;
    vxxml_lock(id);
    for (auto &o : order) {
        if (*o.flag == VXXML_JOB_QUEUED) {
            *o.flag = VXXML_JOB_RUNNING;
            p = o.pass;
            break;
        }
    }
    vxxml_unlock(id);
    return p;
}

// The module to serve at index i in this pass, or null when it is switched
// off (or gone).
vxxml_module_t *active_module(int id, int i) {
    vxxml_lock(id);
    vxxml_module_t *m = i < vxxml_module_count[id] ? vxxml_modules[id][i] : nullptr;
    if (m && !m->active) m = nullptr;
    vxxml_unlock(id);
    return m;
}

void serve_get(int id, int i, vxxml_module_t *m, int kind) {
    int out = kind == VXXML_DOC_VALUES ? VXXML_OUT_VALUES : VXXML_OUT_SETUP;
    char *text = kind == VXXML_DOC_VALUES ? m->values_xml : m->setup_xml;
    int *len = kind == VXXML_DOC_VALUES ? &m->values_len : &m->setup_len;
    char ip[16] = {0};
    *len = VXXML_TEXT_ROOM;
    // The module's address text is also the host that is resolved.
    if (vxxml_http_get(id, ip, m->ip, m->port, text, len, kind, i) != 0) {
        vxxml_copy_error(id, &m->error, &vxxml_errors[id]);
        vxxml_dispatch(id, i, out, 1);
        return;
    }
    vxxml_dispatch(id, i, out, 0);
    // The module keeps its own copy of what this exchange parsed.
    if (kind == VXXML_DOC_VALUES) {
        if (vxxml_values_cache[id] && vxxml_values_count_cache[id]) {
            m->values = *vxxml_values_cache[id];
            m->values_counts = *vxxml_values_count_cache[id];
        }
    } else if (vxxml_setup_cache[id] && vxxml_setup_count_cache[id]) {
        m->setup = *vxxml_setup_cache[id];
        m->setup_counts = *vxxml_setup_count_cache[id];
    }
}

void serve_send(int id, int i, vxxml_module_t *m) {
    char ip[16] = {0};
    // A failed POST delivers its failure itself and keeps it in m->error.
    if (vxxml_http_post(id, i, ip, m->ip, m->port, m->request, m->setup_xml, &m->setup_len) == 0)
        vxxml_dispatch(id, i, VXXML_OUT_SENT, 0);
}

void run_pass(int id, Pass pass) {
    vxxml_lock(id);
    int count = vxxml_module_count[id]; // modules added now join the next pass
    vxxml_unlock(id);
    for (int i = 0; i < count && vxxml_state(id) == VXXML_STATE_RUNNING; i++) {
        vxxml_module_t *m = active_module(id, i);
        if (!m) continue;
        vxxml_reset_error(id);
        vxxml_copy_error(id, &m->error, &vxxml_errors[id]);
        if (pass == kSend)
            serve_send(id, i, m);
        else
            serve_get(id, i, m, pass == kValues ? VXXML_DOC_VALUES : VXXML_DOC_SETUP);
    }
    vxxml_reset_error(id);

    vxxml_lock(id);
    vxxml_callback_t cb = vxxml_connections[id].settings.callbacks;
    void *ctx = vxxml_connections[id].ctx;
    vxxml_unlock(id);
    if (pass == kValues && cb.all_values_done) cb.all_values_done(id, ctx);
    if (pass == kSetup && cb.all_setup_done) cb.all_setup_done(id, ctx);

    vxxml_mark_done(id,
                    pass == kValues  ? VXXML_OUT_VALUES
                    : pass == kSetup ? VXXML_OUT_SETUP
                                     : VXXML_OUT_SENT,
                    0);
}

} // namespace

extern "C" {

void vxxml_worker_many(void) {
    int id = vxxml_worker_begin();
    if (id < 0) return;
    if (vxxml_worker_set_running(id) != 0) return;
    // The module records are freed by the close once this thread has ended.
    while (vxxml_worker_wait(id) == 0) {
        // Every queued pass runs before the next wait.
        while (vxxml_state(id) == VXXML_STATE_RUNNING) {
            Pass pass = take_pass(id);
            if (pass == kNone) break;
            run_pass(id, pass);
        }
    }
}

} // extern "C"

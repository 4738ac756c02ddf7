// The exported functions of the UDP library.
#include "vxudps_internal.h"

#include <stdio.h>
#include <string.h>

namespace {

// Under the lock: 1 when a worker runs that will serve requests.
int accepting() {
    return vxudps_g.initialised && !vxudps_g.stop;
}

// Under the lock: wakes the worker for a newly accepted request of one kind.
// A pending request of the other kind already holds the one wake-up, and the
// pass that it starts serves both: nothing more to post then.
int wake_worker(int other_pending) {
    if (other_pending) return 0;
    if (vx_sem_post(&vxudps_g.wake) != 0) {
        vxudps_set_error(VXUDPS_MSG_SEM_POST);
        return -1;
    }
    return 0;
}

// Under the lock: the idle and finished tests shared by search and setup.
int refuse_request(int finished, const char *busy_message) {
    if (!accepting() || !vxudps_g.worker_idle) {
        vxudps_set_refusal(VXUDPS_MSG_ACTION_NOT_SUCCESS);
        return -1;
    }
    if (!finished) {
        vxudps_set_refusal(busy_message);
        return -1;
    }
    return 0;
}

// The record at the read cursor, handed out by its address (into *address)
// or copied whole (into *copy), and the cursor moved on; -1 after the last.
int next_record(vxudps_record_t **address, vxudps_record_t *copy) {
    if (!address && !copy) {
        vxudps_set_refusal(VXUDPS_MSG_NULL_POINTER);
        return -1;
    }
    int res = -1;
    vxudps_lock();
    if (vxudps_g.cursor >= 0 && vxudps_g.cursor < vxudps_g.count) {
        vxudps_record_t *r = &vxudps_g.table[vxudps_g.cursor++];
        if (address)
            *address = r;
        else
            *copy = *r;
        res = 0;
    }
    vxudps_unlock();
    return res;
}

} // namespace

extern "C" {

int vxudps_init(void) {
    vxudps_lock();
    memset(&vxudps_g.cb, 0, sizeof vxudps_g.cb);
    if (vxudps_g.initialised) {
        vxudps_unlock();
        vxudps_set_refusal(VXUDPS_MSG_INIT_ALREADY_RUN);
        return -1;
    }
    if (vx_sem_init(&vxudps_g.wake) != 0) {
        vxudps_unlock();
        vxudps_set_error(VXUDPS_MSG_SEM_INIT);
        return -1;
    }
    // Reset before the worker exists, so it never sees a stop meant for its
    // predecessor.
    vxudps_g.stop = 0;
    vxudps_g.search_requested = 0;
    vxudps_g.setup_requested = 0;
    vxudps_g.search_finished = 1;
    vxudps_g.setup_finished = 1;
    vxudps_g.worker_idle = 1;
    vxudps_load_search_key(&vxudps_g.search_key);
    vxudps_g.worker = vx_thread_start(vxudps_worker);
    if (vx_thread_check(vxudps_g.worker) != 0) {
        vx_sem_destroy(&vxudps_g.wake);
        vxudps_unlock();
        vxudps_set_refusal(VXUDPS_MSG_THREAD_CREATE);
        return -1;
    }
    vxudps_g.initialised = 1;
    vxudps_unlock();
    return 0;
}

int vxudps_uninit(void) {
    vxudps_lock();
    vxudps_g.cursor = 0;
    vxudps_g.search_requested = 0;
    vxudps_g.setup_requested = 0;
    vxudps_g.search_finished = 1;
    vxudps_g.setup_finished = 1;
    vxudps_g.worker_idle = 1;
    vxudps_g.search_ctx = nullptr;
    vxudps_g.setup_ctx = nullptr;
    if (accepting()) {
        vxudps_g.stop = 1;
        // A failed post means a wake-up is pending already; it finds stop set.
        vx_sem_post(&vxudps_g.wake);
    }
    vxudps_unlock();
    return 0;
}

int vxudps_search(int names, void *ctx) {
    vxudps_lock();
    if (refuse_request(vxudps_g.search_finished, VXUDPS_MSG_SEARCH_ALREADY_RUN) != 0 ||
        wake_worker(vxudps_g.setup_requested) != 0) {
        vxudps_unlock();
        return -1;
    }
    // The worker waits for the lock before it looks at the request.
    vxudps_g.search_names = names;
    vxudps_g.cursor = 0;
    vxudps_g.count = 0;
    vxudps_g.valid_count = 0;
    vxudps_g.search_finished = 0;
    vxudps_g.search_requested = 1;
    vxudps_g.search_ctx = ctx;
    vxudps_unlock();
    return 0;
}

int vxudps_setup(const vxudps_record_t *record, int names, void *ctx) {
    if (!record) {
        vxudps_set_refusal(VXUDPS_MSG_NULL_POINTER);
        return -1;
    }
    vxudps_lock();
    if (refuse_request(vxudps_g.setup_finished, VXUDPS_MSG_SETUP_ALREADY_RUN) != 0 ||
        wake_worker(vxudps_g.search_requested) != 0) {
        vxudps_unlock();
        return -1;
    }
    vxudps_g.setup_names = names;
    vxudps_g.setup_requested = 1;
    vxudps_g.setup_ctx = ctx;
    vxudps_g.setup_input = *record;
    vxudps_g.setup_finished = 0;
    vxudps_unlock();
    return 0;
}

int vxudps_record(vxudps_record_t **record) {
    return next_record(record, nullptr);
}

int vxudps_record_copy(vxudps_record_t *record) {
    return next_record(nullptr, record);
}

void vxudps_rewind(void) {
    vxudps_lock();
    vxudps_g.cursor = 0;
    vxudps_unlock();
}

int vxudps_search_finish(void) {
    vxudps_lock();
    int res = vxudps_g.search_finished ? 0 : -1;
    vxudps_unlock();
    return res;
}

int vxudps_setup_finish(void) {
    vxudps_lock();
    int res = vxudps_g.setup_finished ? 0 : -1;
    vxudps_unlock();
    return res;
}

int vxudps_count(void) {
    vxudps_lock();
    int res = vxudps_g.count;
    vxudps_unlock();
    return res;
}

int vxudps_error(vx_error_t *error) {
    if (!error) {
        vxudps_set_refusal(VXUDPS_MSG_NULL_POINTER);
        return -1;
    }
    vxudps_lock();
    *error = vxudps_g.error;
    vxudps_unlock();
    return 0;
}

void vxudps_error_print(void) {
    vx_error_t e;
    vxudps_lock();
    e = vxudps_g.error;
    vxudps_unlock();
    e.sdk_desc[sizeof e.sdk_desc - 1] = '\0';
    e.sys_desc[sizeof e.sys_desc - 1] = '\0';
    printf("%s (%i): %s\n", e.sdk_desc, (int)e.sys_code, e.sys_desc);
    fflush(stdout);
}

int vxudps_callback(const vxudps_callback_t *callbacks) {
    vxudps_lock();
    if (callbacks)
        vxudps_g.cb = *callbacks;
    else
        memset(&vxudps_g.cb, 0, sizeof vxudps_g.cb);
    vxudps_unlock();
    return 0;
}

int vxudps_clr_callback_struct(vxudps_callback_t *callbacks) {
    if (!callbacks) {
        vxudps_set_refusal(VXUDPS_MSG_NULL_POINTER);
        return -1;
    }
    memset(callbacks, 0, sizeof *callbacks);
    return 0;
}

int vxudps_clr_ptr(void *ctx) {
    vxudps_lock();
    if (ctx == vxudps_g.search_ctx) vxudps_g.search_ctx = nullptr;
    if (ctx == vxudps_g.setup_ctx) vxudps_g.setup_ctx = nullptr;
    vxudps_unlock();
    return 0;
}

void vxudps_set_tea_keys(uint32_t k0, uint32_t k1, uint32_t k2, uint32_t k3) {
    vxudps_lock();
    vxudps_g.search_key.k[0] = k0;
    vxudps_g.search_key.k[1] = k1;
    vxudps_g.search_key.k[2] = k2;
    vxudps_g.search_key.k[3] = k3;
    vxudps_unlock();
}

void vxudps_set_setup_tea_keys(uint32_t k0, uint32_t k1, uint32_t k2, uint32_t k3) {
    vxudps_lock();
    vxudps_g.setup_key.k[0] = k0;
    vxudps_g.setup_key.k[1] = k1;
    vxudps_g.setup_key.k[2] = k2;
    vxudps_g.setup_key.k[3] = k3;
    vxudps_g.setup_key.delta = VXUDPS_TEA_DELTA;
    vxudps_unlock();
}

} // extern "C"

// The library's one state, its lock and the last-error record.
#include "vxudps_internal.h"

#include <errno.h>
#include <pthread.h>
#include <stdio.h>
#include <string.h>

extern "C" {

vxudps_state_t vxudps_g;

static vx_thread_mutex_t lib_lock;
static pthread_once_t lib_lock_once = PTHREAD_ONCE_INIT;

// Starting values of the flags that are not 0 (the state is zero-initialised).
static void lib_lock_create(void) {
    vx_thread_mutex_init(&lib_lock);
    vxudps_g.search_finished = 1;
    vxudps_g.setup_finished = 1;
    vxudps_g.worker_idle = 1;
}

void vxudps_lock(void) {
    pthread_once(&lib_lock_once, lib_lock_create);
    vx_thread_mutex_lock(&lib_lock);
}

void vxudps_unlock(void) {
    vx_thread_mutex_unlock(&lib_lock);
}

static void put_message(char *field, const char *text) {
    snprintf(field, sizeof vxudps_g.error.sdk_desc, "%s", text ? text : "");
}

void vxudps_set_error_code(const char *message, int code) {
    char text[sizeof vxudps_g.error.sys_desc];
    // The GNU strerror_r may return a static text instead of filling ours.
    const char *s = strerror_r(code, text, sizeof text);
    vxudps_lock();
    vxudps_g.error.sys_code = code;
    snprintf(vxudps_g.error.sys_desc, sizeof vxudps_g.error.sys_desc, "%s", s ? s : "");
    put_message(vxudps_g.error.sdk_desc, message);
    vxudps_unlock();
}

void vxudps_set_error(const char *message) {
    vxudps_set_error_code(message, errno);
}

void vxudps_set_refusal(const char *message) {
    vxudps_lock();
    vxudps_g.error.sys_code = 0;
    vxudps_g.error.sys_desc[0] = '\0';
    put_message(vxudps_g.error.sdk_desc, message);
    vxudps_unlock();
}

} // extern "C"

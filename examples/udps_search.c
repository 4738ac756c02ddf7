/* A bare device search with the UDP library (vxudps_*), in C.

   Starts the library, asks for one search and waits for its end on a
   semaphore that the library's callbacks post from its worker thread, then
   prints every device that answered. Both deliverables hold the library;
   this host links the UDP setup server's, which needs neither the wizard's
   windows nor its XML library.

     udps_search

   The search broadcasts to 255.255.255.255 port 9999: run it only on a
   network meant for device searches. */
#include <stdio.h>

#include "vxudps.h"

/* Set by the callbacks, read by main after the semaphore: the semaphore's
   post and wait order the two threads. */
static vx_sem_t search_ended;
static int search_failed;

/* The callbacks run on the library's worker thread while it holds the
   library's lock: they only hand the outcome over to the main thread. */
static void on_search_done(void *ctx) {
    (void)ctx;
    vx_sem_post(&search_ended);
}

static void on_search_failed(void *ctx, const vx_error_t *error) {
    (void)ctx;
    (void)error; /* the same record vxudps_error copies */
    search_failed = 1;
    vx_sem_post(&search_ended);
}

int main(void) {
    if (vx_sem_init(&search_ended) != 0) return 1;
    if (vxudps_init() != 0) {
        vxudps_error_print();
        return 1;
    }
    vxudps_callback_t callbacks;
    vxudps_clr_callback_struct(&callbacks);
    callbacks.search_done = on_search_done;
    callbacks.search_failed = on_search_failed;
    vxudps_callback(&callbacks);

    /* 1: read each device's name over HTTP after the answers are in. */
    if (vxudps_search(1, NULL) != 0) {
        vxudps_error_print(); /* "Search already run", "Action not success", ... */
        return 1;
    }
    /* Every accepted search ends with exactly one of the two callbacks. */
    vx_sem_wait(&search_ended);
    if (search_failed) {
        vx_error_t e;
        vxudps_error(&e);
        fprintf(stderr, "udps_search: the search failed: %s (%d: %s)\n", e.sdk_desc,
                (int)e.sys_code, e.sys_desc);
        return 1;
    }

    printf("%d device(s) found\n", vxudps_count());
    vxudps_record_t *r;
    vxudps_rewind();
    while (vxudps_record(&r) == 0) /* valid until the next search starts */
        printf("%s  %-15s %5u  %-24s  %s\n", r->mac, r->ip, (unsigned)r->port, r->model, r->name);

    vxudps_uninit();
    vx_sem_destroy(&search_ended);
    return 0;
}

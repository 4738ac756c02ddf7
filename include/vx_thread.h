/* Re-entrant locks and the one-slot semaphore, as a host may use them.
   Every operation returns 0 for success and -1 for failure, except
   vx_sem_destroy, which returns non-zero when the semaphore was released.
   A null lock or semaphore is refused (-1; vx_sem_destroy 0). */
#ifndef VX_THREAD_H
#define VX_THREAD_H

#include <pthread.h>
#include <semaphore.h>

#include "vx_export.h"

VX_EXTERN_C_BEGIN

/* Re-entrant mutual-exclusion lock; embedded by value, never copied. */
typedef struct vx_thread_mutex {
    pthread_mutex_t m;
} vx_thread_mutex_t;

/* Semaphore with count 0..1: a post while the count is 1 fails. */
typedef struct vx_sem {
    void *h; /* null when there is no semaphore */
} vx_sem_t;

VX_EXPORT int vx_thread_mutex_init(vx_thread_mutex_t *m);
VX_EXPORT int vx_thread_mutex_lock(vx_thread_mutex_t *m);
VX_EXPORT int vx_thread_mutex_unlock(vx_thread_mutex_t *m);
VX_EXPORT void vx_thread_mutex_destroy(vx_thread_mutex_t *m);

VX_EXPORT int vx_sem_init(vx_sem_t *s);
VX_EXPORT int vx_sem_post(vx_sem_t *s);
VX_EXPORT int vx_sem_wait(vx_sem_t *s);
VX_EXPORT int vx_sem_destroy(vx_sem_t *s);

VX_EXTERN_C_END

#endif

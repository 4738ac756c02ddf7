/* Re-entrant locks and the one-slot semaphore of the device libraries, as a
   host may use them too (both deliverables export them).

   Every operation returns 0 for success and -1 for failure, except
   vx_sem_destroy, which returns non-zero when it released the semaphore
   and 0 when not. A null lock or semaphore is refused (-1; vx_sem_destroy
   0). These operations keep no error record and write no message. Any
   thread may call them. */
#ifndef VX_THREAD_H
#define VX_THREAD_H

#include <pthread.h>
#include <semaphore.h>

#include "vx_export.h"

VX_EXTERN_C_BEGIN

/* A mutual-exclusion lock of this process. Re-entrant: a thread that holds
   it may take it again, and must then release it as often as it took it.
   The owner embeds it by value, initialises it once before first use and
   never copies it. */
typedef struct vx_thread_mutex {
    pthread_mutex_t m;
} vx_thread_mutex_t;

/* A semaphore with a count of 0 or 1: it holds at most one pending wake-up,
   so a post while the count is 1 fails and wake-ups are never counted
   twice. */
typedef struct vx_sem {
    void *h; /* null when there is no semaphore */
} vx_sem_t;

/* Initialises the lock (not held). 0. */
VX_EXPORT int vx_thread_mutex_init(vx_thread_mutex_t *m);
/* Takes the lock, waiting without a time limit; a thread that holds it
   already takes it once more at once. 0. */
VX_EXPORT int vx_thread_mutex_lock(vx_thread_mutex_t *m);
/* Releases one level of the calling thread's hold. 0. */
VX_EXPORT int vx_thread_mutex_unlock(vx_thread_mutex_t *m);
/* Releases the lock's resources; it must not be held. */
VX_EXPORT void vx_thread_mutex_destroy(vx_thread_mutex_t *m);

/* Creates the semaphore with count 0 and stores it in *s. 0; -1 when none
   could be made (s->h is then null). */
VX_EXPORT int vx_sem_init(vx_sem_t *s);
/* Raises the count to 1 and wakes one waiter. 0; -1 when the count is 1
   already (the pending wake-up stays, nothing is counted) or there is no
   semaphore. */
VX_EXPORT int vx_sem_post(vx_sem_t *s);
/* Waits without a time limit until the count is 1, then takes it (count
   0). 0; -1 when there is no semaphore. */
VX_EXPORT int vx_sem_wait(vx_sem_t *s);
/* Releases the semaphore (s->h becomes null); no thread may wait on it.
   Non-zero when it was released, 0 when there was none: the opposite
   sense of every other operation here. */
VX_EXPORT int vx_sem_destroy(vx_sem_t *s);

VX_EXTERN_C_END

#endif

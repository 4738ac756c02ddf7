/* Worker threads of the device libraries (internal to each library):
   started, checked, joined with a bounded wait and released.
   0 for success and -1 for failure. */
#ifndef VX_THREAD_RUN_H
#define VX_THREAD_RUN_H

#include "vx_thread.h"

VX_EXTERN_C_BEGIN

/* Thread handle; null means no thread. */
typedef struct vx_thread_impl *vx_thread_t;

typedef void *(*vx_thread_func_t)(void *arg);

vx_thread_t vx_thread_start(vx_thread_func_t func);
int vx_thread_check(vx_thread_t t);
int vx_thread_join(vx_thread_t t); /* waits at most 3000 ms */
int vx_thread_close(vx_thread_t t);

VX_EXTERN_C_END

#endif

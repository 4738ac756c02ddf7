// Threads, re-entrant locks and the one-slot semaphore over pthreads.
#include "vx_thread_run.h"

#include <errno.h>
#include <stdlib.h>
#include <time.h>

namespace {

// The semaphore's count is 0 or 1; a second post fails rather than counting.
struct Sem {
    pthread_mutex_t m;
    pthread_cond_t c;
    int count;
};

struct ThreadStart {
    vx_thread_func_t func;
    struct vx_thread_impl *self;
};

} // namespace

// A thread handle: join with a time limit needs to know when the thread ended.
struct vx_thread_impl {
    pthread_t tid;
    pthread_mutex_t m;
    pthread_cond_t c;
    int ended;
    int detached; // handle released while the thread runs: it frees itself
};

static void thread_free(vx_thread_impl *t) {
    pthread_mutex_destroy(&t->m);
    pthread_cond_destroy(&t->c);
    free(t);
}

// Runs when the thread ends, by return or by pthread_exit.
static void thread_ended(void *arg) {
    vx_thread_impl *t = static_cast<vx_thread_impl *>(arg);
    pthread_mutex_lock(&t->m);
    t->ended = 1;
    int self_free = t->detached;
    pthread_cond_broadcast(&t->c);
    pthread_mutex_unlock(&t->m);
    if (self_free) thread_free(t);
}

static void *thread_main(void *arg) {
    ThreadStart start = *static_cast<ThreadStart *>(arg);
    free(arg);
    void *res = nullptr;
    pthread_cleanup_push(thread_ended, start.self);
    res = start.func(nullptr);
    pthread_cleanup_pop(1);
    return res;
}

extern "C" {

// The exported lock and semaphore functions refuse a null object with -1
// (vx_sem_destroy with 0, its "not released") instead of crashing.
int vx_thread_mutex_init(vx_thread_mutex_t *m) {
    if (!m) return -1;
    pthread_mutexattr_t a;
    pthread_mutexattr_init(&a);
    pthread_mutexattr_settype(&a, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&m->m, &a);
    pthread_mutexattr_destroy(&a);
    return 0;
}

int vx_thread_mutex_lock(vx_thread_mutex_t *m) {
    if (!m) return -1;
    pthread_mutex_lock(&m->m);
    return 0;
}

int vx_thread_mutex_unlock(vx_thread_mutex_t *m) {
    if (!m) return -1;
    pthread_mutex_unlock(&m->m);
    return 0;
}

void vx_thread_mutex_destroy(vx_thread_mutex_t *m) {
    if (m) pthread_mutex_destroy(&m->m);
}

int vx_sem_init(vx_sem_t *s) {
    if (!s) return -1;
    Sem *p = static_cast<Sem *>(calloc(1, sizeof(Sem)));
    s->h = p;
    if (!p) return -1;
    pthread_mutex_init(&p->m, nullptr);
    pthread_cond_init(&p->c, nullptr);
    return 0;
}

int vx_sem_post(vx_sem_t *s) {
    Sem *p = s ? static_cast<Sem *>(s->h) : nullptr;
    if (!p) return -1;
    pthread_mutex_lock(&p->m);
    int res = -1;
    if (p->count == 0) {
        p->count = 1;
        pthread_cond_signal(&p->c);
        res = 0;
    }
    pthread_mutex_unlock(&p->m);
    return res;
}

int vx_sem_wait(vx_sem_t *s) {
    Sem *p = s ? static_cast<Sem *>(s->h) : nullptr;
    if (!p) return -1;
    pthread_mutex_lock(&p->m);
    while (p->count == 0) pthread_cond_wait(&p->c, &p->m);
    p->count = 0;
    pthread_mutex_unlock(&p->m);
    return 0;
}

int vx_sem_destroy(vx_sem_t *s) {
    Sem *p = s ? static_cast<Sem *>(s->h) : nullptr;
    if (!p) return 0;
    pthread_mutex_destroy(&p->m);
    pthread_cond_destroy(&p->c);
    free(p);
    s->h = nullptr;
    return 1;
}

vx_thread_t vx_thread_start(vx_thread_func_t func) {
    vx_thread_impl *t = static_cast<vx_thread_impl *>(calloc(1, sizeof(vx_thread_impl)));
    ThreadStart *start = static_cast<ThreadStart *>(malloc(sizeof(ThreadStart)));
    if (!t || !start || !func) {
        free(t);
        free(start);
        return nullptr;
    }
    pthread_mutex_init(&t->m, nullptr);
    // The join's limit is measured on the monotonic clock: a change of the
    // wall clock neither shortens nor stretches it.
    pthread_condattr_t ca;
    pthread_condattr_init(&ca);
    pthread_condattr_setclock(&ca, CLOCK_MONOTONIC);
    pthread_cond_init(&t->c, &ca);
    pthread_condattr_destroy(&ca);
    start->func = func;
    start->self = t;
    if (pthread_create(&t->tid, nullptr, thread_main, start) != 0) {
        free(start);
        thread_free(t);
        return nullptr;
    }
    return t;
}

int vx_thread_check(vx_thread_t t) {
    return t ? 0 : -1;
}

int vx_thread_join(vx_thread_t t) {
    if (!t) return -1;
    struct timespec limit;
    clock_gettime(CLOCK_MONOTONIC, &limit);
    limit.tv_sec += 3;
    pthread_mutex_lock(&t->m);
    int rc = 0;
    while (!t->ended && rc != ETIMEDOUT) rc = pthread_cond_timedwait(&t->c, &t->m, &limit);
    int ended = t->ended;
    pthread_mutex_unlock(&t->m);
    if (!ended) return -1;
    // The thread has run its last cleanup; reap it and release the handle.
    pthread_join(t->tid, nullptr);
    thread_free(t);
    return 0;
}

int vx_thread_close(vx_thread_t t) {
    if (!t) return 0;
    pthread_detach(t->tid);
    pthread_mutex_lock(&t->m);
    int ended = t->ended;
    t->detached = 1;
    pthread_mutex_unlock(&t->m);
    if (ended) thread_free(t);
    return 0;
}

} // extern "C"

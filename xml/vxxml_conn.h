/* Library-wide state of the connection code (start, stop, opens, workers,
   timer), shared by the vxxml_conn*.cpp files only. */
#ifndef VXXML_CONN_H
#define VXXML_CONN_H

#include <pthread.h>

#include "vxxml_internal.h"

/* Thread modes, written by a starter just before a thread starts. */
#define VXXML_MODE_TIMER 0
#define VXXML_MODE_SINGLE 1
#define VXXML_MODE_MANY 2

struct vxxml_lib_t {
    pthread_mutex_t lock;       /* guards use_count */
    pthread_mutex_t start_stop; /* one vxxml_init / vxxml_uninit at a time */
    int use_count;              /* -1 not started, 0 started, n > 0 further users */
    int next_slot;              /* written under the creation semaphore */
    unsigned char thread_mode;  /* written under the creation semaphore */
    int stop;                   /* 1 ends the timer; atomic */
    int have_create_sem;
    vx_sem_t create_sem;    /* kept once created: a late opener never waits on a freed one */
    vx_sem_t timer_started; /* posted by the timer once it has read its mode */
    int token_seq;          /* last worker token handed out; atomic */
};
extern vxxml_lib_t vxxml_lib;

/* Per slot, guarded by the slot lock: the thread handle (slot 0: timer),
   the zombie mark of a slot whose worker outlived a close (1; 2 while a
   close joins it, from the moment it made the slot free) and the live
   worker's token (atomic: set by the opener, cleared by the worker as it
   ends). */
extern vx_thread_t vxxml_threads[VXXML_ID_COUNT_MAX];
extern int vxxml_zombie[VXXML_ID_COUNT_MAX];
extern int vxxml_worker_token[VXXML_ID_COUNT_MAX];
/* Per slot, under the slot lock: the token of the slot's last open, kept
   after its worker ended (see vxxml_layer.h). */
extern int vxxml_open_generation[VXXML_ID_COUNT_MAX];

/* Slot s can be handed out: free, and no worker of an earlier connection
   still runs on it (a finished one is reaped here). */
int vxxml_slot_available(int s);
/* Releases what a closed slot holds once its worker is gone. */
void vxxml_release_slot(int s);
/* Entry of every library thread. */
void *vxxml_thread_main(void *);
/* Slot of the calling worker thread, -1 on other threads. */
int vxxml_current_slot(void);
int vxxml_started(void);

#endif

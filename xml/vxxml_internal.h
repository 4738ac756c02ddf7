/* Private internals of the XML library: the connection table and its
   companions, locks, error recording, the worker's job hooks, the parser,
   the serialiser and the normaliser. Not installed, not exported. */
#ifndef VXXML_INTERNAL_H
#define VXXML_INTERNAL_H

#include "vx_socket.h"
#include "vx_thread_run.h"
#include "vxxml.h"
#include "vxxml_codes.h"

VX_EXTERN_C_BEGIN

/* Room of every document text, prepared request and loaded text. */
#define VXXML_TEXT_ROOM 20000

/* Slot states (vxxml_connection_t::state). Written with __atomic_store_n
   and read with __atomic_load_n: the socket wait reads it as its running
   flag, so a close (state free) ends a worker waiting on the network. */
#define VXXML_STATE_FREE 0
#define VXXML_STATE_OPENING (-1)
#define VXXML_STATE_RUNNING 1

/* Job flags: -1 never requested, 0 queued, 1 finished. */
#define VXXML_JOB_NEVER (-1)
#define VXXML_JOB_QUEUED 0
#define VXXML_JOB_DONE 1
/* Internal: the worker has taken the job and runs it. Reads as "not
   finished"; a request that queues the job again meanwhile sets 0, and
   the worker then keeps it queued instead of marking it done. */
#define VXXML_JOB_RUNNING 2

/* Outcome kinds of vxxml_dispatch and job kinds of vxxml_mark_done. */
#define VXXML_OUT_VALUES 0
#define VXXML_OUT_SETUP 1
#define VXXML_OUT_SENT 2

/* Document kinds of the parser and the GET exchange. */
#define VXXML_DOC_VALUES 0
#define VXXML_DOC_SETUP 1

/* One device of a multi-module connection. */
typedef struct vxxml_module {
    char ip[16];
    int active;
    int port;
    int values_len;
    int setup_len;
    char values_xml[VXXML_TEXT_ROOM];
    char setup_xml[VXXML_TEXT_ROOM];
    char request[VXXML_TEXT_ROOM];
    vxxml_values_t values;
    vxxml_values_count_t values_counts;
    vxxml_setup_t setup;
    vxxml_setup_count_t setup_counts;
    vx_error_t error;
    vxxml_settings_t settings;
} vxxml_module_t;

/* One slot of the connection table (slot 0: library-wide record, parse
   lock and timer thread; slots 1..99: connections). The slot lock guards
   state, the job flags, waiter, deadline, waiter_sem, work_sem's creation
   and deletion, the callback table and the slot's error record. */
typedef struct vxxml_connection {
    char ip[16];    /* resolved address of the last connect */
    char host[100]; /* host given at open */
    int port;
    int state; /* VXXML_STATE_*; atomic access only */
    int done_values;
    int done_setup;
    int done_load_values;
    int done_load_setup;
    int done_send;
    int done_snmp;
    char snmp_ip[16];
    int snmp_port;
    unsigned char snmp_request;
    int values_len;
    int setup_len;
    char values_xml[VXXML_TEXT_ROOM];
    char setup_xml[VXXML_TEXT_ROOM];
    char request[VXXML_TEXT_ROOM];
    vx_sem_t work_sem;
    vx_sem_t waiter_sem;
    int deadline;
    int waiter;
    void *ctx;
    vxxml_settings_t settings;
} vxxml_connection_t;

/* ---- The table and its companions, indexed by slot number. */
extern vxxml_connection_t vxxml_connections[VXXML_ID_COUNT_MAX];
extern vx_error_t vxxml_errors[VXXML_ID_COUNT_MAX];
extern vx_socket_t vxxml_sockets[VXXML_ID_COUNT_MAX];
extern vxxml_values_t *vxxml_values_cache[VXXML_ID_COUNT_MAX];
extern vxxml_values_count_t *vxxml_values_count_cache[VXXML_ID_COUNT_MAX];
extern vxxml_setup_t *vxxml_setup_cache[VXXML_ID_COUNT_MAX];
extern vxxml_setup_count_t *vxxml_setup_count_cache[VXXML_ID_COUNT_MAX];
/* -1 single-device, 0..500 multi-module. */
extern int vxxml_module_count[VXXML_ID_COUNT_MAX];
extern vxxml_module_t *vxxml_modules[VXXML_ID_COUNT_MAX][VXXML_MODULES_MAX];

/* ---- Slot locks. All 100 exist for the life of the process, so a call
   naming a closed or never-opened slot never meets a destroyed lock.
   Order: slot 0 may be held while a connection's lock is taken, never the
   reverse. */
void vxxml_lock(int id);
void vxxml_unlock(int id);
/* 0 when the lock was free and is now held, else -1 (not waited for). */
int vxxml_trylock(int id);
/* Slot 0's lock around a parse (vxxml_parse_lock.cpp): a parse holds it
   only briefly, so a waiter spins for it a while before it sleeps. */
void vxxml_lock_parse(void);
void vxxml_unlock_parse(void);

/* ---- Slot state, atomically (see VXXML_STATE_*). */
int vxxml_state(int id);
void vxxml_set_state(int id, int state);
/* Running flag for vx_socket_select: the slot's state field. */
volatile int *vxxml_running_flag(int id);
/* 1 when id is a connection slot (1..99) whose state is running. */
int vxxml_is_running(int id);
/* A request's step after vxxml_check_id: 0 with the slot lock held when the
   connection runs; else -1 with the lock released and THREAD_NOT_RUN
   recorded on id. */
int vxxml_lock_running(int id);

/* ---- Error records (vxxml_error.cpp). */
int vxxml_error_index(int code);
/* Records code with the current errno and its text on slot id (an id
   outside 0..99 records on slot 0). */
void vxxml_set_error(int id, int code);
/* Copies a whole record under slot id's lock. */
void vxxml_copy_error(int id, vx_error_t *dst, const vx_error_t *src);
/* Sets a record to code 0 (what a job's start does). */
void vxxml_reset_error(int id);
/* 0 when id names a slot (0..99); else ID_RANGE on slot 0 and -1. */
int vxxml_check_id(int id);
/* What an accessor says of a document's text: NONE, FILE_NOT_FOUND (no
   text) or FILE_NOT_VALID (no XML declaration). */
int vxxml_text_code(const char *text, int len);

/* ---- Jobs (vxxml_conn_jobs.cpp). */
/* Wakes the worker of a connection after a request set a flag to 0. The
   worker runs every queued job before it waits again, so a wake-up that is
   already pending is enough and the failed second post is not an error. */
void vxxml_post_work(int id);
void vxxml_mark_done(int id, int kind, int extract);
void vxxml_dispatch(int id, int index, int kind, int failed);
void vxxml_extract_snmp_manager(int id);

/* ---- Opening (vxxml_conn_open.cpp). The steps of vxxml_open from the
   wait on the creation semaphore on; mode 1 single-device, 2 multi-module
   (no host: host null, port 0, settings null; module table count 0 and
   all pointers null; done_snmp left as it was). */
#define VXXML_OPEN_SINGLE 1
#define VXXML_OPEN_MANY 2
int vxxml_open_slot(const char *host, int port, const vxxml_settings_t *settings, void *ctx,
                    int mode);

/* ---- Worker start-up shared by the single-device and multi-module
   workers (vxxml_conn_worker.cpp). */
/* Claims the slot, creates work_sem, lets the next open go ahead: the
   worker's slot, or -1 when it must end (the slot stays opening). */
int vxxml_worker_begin(void);
/* Sets an opening slot running and wakes a waiter: 0, or -1 when the slot
   was closed meanwhile (the worker then ends). */
int vxxml_worker_set_running(int id);
/* Waits for the next wake-up: 0, or -1 when the slot was closed. */
int vxxml_worker_wait(int id);

/* The multi-module worker (thread-mode 2), run by the thread entry. */
void vxxml_worker_many(void);

/* ---- HTTP exchange hooks, run on the connection's worker. Index is -1
   for the connection itself or the module number. Each failure records its
   code on the connection. */
int vxxml_connect(int id, int index, char ip_out[16], const char *host, int port);
void vxxml_disconnect(int id);
/* GET of /values.xml (kind 0) or /setup.xml (kind 1) into buf, *length the
   room on entry and the body length after; parsed under slot 0's lock. */
int vxxml_http_get(int id, char ip_out[16], const char *host, int port, char *buf, int *length,
                   int kind, int index);
/* POST of request; the reply, parsed as setup, into reply and *length. A
   failure delivers (index, setup sent, failed) itself. */
int vxxml_http_post(int id, int index, char ip_out[16], const char *host, int port,
                    const char *request, char *reply, int *length);

/* ---- Parser (vxxml_parse.cpp). Caller holds slot 0's lock. */
int vxxml_parse(int id, char *text, int length, int kind);
/* Clears connection id's existing cache of a kind as the next parse would,
   on the connection's own worker and without slot 0's lock: only that
   worker parses into the connection's caches, so the parse then finds them
   clear, and their memory is at hand, while it holds the lock. */
void vxxml_parse_prepare(int id, int kind);
/* A caller was handed a pointer into connection id's cache of a kind: its
   next parse clears that cache whole, not only what the parses wrote. */
void vxxml_cache_exposed(int id, int kind);
void vxxml_rewrite_root(char *text, int length, int kind);

/* ---- Serialiser (vxxml_serialize.cpp): length written, or -1 (out empty)
   when the text and its terminator do not fit into capacity. */
int vxxml_setup_to_xml(const vxxml_setup_t *setup, const vxxml_setup_count_t *counts, char *out,
                       int capacity);

/* ---- Normaliser (vxxml_normalize.cpp). The text in text (up to its first
   zero, at most size bytes) is replaced by its normalised form: 0, or -1
   with the code recorded on connection id and the buffer unchanged.
   vxxml_normalize_setup accepts a document that stops being well-formed
   (what was read is posted); vxxml_normalize_setup_strict refuses it with
   45, for texts the library produced itself (its own serialised setup). */
int vxxml_normalize_setup(int id, char *text, int size);
int vxxml_normalize_setup_strict(int id, char *text, int size);

/* ---- Field metadata of the element tables (vxxml_elements.cpp). */
typedef struct vxxml_field {
    int offset;   /* of the field (or of entry 0) in the structure */
    int width;    /* limit + 1 */
    int limit;    /* L: at most L - 1 characters are kept */
    int list;     /* index of the list's count field, -1 for a single */
    int capacity; /* entries of the list, 1 for a single */
} vxxml_field_t;

extern const vxxml_field_t vxxml_values_fields[VXXML_VALUES_ELEMENT_COUNT];
extern const vxxml_field_t vxxml_setup_fields[VXXML_SETUP_ELEMENT_COUNT];
/* Row of an element path in the table of a kind, -1 when not listed. */
int vxxml_element_find(int kind, const char *path, int len);
/* The paths of a kind's table as a tree (vxxml_tree.h), each row's node
   with the row as its value; null for another kind. */
struct vxxml_tree_t;
const struct vxxml_tree_t *vxxml_element_tree(int kind);

VX_EXTERN_C_END

#endif

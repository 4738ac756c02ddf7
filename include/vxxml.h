/* XML device access library (vxxml_*, exported by the wizard library):
   connections to devices that serve /values.xml and /setup.xml over
   HTTP/1.0, the documents parsed into fixed text structures, and setups
   posted back to /setup.xml.

   Connections. vxxml_open gives a connection id from 1 to 99 with a worker
   thread of its own (at most 98 run at once); vxxml_open_many one that
   serves up to 500 devices ("modules") in turn. A caller queues a job (a
   request: vxxml_get_values, vxxml_get_setup, vxxml_load_values, a send)
   and the call returns at once; the worker runs the job, parses the reply
   into the connection's parse cache and reports the outcome through the
   callbacks, while the caller may wait for it with vxxml_wait_finish or
   poll vxxml_finish. Then the accessors (vxxml_get_values_cache_copy, ...)
   hand out the text or the parsed document. A worker runs one job at a
   time, in the order values, setup, load values, load setup, send; a
   request of a kind whose job is queued and not yet started is served by
   that job.

   Results: 0 (or an id, index or count) for success, -1 for failure. The
   reason is a code of the library's 90-row table with its message
   (vx_error_i2s) in an error record (vxxml_error): the connection's own,
   or connection 0's for what concerns the library (a failed open, a wait
   that ran out, an id outside 0 .. 99). Codes every function may record:
   18 "ID >= VXXML_ID_COUNT_MAX" (in 0's record) for an id outside 0 .. 99,
   85 "Assert: Pointer is NULL" for a null pointer where one is needed,
   40 "Thread not run" for a connection that is not open and running. A
   job's failure is the code of its step: 26 to 30, 34, 35 and 89 for
   connecting, sending and receiving (28 "Socket connect failure" after
   about 5 s for a device that does not answer), 12 for a body of 20000
   bytes or more, 47 to 70 for an HTTP status of 400 to 417 or 500 to 505
   (48 "HTTP: Unauthorized": wrong or missing credentials), 45 "XML file
   not valid" for a document that does not parse. A connection's record is
   reset to 0 "NULL" when its next job starts.

   Threads. Any thread may call every function. Callbacks run on the
   connection's worker with no library lock held; a callback may call the
   accessors of its own connection but must not wait for its jobs, and may
   end its connection only with vxxml_close_for_callback. Parsing is
   serialised library-wide: connections overlap on the network, not in
   their parses. Results are read without a lock: read them after the
   job's callback or its end (vxxml_finish, vxxml_wait_finish), and queue
   the next job of a document only when done with the last one's data.

   Order of a job's steps: a successful job marks itself finished first
   and then calls its callback, so vxxml_wait_finish and vxxml_finish may
   report it finished before (or while) its callback runs; a failed GET
   or send calls its callback (with null data) first and is marked
   finished after it returns. A load is marked finished before its
   callback, whether its parse failed or not. */
#ifndef VXXML_H
#define VXXML_H

#include <stdint.h>

#include "vx_error.h"
#include "vx_export.h"
#include "vxxml_fields.h"

VX_EXTERN_C_BEGIN

/* ---- Limits. */
#define VXXML_ID_COUNT_MAX 100      /* connection slots; slot 0 is library-wide */
#define VXXML_MODULES_MAX 500       /* modules of a multi-module connection */
#define VXXML_AUTHENTICATE_MAX 100  /* a user or password has at most 99 characters */
#define VXXML_BUFFER_SIZE_MAX 20000 /* a document's text with its terminator */
#define VXXML_LENGTH_MAX 20000      /* a loaded or posted text with its terminator */
#define VXXML_ERROR_COUNT 90        /* codes 0 .. 89 */

/* ---- Finish types of vxxml_finish and vxxml_wait_finish (the odd
   numbers 1, 3, 5 and 8 mean the same as the one below them):
   OPEN the connection runs; VALUES the values job, also ended by a load
   of values; SETUP the setup job, also ended by vxxml_get_snmp_manager's
   GET, a send or a load of a setup; SNMP_MANAGER the manager of
   vxxml_get_snmp_manager extracted; SEND the send job; LOAD_VALUES and
   LOAD_SETUP the parse of a loaded text. A job counts as finished when it
   ended, successfully or not: its success is the callback's data (null on
   failure) and the connection's error record. */
#define VXXML_FINISH_OPEN 0
#define VXXML_FINISH_VALUES 2
#define VXXML_FINISH_SETUP 4
#define VXXML_FINISH_SNMP_MANAGER 6
#define VXXML_FINISH_SEND 7
#define VXXML_FINISH_LOAD_VALUES 9
#define VXXML_FINISH_LOAD_SETUP 10

/* ---- Document structures: one text field per element path of
   vxxml_fields.h (Root_Agent_DeviceName, Root_SenSet_Entry_Value, ...),
   with the texts as the device sent them (UTF-8, entities decoded). A
   field of limit L is L + 1 bytes wide and holds at most L - 1
   characters; a field whose element was missing is empty. A list member
   is an array of capacity such fields: entry i of the list (in document
   order) is index i of each member field, and the list's count in the
   counts structure tells how many entries are valid. time_last_read is
   the calendar time (seconds since 1970) at which the last job that
   filled the structure ended, successfully or not. */
#define VXXML_FIELD_SINGLE(id, path, limit) char path[(limit) + 1];
#define VXXML_FIELD_LIST(id, path, limit, list, cap) char path[cap][(limit) + 1];

typedef struct vxxml_values {
    int32_t time_last_read; /* calendar time the last job of this kind ended */
    VXXML_VALUES_ELEMENTS(VXXML_FIELD_SINGLE, VXXML_FIELD_LIST)
} vxxml_values_t;

typedef struct vxxml_setup {
    int32_t time_last_read;
    VXXML_SETUP_ELEMENTS(VXXML_FIELD_SINGLE, VXXML_FIELD_LIST)
} vxxml_setup_t;

#define VXXML_COUNT_FIELD(name, cap) int32_t name;
typedef struct vxxml_values_count {
    VXXML_VALUES_LISTS(VXXML_COUNT_FIELD)
} vxxml_values_count_t;

typedef struct vxxml_setup_count {
    VXXML_SETUP_LISTS(VXXML_COUNT_FIELD)
} vxxml_setup_count_t;

/* Element table row: the path and its id (= row number). The tables list
   the element paths of the two documents in field order. */
typedef struct vxxml_element {
    const char *path;
    int32_t id;
} vxxml_element_t;

#define VXXML_VALUES_ELEMENT_COUNT 45
#define VXXML_SETUP_ELEMENT_COUNT 160
VX_EXPORT extern const vxxml_element_t vxxml_values_elements[VXXML_VALUES_ELEMENT_COUNT];
VX_EXPORT extern const vxxml_element_t vxxml_setup_elements[VXXML_SETUP_ELEMENT_COUNT];

/* ---- Callbacks, called on the connection's worker with no library lock
   held, with the id and the ctx given at open; index is -1 for a
   single-device connection or the module number. The data pointers point
   to copies on the worker's stack, valid during the call only; both are
   null when the job failed (its code is in the connection's record, or
   for a module in the module's). A callback returns nothing; it may end
   its connection with vxxml_close_for_callback, which does not return. */
typedef void (*vxxml_values_callback_t)(int id, void *ctx, int index, vxxml_values_t *values,
                                        vxxml_values_count_t *counts);
typedef void (*vxxml_setup_callback_t)(int id, void *ctx, int index, vxxml_setup_t *setup,
                                       vxxml_setup_count_t *counts);
typedef void (*vxxml_done_callback_t)(int id, void *ctx);
typedef void (*vxxml_connect_callback_t)(int id, void *ctx, int index);
typedef void (*vxxml_fail_callback_t)(int id, void *ctx, int index, const vx_error_t *error);

/* The seven callbacks of a connection; a null one is not called. */
typedef struct vxxml_callback {
    /* After every values job and load of values, and per module after its
       values GET. */
    vxxml_values_callback_t values_read;
    /* After every setup job (also of vxxml_get_snmp_manager) and load of a
       setup, and per module after its setup GET. */
    vxxml_setup_callback_t setup_read;
    /* Once after a values pass over the modules of a multi-module
       connection (also when no module was active). */
    vxxml_done_callback_t all_values_done;
    /* Once after a setup pass over the modules. */
    vxxml_done_callback_t all_setup_done;
    /* After every send job (per module on a multi-module connection), with
       the device's reply parsed as its new setup. */
    vxxml_setup_callback_t setup_sent;
    /* After every successful TCP connect of a job (and of the trial
       connect). */
    vxxml_connect_callback_t connected;
    /* After every failed connect, before the job's own callback; error is
       the connection's live record. */
    vxxml_fail_callback_t connect_failed;
} vxxml_callback_t;

/* Credentials (texts of at most 99 characters; an empty user switches
   authorisation off), trial-connect switch and callbacks of a connection
   or module; copied whole at open. get_user and get_password authorise
   the GET of /setup.xml (values.xml is read without), set_user and
   set_password every POST of a setup. test_connect non-zero makes the
   worker try one TCP connect before the connection runs (it reports
   connected or connect_failed; the outcome does not matter). A module
   uses only the credentials. */
typedef struct vxxml_settings {
    int test_connect;
    char get_user[VXXML_AUTHENTICATE_MAX];
    char get_password[VXXML_AUTHENTICATE_MAX];
    char set_user[VXXML_AUTHENTICATE_MAX];
    char set_password[VXXML_AUTHENTICATE_MAX];
    vxxml_callback_t callbacks;
} vxxml_settings_t;

/* Edit function of vxxml_send_setup_many: called on the caller's thread,
   inside that call, with each module's last setup to change it. */
typedef void (*vxxml_edit_setup_t)(vxxml_setup_t *setup);

/* ---- Library, connections, jobs. */

/* Starts the library and its timer thread (it ends timed-out waits once a
   second). -1 with 80 "Modul use more somewhere" when it runs already: the
   call is counted as a further user, and takes a vxxml_uninit of its own;
   20 or 37 when it cannot start (0's record). */
VX_EXPORT int vxxml_init(void);
/* Stops the library once no further user is counted: closes every open
   connection and ends the timer. 0 stopped, or not started; -1 with 80
   while further users are counted (one less now), 36 when the timer did
   not end within 3 s. A stopped library may be started again. */
VX_EXPORT int vxxml_uninit(void);
/* Forgets the further users, so that the next vxxml_uninit stops the
   library. */
VX_EXPORT void vxxml_count_ref2zero(void);
/* Opens a connection to host (a name or a dotted address of at most 99
   characters; resolved at each connect) and TCP port, with a copy of the
   settings (null: none) and ctx for the callbacks. The id (1 to 99); the
   connection runs once its worker has started (vxxml_wait_finish with
   VXXML_FINISH_OPEN), and requests before that are refused with 40. -1,
   in 0's record, with 13 "IP not valid" (host null or too long), 40 (the
   library not started), 17 "ID already use" or 38 "Thread creation
   failed". With 98 connections running an open still gives an id, but its
   worker ends at once with 18 and the connection never runs. */
VX_EXPORT int vxxml_open(const char *host, int port, const vxxml_settings_t *settings, void *ctx);
/* Closes a connection from any thread but its own worker: ends a waiting
   vxxml_wait_finish (with 19), stops the worker (one in a network
   exchange within about a second) and frees the connection's texts,
   caches and modules. 0; -1 with 40 (not open) or 39 "Thread not exit"
   (the worker did not end within 3 s; the slot stays taken until a later
   close ends it). Called from the connection's own callback it acts as
   vxxml_close_for_callback and does not return. */
VX_EXPORT int vxxml_close(int id);
/* Closes the connection from inside one of its own callbacks: the worker
   thread ends there, so the call never returns to the callback. From any
   other thread it acts as vxxml_close. */
VX_EXPORT void vxxml_close_for_callback(int id);
/* 1 for a multi-module connection, 0 for a single-device one; -1 with 40. */
VX_EXPORT int vxxml_type_of(int id);
/* Clears every field of the settings (no credentials, no trial connect,
   every callback null). 0; -1 with 85. */
VX_EXPORT int vxxml_clr_settings_struct(vxxml_settings_t *settings);
/* 0 when the job of that finish type (VXXML_FINISH_*) has finished; -1
   with 1 "Action not finish" in 0's record, or 2 "Action not valid" for a
   type above 10. A job never requested counts as unfinished (except send
   and the SNMP manager, finished from the open on). */
VX_EXPORT int vxxml_finish(int id, unsigned type);
/* Waits, on the calling thread, until the job of that finish type has
   finished or about seconds have passed (more than seconds, at most about
   seconds + 2: the timer ends waits once a second). 0 finished (also when
   it had finished before the call); -1 with 19 "Timeout" in 0's record
   when the time ran out or the connection was closed meanwhile, 40 (a
   connection not open, or for a job type one that does not run), 2 (a
   type above 10) or 20 (another thread waits on this connection already).
   A successful job may be reported finished before its callback has run
   (see above). Load jobs of a multi-module connection never finish. */
VX_EXPORT int vxxml_wait_finish(int id, unsigned type, int seconds);

/* ---- POST requests and the SNMP manager. A send job POSTs the prepared
   request to /setup.xml and parses the device's reply as its new setup:
   it finishes the setup job too (the setup accessors then give the
   reply) and calls setup_sent. A request is prepared on the caller's
   thread, one at a time: queue the next send once the last one has
   finished. A refused preparation queues nothing. */

/* Posts the caller's setup XML (length bytes, or up to its first zero
   byte) to a single-device connection: normalised first (read-only
   elements dropped, each entry's Idx first, the XML declaration first),
   with the connection's POST credentials. -1 with 40, 16 "ID not found"
   (a multi-module connection), 85, 81 "Length > LENGTH_MAX" (the request
   does not fit 20000 bytes), 5 "Memory not found", or 45 or 85 from the
   normalisation. */
VX_EXPORT int vxxml_send_setup_xml(int id, const char *xml, int length);
/* The same for every module of a multi-module connection, each with its
   own POST credentials; one send job POSTs to each active module. -1 as
   above (16 for a single-device connection); the first module that fails
   stops the preparation. */
VX_EXPORT int vxxml_send_setup_xml_many(int id, const char *xml, int length);
/* Posts a setup structure (serialised, then normalised) to a
   single-device connection; as vxxml_send_setup_xml. */
VX_EXPORT int vxxml_send_setup(int id, const vxxml_setup_t *setup,
                               const vxxml_setup_count_t *counts);
/* For every module of a multi-module connection: calls edit with the
   module's last setup, then serialises and prepares it; one send job. -1
   as vxxml_send_setup_xml_many, 85 without an edit function. */
VX_EXPORT int vxxml_send_setup_many(int id, vxxml_edit_setup_t edit);
/* Posts the SNMP manager ip (dotted, at most 15 characters) and port as
   entry Idx 1 of the device's SnmpTraps list (community "public",
   enabled), without credentials. -1 with 40, 16 or 13 "IP not valid". */
VX_EXPORT int vxxml_set_snmp_manager(int id, const char *ip, int port);
/* Queues a setup GET whose end extracts the SNMP manager from entry 0 of
   the SnmpTraps list (VXXML_FINISH_SNMP_MANAGER tells when; a failed GET
   leaves none). -1 with 40 or 16 (a multi-module connection). */
VX_EXPORT int vxxml_get_snmp_manager(int id);
/* The last extracted manager: ip (zero-filled) and port. -1 with 14
   "IP:PORT not found" when none is known, or 85. */
VX_EXPORT int vxxml_get_snmp_manager_cache(int id, char ip[16], int *port);

/* ---- Error records. */

/* Copies the record of connection id (0: the library's) into *out. 0; -1
   with 18 or 85. A record keeps its content until the next error or job,
   also after its connection closed. */
VX_EXPORT int vxxml_error(int id, vx_error_t *out);
/* Copies the record of module index of a multi-module connection. 0; -1
   with 4 "Index not valid" or 85. */
VX_EXPORT int vxxml_error_many(int id, int index, vx_error_t *out);
/* Prints the record of connection id on standard output as one line,
   "SDK_DESC (SDK_CODE): SYS_DESC (SYS_CODE)"; the number of characters
   printed, or -1 for a bad id. */
VX_EXPORT int vxxml_error_print(int id);
/* Copies the message of code (0 .. 89; any other code gives 0's "NULL")
   into text, which holds at least 38 bytes; returns text. */
VX_EXPORT char *vx_error_i2s(int code, char *text);

/* ---- Requests: each queues a job and returns 0, or -1 with 40 (the
   connection not running) and queues nothing. */

/* Queues a GET of /values.xml (or /setup.xml, authorised with the GET
   credentials); the document's text is emptied at once. */
VX_EXPORT int vxxml_get_values(int id);
VX_EXPORT int vxxml_get_setup(int id);
/* Queues the parse of the caller's text (copied) as a values (or setup)
   document, without the network: the job finishes both its load type and
   VXXML_FINISH_VALUES (or SETUP) and calls values_read (setup_read). -1
   also with 81 for a length outside 0 .. 19999, 85 for a null text. */
VX_EXPORT int vxxml_load_values(int id, const char *xml, int length);
VX_EXPORT int vxxml_load_setup(int id, const char *xml, int length);

/* ---- Results: twenty accessors, {values, setup} x {text, text copy, file,
   cache, cache copy}, each for the connection and (_many) for one module.
   The connection's accessors proceed only when its record holds no
   failure of the last job (codes 0, 1, 4, 10, 11, 16, 42 and 43 say
   nothing against the data): otherwise -1 and the record stays as it is,
   telling why the job failed. Further -1 with 40 (not running), 1 "Action
   not finish" (the job has not finished), 10 "File not found" (no text),
   11 "File not valid" (no "<?xml " in the text) or 85 (for the _many
   accessors only the last three). The _many accessors take a module
   index (4 outside the modules), copy a module's failure into the
   connection's record (so vxxml_error tells it) and do not look at the
   job's end: a module's data is what its last successful job left. Every
   accessor returns 0 on success.
   - _xml: a pointer to the library's text (the body of the reply, without
     its header, terminated) and its length. Valid until the next request
     of that document on the connection, or its close.
   - _xml_copy: the text with its terminator into the caller's buffer of
     VXXML_BUFFER_SIZE_MAX bytes, its length into *length.
   - _to_file: writes the text as received (no header, no terminator) to
     the file path, created or emptied; -1 with 6, 7 or 9 when it cannot be
     opened, written or closed.
   - _cache: pointers to the parsed document and its counts in the
     library. Valid until the next parse of that document on the
     connection, or its close; a module's until the close.
   - _cache_copy: the parsed document and its counts copied whole into the
     caller's structures. */
VX_EXPORT int vxxml_get_values_xml(int id, char **xml, int *length);
VX_EXPORT int vxxml_get_values_xml_many(int id, int index, char **xml, int *length);
VX_EXPORT int vxxml_get_values_xml_copy(int id, char *buffer, int *length);
VX_EXPORT int vxxml_get_values_xml_many_copy(int id, int index, char *buffer, int *length);
VX_EXPORT int vxxml_get_values_to_file(int id, const char *path);
VX_EXPORT int vxxml_get_values_to_file_many(int id, int index, const char *path);
VX_EXPORT int vxxml_get_values_cache(int id, vxxml_values_t **values,
                                     vxxml_values_count_t **counts);
VX_EXPORT int vxxml_get_values_cache_many(int id, int index, vxxml_values_t **values,
                                          vxxml_values_count_t **counts);
VX_EXPORT int vxxml_get_values_cache_copy(int id, vxxml_values_t *values,
                                          vxxml_values_count_t *counts);
VX_EXPORT int vxxml_get_values_cache_many_copy(int id, int index, vxxml_values_t *values,
                                               vxxml_values_count_t *counts);

VX_EXPORT int vxxml_get_setup_xml(int id, char **xml, int *length);
VX_EXPORT int vxxml_get_setup_xml_many(int id, int index, char **xml, int *length);
VX_EXPORT int vxxml_get_setup_xml_copy(int id, char *buffer, int *length);
VX_EXPORT int vxxml_get_setup_xml_many_copy(int id, int index, char *buffer, int *length);
VX_EXPORT int vxxml_get_setup_to_file(int id, const char *path);
VX_EXPORT int vxxml_get_setup_to_file_many(int id, int index, const char *path);
VX_EXPORT int vxxml_get_setup_cache(int id, vxxml_setup_t **setup, vxxml_setup_count_t **counts);
VX_EXPORT int vxxml_get_setup_cache_many(int id, int index, vxxml_setup_t **setup,
                                         vxxml_setup_count_t **counts);
VX_EXPORT int vxxml_get_setup_cache_copy(int id, vxxml_setup_t *setup, vxxml_setup_count_t *counts);
VX_EXPORT int vxxml_get_setup_cache_many_copy(int id, int index, vxxml_setup_t *setup,
                                              vxxml_setup_count_t *counts);

/* ---- Address, callbacks and credentials of a connection. */

/* The address the last connect resolved (empty before the first) and the
   port of a single-device connection. -1 with 40, 16 (a multi-module
   connection) or 85. */
VX_EXPORT int vxxml_get_module(int id, char ip[16], int *port);
/* Sets all seven pointers of the table to null (the first argument is not
   used). 0; -1 with 85. */
VX_EXPORT int vxxml_clr_callback(int unused, vxxml_callback_t *table);
/* Replaces the connection's callbacks with a copy of the table (from the
   next call of a callback on). 0; -1 with 40 or 85. */
VX_EXPORT int vxxml_callback(int id, const vxxml_callback_t *table);
/* Sets the credentials of the next setup GET (vxxml_authenticate_set: of
   the next POST prepared); an empty or null user switches authorisation
   off. Change them between jobs. 0; -1 with 43 "p_user >=
   AUTHENTICATE_MAX" or 42 "p_password >= AUTHENTICATE_MAX" for a text of
   100 characters or more (the user is tested first). */
VX_EXPORT int vxxml_authenticate_get(int id, const char *user, const char *password);
VX_EXPORT int vxxml_authenticate_set(int id, const char *user, const char *password);

/* ---- Multi-module connections: one worker runs each job over every
   active module in turn (a pass never stops early), calls the data
   callback per module with its index, then all_values_done or
   all_setup_done once. Each module keeps its own texts, parsed copies and
   error record; after a pass the connection's own record is back at 0.
   Load jobs do not run here. A pass is marked finished after
   all_values_done or all_setup_done has returned. Add modules and change
   their flags only while no job of the connection is queued or running. */

/* Opens a multi-module connection (no address, no credentials; install
   the callbacks with vxxml_callback once it runs). The id; -1 as
   vxxml_open. */
VX_EXPORT int vxxml_open_many(void *ctx);
/* Appends a module: a dotted address of at most 15 characters, a port and
   its credentials (null: none); active from the next pass. Its index
   (0 for the first); -1 with 16 (a single-device connection), 13 "IP not
   valid", 41 "Count modules = VX*_MODULES_MAX" (500 modules), 15
   "IP:PORT already use" or 5. Modules are never removed. */
VX_EXPORT int vxxml_add_module(int id, const char *ip, int port, const vxxml_settings_t *settings);
/* Module i is active when flags[i] is not 0, for every module (flags has
   vxxml_count_modules entries). 0 (also on a single-device connection);
   -1 with 85. */
VX_EXPORT int vxxml_active_modules(int id, const int *flags);
/* The number of modules; -1 with 16 (a single-device connection). */
VX_EXPORT int vxxml_count_modules(int id);
/* Module index's address and port. -1 with 16, 3 "Index not found" or 85. */
VX_EXPORT int vxxml_get_module_many(int id, int index, char ip[16], int *port);
/* The time the last values (setup) job of module index ended into *time
   (may be null); 0 when the module holds a text with "<?xml ", else -1
   with 4, 10 or 11. */
VX_EXPORT int vxxml_get_values_many_status(int id, int index, int *time);
VX_EXPORT int vxxml_get_setup_many_status(int id, int index, int *time);

VX_EXTERN_C_END

#endif

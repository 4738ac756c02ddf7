/* UDP discovery and setup library (vxudps_*): one worker thread that, on
   request, broadcasts a device search to 255.255.255.255 port 9999 and
   collects the answers into a table of device records, or broadcasts a
   setup packet that changes one device's network parameters. Both
   deliverables export it; each holds its own copy, with process-wide state
   and no handles.

   Calling order: vxudps_init once, then vxudps_callback (vxudps_init clears
   the callbacks); then any number of vxudps_search and vxudps_setup, each
   followed by its callback or by polling vxudps_search_finish or
   vxudps_setup_finish; after a search vxudps_count and vxudps_record (or
   vxudps_record_copy) until -1, vxudps_rewind to read again.

   Requests return at once; the worker carries them out. Their outcome
   arrives through the callbacks, which run on the worker thread while it
   holds the library's lock (so a callback's own request is refused with
   "Action not success": the worker is still busy), and through polling.
   Any thread may call every function.

   Results: 0 for success and -1 for failure, unless said otherwise. The
   reason of a failure is in the library's last-error record (vxudps_error):
   sdk_desc holds one of the messages of vxudps_messages.h; a refused
   request has sys_code 0 and an empty sys_desc, a failed system call its
   errno and text. The record keeps the last message written, also one of
   a step that did not fail its operation (a lost answer, the 101st device,
   a name that could not be read). */
#ifndef VXUDPS_H
#define VXUDPS_H

#include <stdint.h>

#include "vx_error.h"
#include "vx_export.h"
#include "vx_thread.h"

VX_EXTERN_C_BEGIN

#define UDPS_PORT 9999            /* the devices' port; searches are sent from 9999 or below */
#define MAX_MODULES 100           /* records of one search */
#define UDPS_XML_FILE_SIZE 100000 /* longest reply of a device's name exchange */

#define VXUDPS_NAME_SIZE 100
#define VXUDPS_ADDR_SIZE 16
#define VXUDPS_FIRMWARE_SIZE 12
#define VXUDPS_MODEL_SIZE 101
#define VXUDPS_MAC_SIZE 18

/* One decoded search answer (368 bytes, natural alignment): texts are
   terminated, flags 0 or 1. vxudps_setup takes a record back: it finds
   the device by mac among the records of the last search (none when that
   search failed) and sends it the record's ip, mask, filter_ip,
   filter_mask, gateway, port, the option flags tea_enable, nvt_enable,
   tcp_setup_enable, dhcp_enable, set_defaults and, for an extended device
   (dev_type_num from its option list), name; the other fields come from
   the device's own answer. */
typedef struct vxudps_record {
    uint16_t port;               /* HTTP port */
    uint16_t cap_word5;          /* capability word 5 */
    char name[VXUDPS_NAME_SIZE]; /* at most 99 characters; read over HTTP (see vxudps_search) */
    char ip[VXUDPS_ADDR_SIZE];   /* dotted decimal */
    char mask[VXUDPS_ADDR_SIZE];
    char filter_ip[VXUDPS_ADDR_SIZE];
    char filter_mask[VXUDPS_ADDR_SIZE];
    char gateway[VXUDPS_ADDR_SIZE];
    char firmware[VXUDPS_FIRMWARE_SIZE]; /* "major.minor.patch" */
    uint8_t echo_bytes[8];               /* answer bytes 32-39 */
    uint8_t check[8];                    /* answer bytes 40-47 */
    char model[VXUDPS_MODEL_SIZE];       /* the model name of the device type */
    uint8_t cap_bit3;
    uint16_t cap_word6;
    uint8_t fw_byte;   /* answer byte 22 */
    uint8_t type_byte; /* answer byte 23 */
    uint8_t cap_bit4;
    uint8_t cap_bit5;
    char mac[VXUDPS_MAC_SIZE]; /* "02:00:00:0A:0B:0C" */
    uint8_t has_name;
    uint8_t cap_bit2;
    uint8_t tea_enable;       /* option bit 0 */
    uint8_t nvt_enable;       /* option bit 1 */
    uint8_t tcp_setup_enable; /* option bit 2 */
    uint8_t dhcp_support;     /* option bit 3, read-only */
    uint8_t dhcp_enable;      /* option bit 4 */
    uint8_t set_defaults;     /* option bit 5 */
    uint8_t fw_major;
    uint8_t fw_minor;
    uint8_t fw_patch;
    uint16_t dev_type_num; /* 0-31 (31: extended), or the extended type number */
    uint8_t cap_bit1;
    uint8_t setup_tea;  /* 1: setup packets are checked with the setup key */
    uint32_t options;   /* answer byte 28 */
    uint32_t echo_byte; /* answer byte 29 */
    uint16_t cap_word7;
    uint8_t cap_bit6;
} vxudps_record_t;

/* Check-value key: four TEA key words and the sum's increment (the
   library keeps its keys inside; see vxudps_set_tea_keys). */
typedef struct vxudps_tea_key {
    uint32_t k[4];
    uint32_t delta;
} vxudps_tea_key_t;

/* The four callbacks. Each runs on the worker thread while the worker
   holds the library's lock, with the context given to the request (null
   after vxudps_clr_ptr of it); a null pointer is not called. The lock is
   re-entrant, so a callback may call the library (vxudps_count,
   vxudps_record, vxudps_error, ...); it must not block on a thread that
   waits for the library.
   - search_done: the search has collected its answers (and read the
     names): the records are ready. vxudps_search_finish returns 0 only
     once this has returned.
   - search_failed: a pass that carried a search failed (its socket could
     not be opened, the broadcast or the wait for answers failed); error is
     the library's record. No search_done follows; the search counts as
     finished once this has returned.
   - setup_done: a setup has ended, also after setup_failed for a device
     that was not found or a broadcast that failed. vxudps_setup_finish
     returns 0 only once this has returned.
   - setup_failed: the device of the setup is not among the records of the
     last search ("Module not exist": setup_done follows at once), the
     broadcast failed ("Sendto failed": setup_done follows after the
     pause), or the pass failed before the setup: its socket could not be
     opened, or the search it served first failed (nothing follows; error
     is that failure's).
   Order after a setup request: success, setup_done about 6 s after the
   broadcast (the device applies its setup; later with a rename). */
typedef struct vxudps_callback {
    void (*search_done)(void *ctx);
    void (*setup_done)(void *ctx);
    void (*search_failed)(void *ctx, const vx_error_t *error);
    void (*setup_failed)(void *ctx, const vx_error_t *error);
} vxudps_callback_t;

/* Starts the library: its lock, its wake-up semaphore and the worker
   thread, and loads the search key (VXUDPS_SEARCH_KEY or the devices'
   built-in one). Always clears the callbacks first. -1 with "Init already
   run" while a worker exists (also one that is still ending after
   vxudps_uninit), "Semaphore init failed" or "Thread create failed". */
VX_EXPORT int vxudps_init(void);
/* Asks the worker to end after its current pass, without waiting; clears
   the request flags and contexts and the read cursor. Later requests are
   refused with "Action not success" until vxudps_init starts the library
   again. 0. */
VX_EXPORT int vxudps_uninit(void);
/* Requests a search: names non-zero also reads the name of each device
   whose type supports it from its /values.xml over HTTP (about 2 s more
   for each device that does not answer there); ctx goes to the callbacks.
   Accepted, the count is 0 at once and the records of the last search are
   gone; the worker broadcasts and collects answers until one second
   passes without one (at most 100 devices; an answer that does not
   verify, or a MAC already listed, is dropped). -1 with "Action not
   success" (not started, or the worker busy with a pass), "Search already
   run" (an accepted search has not been taken up yet) or "Semaphore post
   failed". A setup requested before the worker woke is served by the same
   pass, after the search. */
VX_EXPORT int vxudps_search(int names, void *ctx);
/* Requests a setup of the device whose mac equals record->mac among the
   records of the last search (none when it failed), with the record's
   values (see vxudps_record_t); the record is copied. names non-zero also
   sets the device's name over HTTP after the setup (a device whose type
   supports it; an extended device gets it in the packet). The worker
   broadcasts the packet, then waits 6 s for the device to apply it. -1
   with "Assert: Pointer is NULL", "Action not success", "Setup already
   run" or "Semaphore post failed"; a device not found is reported through
   setup_failed. */
VX_EXPORT int vxudps_setup(const vxudps_record_t *record, int names, void *ctx);
/* The record at the read cursor, handed out by its address (inside the
   library's table: valid until the next search is accepted), and the
   cursor moved on. -1 after the last record (nothing recorded), or with
   "Assert: Pointer is NULL". Read the records once the search has ended. */
VX_EXPORT int vxudps_record(vxudps_record_t **record);
/* As vxudps_record, but copies the whole record into the caller's. */
VX_EXPORT int vxudps_record_copy(vxudps_record_t *record);
/* Sets the read cursor back to the first record. */
VX_EXPORT void vxudps_rewind(void);
/* 0 when no search is pending or running (also before the first one), -1
   while one is; it turns 0 after search_done or search_failed returned.
   Nothing is recorded. */
VX_EXPORT int vxudps_search_finish(void);
/* The same for setups: 0 once setup_done (or, for a pass that failed,
   setup_failed) has returned. */
VX_EXPORT int vxudps_setup_finish(void);
/* The number of records of the last search (0 to 100); while a search
   collects answers, those collected so far. */
VX_EXPORT int vxudps_count(void);
/* Copies the last-error record into *error. 0; -1 with "Assert: Pointer
   is NULL". */
VX_EXPORT int vxudps_error(vx_error_t *error);
/* Prints the last-error record to standard output as one line,
   "SDK_DESC (SYS_CODE): SYS_DESC". */
VX_EXPORT void vxudps_error_print(void);
/* Installs a copy of the four callbacks; null clears them. 0. Install them
   after vxudps_init, which clears them; a pass that runs meanwhile uses
   the new ones from its next callback on. */
VX_EXPORT int vxudps_callback(const vxudps_callback_t *callbacks);
/* Sets the caller's four pointers to null (to fill in only some). 0; -1
   with "Assert: Pointer is NULL". */
VX_EXPORT int vxudps_clr_callback_struct(vxudps_callback_t *callbacks);
/* Forgets ctx as the context of the pending or running search and setup:
   once this returns, no callback runs with it and later ones receive null
   (call it before freeing what ctx points to). 0. */
VX_EXPORT int vxudps_clr_ptr(void *ctx);
/* Replaces the four words of the search key that answers are verified and
   setup packets of most devices are signed with; vxudps_init loads the
   default key, so call this after it. */
VX_EXPORT void vxudps_set_tea_keys(uint32_t k0, uint32_t k1, uint32_t k2, uint32_t k3);
/* Sets the key that signs the setup packets of devices whose record has
   setup_tea 1 (its increment 0x9E3779B9); it is never reset. */
VX_EXPORT void vxudps_set_setup_tea_keys(uint32_t k0, uint32_t k1, uint32_t k2, uint32_t k3);

VX_EXTERN_C_END

#endif

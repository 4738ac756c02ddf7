/* Internals of the UDP library shared by its source files (not exported). */
#ifndef VXUDPS_INTERNAL_H
#define VXUDPS_INTERNAL_H

#include <stddef.h>
#include <stdint.h>

#include "vx_socket.h"
#include "vx_thread_run.h"
#include "vxudps.h"
#include "vxudps_messages.h"

VX_EXTERN_C_BEGIN

#define VXUDPS_PACKET_LEN 48
#define VXUDPS_CHECKED_LEN 40
#define VXUDPS_RECV_SIZE 512
#define VXUDPS_NAME_MAX 99   /* characters of a name */
#define VXUDPS_MODEL_MAX 100 /* characters of a model text */
#define VXUDPS_SETUP_MAX (VXUDPS_PACKET_LEN + 3 + VXUDPS_NAME_MAX)
#define VXUDPS_EXTENDED_TYPE 31
#define VXUDPS_TEA_DELTA 0x9E3779B9u
#define VXUDPS_SETUP_PAUSE_MS 6000
#define VXUDPS_QUIET_MS 1000
#define VXUDPS_PORT_LOWEST 9901
#define VXUDPS_TCP_WAIT_MS 2000
#define VXUDPS_TCP_CHUNK 1024

/* ---- Packets and the check value (vxudps_tea.cpp, vxudps_packet.cpp). */

extern const vxudps_tea_key_t vxudps_default_search_key;
/* The search key of the setting VXUDPS_SEARCH_KEY, else the built-in one. */
void vxudps_load_search_key(vxudps_tea_key_t *key);
int vxudps_parse_key_words(const char *text, uint32_t out[4]);
extern const uint8_t vxudps_search_request[VXUDPS_PACKET_LEN];

void vxudps_tea_encipher(uint32_t v[2], const vxudps_tea_key_t *key);
/* Check value over bytes 0-39 of p: y then z, big-endian. */
void vxudps_check_value(const uint8_t *p, const vxudps_tea_key_t *key, uint8_t out[8]);
/* 0 when len >= 48 and bytes 40-47 equal the check value of bytes 0-39. */
int vxudps_check_packet(const uint8_t *p, size_t len, const vxudps_tea_key_t *key);

/* Appends the count bytes in the MAC form (count 6) or the dotted form
   (any other count) to text, a terminated text in a buffer of size bytes;
   cut to fit. */
void vxudps_format_address(const uint8_t *bytes, char *text, size_t size, int count);

/* Decodes one answer into *rec (cleared first) and its MAC bytes.
   -1 when it is shorter than 48 bytes or its check value fails. */
int vxudps_decode_answer(const uint8_t *p, size_t len, const vxudps_tea_key_t *key,
                         vxudps_record_t *rec, uint8_t mac[6]);
/* Reads an extended device's option list: bytes 48 .. len-1 of p. */
void vxudps_read_options(const uint8_t *p, size_t len, vxudps_record_t *rec);

/* 1 when no record of table[0..count-1] has this MAC text. */
int vxudps_is_new_module(const vxudps_record_t *table, int count, const char *mac);
/* Index of the first record with this MAC text, or -1. */
int vxudps_find_module(const vxudps_record_t *table, int count, const char *mac);

/* Builds a setup packet for found (whose MAC bytes are mac) from input; the
   sent option byte is written back into found->options. Returns its length. */
size_t vxudps_build_setup(vxudps_record_t *found, const uint8_t mac[6],
                          const vxudps_record_t *input, const vxudps_tea_key_t *search_key,
                          const vxudps_tea_key_t *setup_key, uint8_t out[VXUDPS_SETUP_MAX]);

/* ---- Model names and per-type defaults (vxudps_models.cpp). */

const char *vxudps_model_name(unsigned code);
int vxudps_default_cap_bit1(unsigned code);
int vxudps_default_cap_bit2(unsigned code);
int vxudps_default_cap_bit3(unsigned code);
int vxudps_default_cap_bit4(unsigned code);
int vxudps_default_cap_bit5(unsigned code);
int vxudps_default_has_name(unsigned code);
int vxudps_default_cap_bit6(unsigned code);
int vxudps_type_has_xml_name(unsigned code);

/* ---- Library state (vxudps_state.cpp). Fields marked "lock" are read and
   written only under the library lock. */

typedef struct vxudps_state {
    vxudps_record_t table[MAX_MODULES];     /* lock */
    uint8_t macs[MAX_MODULES][6];           /* lock */
    int count;                              /* lock */
    int valid_count;                        /* lock: records of the last successful search */
    int cursor;                             /* lock */
    vxudps_record_t setup_input;            /* lock */
    vx_error_t error;                       /* lock */
    vxudps_callback_t cb;                   /* lock */
    void *search_ctx, *setup_ctx;           /* lock */
    vxudps_tea_key_t search_key, setup_key; /* lock */
    int initialised;      /* lock: 1 from a successful init until the worker ended */
    int stop;             /* lock */
    int search_requested; /* lock */
    int setup_requested;  /* lock */
    int search_finished;  /* lock */
    int setup_finished;   /* lock */
    int worker_idle;      /* lock */
    int search_names;     /* lock: names option of the search */
    int setup_names;      /* lock: names option of the setup */
    vx_sem_t wake;        /* exists while initialised */
    vx_thread_t worker;   /* lock */
} vxudps_state_t;

extern vxudps_state_t vxudps_g;

/* The library lock exists from first use on and is never destroyed, so no
   thread can meet a released lock. */
void vxudps_lock(void);
void vxudps_unlock(void);

/* Last error of a failed platform call: errno at the call and its text. */
void vxudps_set_error(const char *message);
/* Same with an explicit error number. */
void vxudps_set_error_code(const char *message, int code);
/* Last error of a refusal: system code 0, empty system text. */
void vxudps_set_refusal(const char *message);

/* ---- Worker (vxudps_worker.cpp). */

void *vxudps_worker(void *arg);

/* 1 readable/writable, 0 timed out, -1 the wait failed. */
int vxudps_wait(vx_socket_t s, int write, int ms);

/* ---- Device name over HTTP (vxudps_tcp.cpp, vxudps_name.cpp). Worker only. */

int vxudps_tcp_connect(const char *ip, int port);
int vxudps_tcp_send(const char *bytes, size_t length);
/* Receives into buf (size bytes, always terminated); *length gets the bytes kept. */
int vxudps_tcp_recv(char *buf, size_t size, size_t *length);
void vxudps_tcp_close(void);

int vxudps_get_name(const char *ip, int port, char name[VXUDPS_NAME_SIZE], unsigned type);
int vxudps_set_name(const char *ip, int port, const char *name, unsigned type);

/* Finds the DeviceName element in text and writes its decoded content, cut
   to 99 bytes on a character boundary. -1 when the tags are missing or out
   of order. */
int vxudps_extract_name(const char *text, char name[VXUDPS_NAME_SIZE]);
/* Decodes the predefined entities and numeric character references of
   src[0..len-1] into dst (size bytes, terminated), as UTF-8. */
void vxudps_xml_decode(const char *src, size_t len, char *dst, size_t size);
/* Escapes &, < and > of the terminated text src into dst; -1 when it does
   not fit (dst then empty). */
int vxudps_xml_escape(const char *src, char *dst, size_t size);

VX_EXTERN_C_END

#endif

/* UDP discovery and setup library: one worker thread broadcasts a device
   search on port 9999 and collects the answers into a table of records, or
   broadcasts a setup packet that changes one device's network parameters.
   Requests return at once; outcomes arrive through the callbacks (on the
   worker thread, while the library lock is held) or by polling.
   Functions return 0 for success and -1 for failure; the reason is in the
   last-error record read with vxudps_error. */
#ifndef VXUDPS_H
#define VXUDPS_H

#include <stdint.h>

#include "vx_error.h"
#include "vx_export.h"
#include "vx_thread.h"

VX_EXTERN_C_BEGIN

#define UDPS_PORT 9999
#define MAX_MODULES 100
#define UDPS_XML_FILE_SIZE 100000

#define VXUDPS_NAME_SIZE 100
#define VXUDPS_ADDR_SIZE 16
#define VXUDPS_FIRMWARE_SIZE 12
#define VXUDPS_MODEL_SIZE 101
#define VXUDPS_MAC_SIZE 18

/* One decoded search answer (368 bytes, natural alignment). */
typedef struct vxudps_record {
    uint16_t port;      /* HTTP port */
    uint16_t cap_word5; /* capability word 5 */
    char name[VXUDPS_NAME_SIZE];
    char ip[VXUDPS_ADDR_SIZE];
    char mask[VXUDPS_ADDR_SIZE];
    char filter_ip[VXUDPS_ADDR_SIZE];
    char filter_mask[VXUDPS_ADDR_SIZE];
    char gateway[VXUDPS_ADDR_SIZE];
    char firmware[VXUDPS_FIRMWARE_SIZE]; /* "major.minor.patch" */
    uint8_t echo_bytes[8];               /* answer bytes 32-39 */
    uint8_t check[8];                    /* answer bytes 40-47 */
    char model[VXUDPS_MODEL_SIZE];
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

/* Check-value key: four TEA key words and the sum's increment. */
typedef struct vxudps_tea_key {
    uint32_t k[4];
    uint32_t delta;
} vxudps_tea_key_t;

/* Callbacks, called on the worker thread with the library lock held;
   a null pointer is not called. */
typedef struct vxudps_callback {
    void (*search_done)(void *ctx);
    void (*setup_done)(void *ctx);
    void (*search_failed)(void *ctx, const vx_error_t *error);
    void (*setup_failed)(void *ctx, const vx_error_t *error);
} vxudps_callback_t;

VX_EXPORT int vxudps_init(void);
VX_EXPORT int vxudps_uninit(void);
VX_EXPORT int vxudps_search(int names, void *ctx);
VX_EXPORT int vxudps_setup(const vxudps_record_t *record, int names, void *ctx);
VX_EXPORT int vxudps_record(vxudps_record_t **record);
VX_EXPORT int vxudps_record_copy(vxudps_record_t *record);
VX_EXPORT void vxudps_rewind(void);
VX_EXPORT int vxudps_search_finish(void);
VX_EXPORT int vxudps_setup_finish(void);
VX_EXPORT int vxudps_count(void);
VX_EXPORT int vxudps_error(vx_error_t *error);
VX_EXPORT void vxudps_error_print(void);
VX_EXPORT int vxudps_callback(const vxudps_callback_t *callbacks);
VX_EXPORT int vxudps_clr_callback_struct(vxudps_callback_t *callbacks);
VX_EXPORT int vxudps_clr_ptr(void *ctx);
VX_EXPORT void vxudps_set_tea_keys(uint32_t k0, uint32_t k1, uint32_t k2, uint32_t k3);
VX_EXPORT void vxudps_set_setup_tea_keys(uint32_t k0, uint32_t k1, uint32_t k2, uint32_t k3);

VX_EXTERN_C_END

#endif

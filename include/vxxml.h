/* XML device access library: connections to devices that serve values.xml
   and setup.xml over HTTP/1.0, parsed into fixed text structures.
   Every function returns 0 (or an id, index or count) for success and -1
   for failure; the reason is in the error record read with vxxml_error. */
#ifndef VXXML_H
#define VXXML_H

#include <stdint.h>

#include "vx_error.h"
#include "vx_export.h"
#include "vxxml_fields.h"

VX_EXTERN_C_BEGIN

/* ---- Limits. */
#define VXXML_ID_COUNT_MAX 100 /* connection slots; slot 0 is library-wide */
#define VXXML_MODULES_MAX 500  /* modules of a multi-module connection */
#define VXXML_AUTHENTICATE_MAX 100
#define VXXML_BUFFER_SIZE_MAX 20000
#define VXXML_LENGTH_MAX 20000
#define VXXML_ERROR_COUNT 90

/* ---- Finish types of vxxml_finish and vxxml_wait_finish. */
#define VXXML_FINISH_OPEN 0
#define VXXML_FINISH_VALUES 2
#define VXXML_FINISH_SETUP 4
#define VXXML_FINISH_SNMP_MANAGER 6
#define VXXML_FINISH_SEND 7
#define VXXML_FINISH_LOAD_VALUES 9
#define VXXML_FINISH_LOAD_SETUP 10

/* ---- Document structures: one text field per element path, width limit + 1;
   a list member is an array of capacity such fields. */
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

/* Element table row: the path and its id (= row number). */
typedef struct vxxml_element {
    const char *path;
    int32_t id;
} vxxml_element_t;

#define VXXML_VALUES_ELEMENT_COUNT 45
#define VXXML_SETUP_ELEMENT_COUNT 160
VX_EXPORT extern const vxxml_element_t vxxml_values_elements[VXXML_VALUES_ELEMENT_COUNT];
VX_EXPORT extern const vxxml_element_t vxxml_setup_elements[VXXML_SETUP_ELEMENT_COUNT];

/* ---- Callbacks, called on the connection's worker with no library lock
   held; index is -1 for a single-device connection or the module number.
   Data pointers are copies valid during the call only; null on failure. */
typedef void (*vxxml_values_callback_t)(int id, void *ctx, int index, vxxml_values_t *values,
                                        vxxml_values_count_t *counts);
typedef void (*vxxml_setup_callback_t)(int id, void *ctx, int index, vxxml_setup_t *setup,
                                       vxxml_setup_count_t *counts);
typedef void (*vxxml_done_callback_t)(int id, void *ctx);
typedef void (*vxxml_connect_callback_t)(int id, void *ctx, int index);
typedef void (*vxxml_fail_callback_t)(int id, void *ctx, int index, const vx_error_t *error);

typedef struct vxxml_callback {
    vxxml_values_callback_t values_read;
    vxxml_setup_callback_t setup_read;
    vxxml_done_callback_t all_values_done;
    vxxml_done_callback_t all_setup_done;
    vxxml_setup_callback_t setup_sent;
    vxxml_connect_callback_t connected;
    vxxml_fail_callback_t connect_failed;
} vxxml_callback_t;

/* Credentials (texts of at most 99 characters), trial-connect switch and
   callbacks of a connection or module; copied whole at open. */
typedef struct vxxml_settings {
    int test_connect;
    char get_user[VXXML_AUTHENTICATE_MAX];
    char get_password[VXXML_AUTHENTICATE_MAX];
    char set_user[VXXML_AUTHENTICATE_MAX];
    char set_password[VXXML_AUTHENTICATE_MAX];
    vxxml_callback_t callbacks;
} vxxml_settings_t;

/* Edit function of vxxml_send_setup_many, called per module. */
typedef void (*vxxml_edit_setup_t)(vxxml_setup_t *setup);

/* ---- Library, connections, jobs. */
VX_EXPORT int vxxml_init(void);
VX_EXPORT int vxxml_uninit(void);
VX_EXPORT void vxxml_count_ref2zero(void);
VX_EXPORT int vxxml_open(const char *host, int port, const vxxml_settings_t *settings, void *ctx);
VX_EXPORT int vxxml_close(int id);
VX_EXPORT void vxxml_close_for_callback(int id);
VX_EXPORT int vxxml_type_of(int id);
VX_EXPORT int vxxml_clr_settings_struct(vxxml_settings_t *settings);
VX_EXPORT int vxxml_finish(int id, unsigned type);
VX_EXPORT int vxxml_wait_finish(int id, unsigned type, int seconds);

/* ---- POST requests and the SNMP manager. */
VX_EXPORT int vxxml_send_setup_xml(int id, const char *xml, int length);
VX_EXPORT int vxxml_send_setup_xml_many(int id, const char *xml, int length);
VX_EXPORT int vxxml_send_setup(int id, const vxxml_setup_t *setup,
                               const vxxml_setup_count_t *counts);
VX_EXPORT int vxxml_send_setup_many(int id, vxxml_edit_setup_t edit);
VX_EXPORT int vxxml_set_snmp_manager(int id, const char *ip, int port);
VX_EXPORT int vxxml_get_snmp_manager(int id);
VX_EXPORT int vxxml_get_snmp_manager_cache(int id, char ip[16], int *port);

/* ---- Error records. */
VX_EXPORT int vxxml_error(int id, vx_error_t *out);
VX_EXPORT int vxxml_error_many(int id, int index, vx_error_t *out);
VX_EXPORT int vxxml_error_print(int id);
VX_EXPORT char *vx_error_i2s(int code, char *text);

/* ---- Requests, results, callbacks and credentials. */
VX_EXPORT int vxxml_get_values(int id);
VX_EXPORT int vxxml_get_setup(int id);
VX_EXPORT int vxxml_load_values(int id, const char *xml, int length);
VX_EXPORT int vxxml_load_setup(int id, const char *xml, int length);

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

VX_EXPORT int vxxml_get_module(int id, char ip[16], int *port);
VX_EXPORT int vxxml_clr_callback(int unused, vxxml_callback_t *table);
VX_EXPORT int vxxml_callback(int id, const vxxml_callback_t *table);
VX_EXPORT int vxxml_authenticate_get(int id, const char *user, const char *password);
VX_EXPORT int vxxml_authenticate_set(int id, const char *user, const char *password);

/* ---- Multi-module connections. */
VX_EXPORT int vxxml_open_many(void *ctx);
VX_EXPORT int vxxml_add_module(int id, const char *ip, int port, const vxxml_settings_t *settings);
VX_EXPORT int vxxml_active_modules(int id, const int *flags);
VX_EXPORT int vxxml_count_modules(int id);
VX_EXPORT int vxxml_get_module_many(int id, int index, char ip[16], int *port);
VX_EXPORT int vxxml_get_values_many_status(int id, int index, int *time);
VX_EXPORT int vxxml_get_setup_many_status(int id, int index, int *time);

VX_EXTERN_C_END

#endif

// Requests that queue a document job: fetch values or setup, or load a
// caller's text for parsing. Each returns at once; the worker runs the job.
#include <string.h>

#include "vxxml_internal.h"

namespace {

// Queues the GET of one document: its flag 0, its text emptied.
int queue_get(int id, int kind) {
    if (vxxml_check_id(id) != 0 || vxxml_lock_running(id) != 0) return -1;
    vxxml_connection_t *c = &vxxml_connections[id];
    if (kind == VXXML_DOC_VALUES) {
        c->done_values = VXXML_JOB_QUEUED;
        c->values_xml[0] = 0;
        c->values_len = 0;
    } else {
        c->done_setup = VXXML_JOB_QUEUED;
        c->snmp_request = 0;
        c->setup_xml[0] = 0;
        c->setup_len = 0;
    }
    vxxml_unlock(id);
    vxxml_post_work(id);
    return 0;
}

// Queues the parsing of the caller's text as a document of one kind.
int queue_load(int id, const char *xml, int length, int kind) {
    if (vxxml_check_id(id) != 0) return -1;
    if (length < 0 || length >= VXXML_TEXT_ROOM) {
        vxxml_set_error(id, VXXML_E_LENGTH_TOO_BIG);
        return -1;
    }
    if (!xml) {
        vxxml_set_error(id, VXXML_E_NULL_POINTER);
        return -1;
    }
    if (vxxml_lock_running(id) != 0) return -1;
    vxxml_connection_t *c = &vxxml_connections[id];
    char *text = kind == VXXML_DOC_VALUES ? c->values_xml : c->setup_xml;
    memcpy(text, xml, (size_t)length);
    text[length] = 0;
    if (kind == VXXML_DOC_VALUES) {
        c->values_len = length;
        c->done_load_values = VXXML_JOB_QUEUED;
    } else {
        c->setup_len = length;
        c->done_load_setup = VXXML_JOB_QUEUED;
    }
    vxxml_unlock(id);
    vxxml_post_work(id);
    return 0;
}

} // namespace

extern "C" {

int vxxml_get_values(int id) {
    return queue_get(id, VXXML_DOC_VALUES);
}

int vxxml_get_setup(int id) {
    return queue_get(id, VXXML_DOC_SETUP);
}

int vxxml_load_values(int id, const char *xml, int length) {
    return queue_load(id, xml, length, VXXML_DOC_VALUES);
}

int vxxml_load_setup(int id, const char *xml, int length) {
    return queue_load(id, xml, length, VXXML_DOC_SETUP);
}

} // extern "C"

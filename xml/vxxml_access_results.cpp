// The twenty result accessors: {values, setup} x {text, text copy, file,
// cache, cache copy}, each for the connection and for one module. They share
// one check (the error record, the job flag, the text) and differ only in
// what they hand out.
#include <limits.h>
#include <stdio.h>
#include <string.h>

#include "vxxml_internal.h"

namespace {

// Codes of a record that say nothing against the data of the last job.
bool accepted(int code) {
    switch (code) {
    case VXXML_E_NONE:
    case VXXML_E_ACTION_NOT_FINISHED:
    case VXXML_E_INDEX_NOT_VALID:
    case VXXML_E_FILE_NOT_FOUND:
    case VXXML_E_FILE_NOT_VALID:
    case VXXML_E_ID_NOT_FOUND:
    case VXXML_E_PASSWORD_TOO_LONG:
    case VXXML_E_USER_TOO_LONG:
        return true;
    default:
        return false;
    }
}

// What one accessor reads: the document's text and its parsed copy.
struct Source {
    char *text;
    int len;
    void *cache;
    void *counts;
};

// The checks of the connection's own accessors; 0 with src filled.
int check_single(int id, int kind, Source *src) {
    // A closed slot's caches are gone: THREAD_NOT_RUN.
    if (vxxml_check_id(id) != 0 || vxxml_lock_running(id) != 0) return -1;
    vxxml_connection_t *c = &vxxml_connections[id];
    // A record that tells why the last job failed stays as it is.
    if (!accepted(vxxml_errors[id].sdk_code)) {
        vxxml_unlock(id);
        return -1;
    }
    int values = kind == VXXML_DOC_VALUES;
    int code = (values ? c->done_values : c->done_setup) != VXXML_JOB_DONE
                   ? VXXML_E_ACTION_NOT_FINISHED
                   : VXXML_E_NONE;
    if (values)
        *src = {c->values_xml, c->values_len, vxxml_values_cache[id], vxxml_values_count_cache[id]};
    else
        *src = {c->setup_xml, c->setup_len, vxxml_setup_cache[id], vxxml_setup_count_cache[id]};
    if (!code) code = vxxml_text_code(src->text, src->len);
    vxxml_unlock(id);
    if (code) {
        vxxml_set_error(id, code);
        return -1;
    }
    return 0;
}

// The checks of a module's accessors; 0 with src filled.
int check_many(int id, int index, int kind, Source *src) {
    if (vxxml_check_id(id) != 0) return -1;
    vxxml_lock(id);
    if (index < 0 || index >= vxxml_module_count[id] || !vxxml_modules[id][index]) {
        vxxml_unlock(id);
        vxxml_set_error(id, VXXML_E_INDEX_NOT_VALID);
        return -1;
    }
    vxxml_module_t *m = vxxml_modules[id][index];
    // The module's failure becomes the connection's, so vxxml_error tells it.
    if (!accepted(m->error.sdk_code)) {
        vxxml_copy_error(id, &vxxml_errors[id], &m->error);
        vxxml_unlock(id);
        return -1;
    }
    if (kind == VXXML_DOC_VALUES)
        *src = {m->values_xml, m->values_len, &m->values, &m->values_counts};
    else
        *src = {m->setup_xml, m->setup_len, &m->setup, &m->setup_counts};
    int code = vxxml_text_code(src->text, src->len);
    vxxml_unlock(id);
    if (code) {
        vxxml_set_error(id, code);
        return -1;
    }
    return 0;
}

// Index of the connection itself in the helpers below; any other index,
// negative ones too, names a module.
const int kSelf = INT_MIN;

int check(int id, int index, int kind, Source *src) {
    return index == kSelf ? check_single(id, kind, src) : check_many(id, index, kind, src);
}

bool null_out(int id, const void *a, const void *b) {
    if (a && b) return false;
    vxxml_set_error(id >= 0 && id < VXXML_ID_COUNT_MAX ? id : 0, VXXML_E_NULL_POINTER);
    return true;
}

int get_xml(int id, int index, int kind, char **xml, int *length) {
    Source src;
    if (null_out(id, xml, length) || check(id, index, kind, &src) != 0) return -1;
    *xml = src.text;
    *length = src.len;
    return 0;
}

// The caller's buffer holds VXXML_TEXT_ROOM bytes: the text and its end.
int get_xml_copy(int id, int index, int kind, char *buffer, int *length) {
    Source src;
    if (null_out(id, buffer, length) || check(id, index, kind, &src) != 0) return -1;
    // While an exchange runs the length stands at the room it may fill; a
    // caller that reads too early still gets no byte past its buffer.
    int len = src.len < VXXML_TEXT_ROOM ? src.len : VXXML_TEXT_ROOM - 1;
    memcpy(buffer, src.text, (size_t)len);
    buffer[len] = 0;
    *length = len;
    return 0;
}

// The document as received: no header, no terminator.
int write_file(int id, const char *path, const char *text, int len) {
    FILE *f = path ? fopen(path, "w") : nullptr;
    if (!f) {
        vxxml_set_error(id, VXXML_E_FILE_OPEN);
        return -1;
    }
    int rc = 0;
    if (fwrite(text, 1, (size_t)len, f) != (size_t)len) {
        vxxml_set_error(id, VXXML_E_FILE_WRITE);
        rc = -1;
    }
    if (fclose(f) != 0 && rc == 0) {
        vxxml_set_error(id, VXXML_E_FILE_CLOSE);
        rc = -1;
    }
    return rc;
}

int get_to_file(int id, int index, int kind, const char *path) {
    Source src;
    if (check(id, index, kind, &src) != 0) return -1;
    return write_file(id, path, src.text, src.len);
}

// The parsed document: the connection's cache or the module's copy.
int get_parsed(int id, int index, int kind, const void *a, const void *b, Source *src) {
    if (null_out(id, a, b) || check(id, index, kind, src) != 0) return -1;
    if (!src->cache || !src->counts) {
        vxxml_set_error(id, VXXML_E_FILE_NOT_FOUND);
        return -1;
    }
    return 0;
}

template <typename Doc, typename Counts>
int get_cache(int id, int index, int kind, Doc **doc, Counts **counts) {
    Source src;
    if (get_parsed(id, index, kind, doc, counts, &src) != 0) return -1;
    if (index == kSelf) vxxml_cache_exposed(id, kind); // the caller may write into it
    *doc = static_cast<Doc *>(src.cache);
    *counts = static_cast<Counts *>(src.counts);
    return 0;
}

template <typename Doc, typename Counts>
int get_cache_copy(int id, int index, int kind, Doc *doc, Counts *counts) {
    Source src;
    if (get_parsed(id, index, kind, doc, counts, &src) != 0) return -1;
    memcpy(doc, src.cache, sizeof *doc);
    memcpy(counts, src.counts, sizeof *counts);
    return 0;
}

const int V = VXXML_DOC_VALUES, S = VXXML_DOC_SETUP;

} // namespace

extern "C" {

int vxxml_text_code(const char *text, int len) {
    if (len <= 0) return VXXML_E_FILE_NOT_FOUND;
    if (!memmem(text, (size_t)len, "<?xml ", 6)) return VXXML_E_FILE_NOT_VALID;
    return VXXML_E_NONE;
}

int vxxml_get_values_xml(int id, char **xml, int *length) {
    return get_xml(id, kSelf, V, xml, length);
}

int vxxml_get_setup_xml(int id, char **xml, int *length) {
    return get_xml(id, kSelf, S, xml, length);
}

int vxxml_get_values_xml_many(int id, int index, char **xml, int *length) {
    return get_xml(id, index, V, xml, length);
}

int vxxml_get_setup_xml_many(int id, int index, char **xml, int *length) {
    return get_xml(id, index, S, xml, length);
}

int vxxml_get_values_xml_copy(int id, char *buffer, int *length) {
    return get_xml_copy(id, kSelf, V, buffer, length);
}

int vxxml_get_setup_xml_copy(int id, char *buffer, int *length) {
    return get_xml_copy(id, kSelf, S, buffer, length);
}

int vxxml_get_values_xml_many_copy(int id, int index, char *buffer, int *length) {
    return get_xml_copy(id, index, V, buffer, length);
}

int vxxml_get_setup_xml_many_copy(int id, int index, char *buffer, int *length) {
    return get_xml_copy(id, index, S, buffer, length);
}

int vxxml_get_values_to_file(int id, const char *path) {
    return get_to_file(id, kSelf, V, path);
}

int vxxml_get_setup_to_file(int id, const char *path) {
    return get_to_file(id, kSelf, S, path);
}

int vxxml_get_values_to_file_many(int id, int index, const char *path) {
    return get_to_file(id, index, V, path);
}

int vxxml_get_setup_to_file_many(int id, int index, const char *path) {
    return get_to_file(id, index, S, path);
}

int vxxml_get_values_cache(int id, vxxml_values_t **values, vxxml_values_count_t **counts) {
    return get_cache(id, kSelf, V, values, counts);
}

int vxxml_get_setup_cache(int id, vxxml_setup_t **setup, vxxml_setup_count_t **counts) {
    return get_cache(id, kSelf, S, setup, counts);
}

int vxxml_get_values_cache_many(int id, int index, vxxml_values_t **values,
                                vxxml_values_count_t **counts) {
    return get_cache(id, index, V, values, counts);
}

int vxxml_get_setup_cache_many(int id, int index, vxxml_setup_t **setup,
                               vxxml_setup_count_t **counts) {
    return get_cache(id, index, S, setup, counts);
}

int vxxml_get_values_cache_copy(int id, vxxml_values_t *values, vxxml_values_count_t *counts) {
    return get_cache_copy(id, kSelf, V, values, counts);
}

int vxxml_get_setup_cache_copy(int id, vxxml_setup_t *setup, vxxml_setup_count_t *counts) {
    return get_cache_copy(id, kSelf, S, setup, counts);
}

int vxxml_get_values_cache_many_copy(int id, int index, vxxml_values_t *values,
                                     vxxml_values_count_t *counts) {
    return get_cache_copy(id, index, V, values, counts);
}

int vxxml_get_setup_cache_many_copy(int id, int index, vxxml_setup_t *setup,
                                    vxxml_setup_count_t *counts) {
    return get_cache_copy(id, index, S, setup, counts);
}

} // extern "C"

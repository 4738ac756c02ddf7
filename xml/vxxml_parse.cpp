// SAX parsing of values.xml and setup.xml into a connection's caches. One
// parse runs at a time (slot 0's lock): the handlers take no context of
// their own, so the state is process-wide.
#include <libxml/parser.h>
#include <libxml/xmlversion.h>
#include <pthread.h>
#include <stdlib.h>
#include <string.h>

#include "vxxml_internal.h"
#include "vxxml_path.h"

namespace {

// Longest text run kept of one element occurrence: every field takes fewer.
const int kRunMax = 152;

struct ListEntry {
    const char *path;
    int count; // index of the count field
    int capacity;
};

#define VXXML_LIST_ROW(name, cap) {"Root_" #name "_Entry", 0, cap},
ListEntry values_lists[] = {VXXML_VALUES_LISTS(VXXML_LIST_ROW)};
ListEntry setup_lists[] = {VXXML_SETUP_LISTS(VXXML_LIST_ROW)};
const int kValuesLists = sizeof values_lists / sizeof values_lists[0];
const int kSetupLists = sizeof setup_lists / sizeof setup_lists[0];
pthread_once_t once = PTHREAD_ONCE_INIT;

void init_once() {
    for (int i = 0; i < kValuesLists; i++) values_lists[i].count = i;
    for (int i = 0; i < kSetupLists; i++) setup_lists[i].count = i;
    xmlInitParser();
}

struct ParseState {
    int id;
    int kind;
    int entry;
    const vxxml_field_t *fields;
    char *base;      // the structure being filled
    int32_t *counts; // its count fields
    const ListEntry *lists;
    int nlists;
    vxxml_path_t path;
    char last_entry[VXXML_PATH_ROOM];
    int row[VXXML_PATH_DEPTH_MAX];       // element row per kept depth, -1 none
    unsigned hash[VXXML_PATH_DEPTH_MAX]; // hash of the path per kept depth
    int cur_row;                         // row of the innermost element, -1 none
    // The text run of the current element occurrence, stored whole when it
    // ends (or a child begins) and dropped whole when it does not fit.
    char run[kRunMax];
    int run_len;
    int run_over;
};
ParseState st;

// libxml2 2.9 still delivers some events after a fatal error; once the
// document has stopped being well-formed nothing more is stored.
bool stopped(void *ctx) {
    xmlParserCtxtPtr c = static_cast<xmlParserCtxtPtr>(ctx);
    return c && (!c->wellFormed || c->disableSAX);
}

void store(int row, const char *text, int n) {
    const vxxml_field_t *f = &st.fields[row];
    char *field = st.base + f->offset;
    if (f->list >= 0) {
        if (st.entry < 0 || st.entry >= f->capacity) return;
        field += (size_t)st.entry * f->width;
    }
    int cur = (int)strnlen(field, f->width);
    if (cur + n >= f->limit) return;
    memcpy(field + cur, text, n);
    field[cur + n] = 0;
}

void flush_run() {
    if (st.cur_row >= 0 && st.run_len > 0 && !st.run_over) store(st.cur_row, st.run, st.run_len);
    st.run_len = 0;
    st.run_over = 0;
}

void top_row() {
    const vxxml_path_t *p = &st.path;
    st.cur_row = (vxxml_path_valid(p) && p->kept > 0) ? st.row[p->kept - 1] : -1;
}

void on_start(void *ctx, const xmlChar *name, const xmlChar **) {
    if (stopped(ctx)) return;
    flush_run();
    const char *n = reinterpret_cast<const char *>(name);
    vxxml_path_t *p = &st.path;
    vxxml_path_push(p, n);
    if (vxxml_path_valid(p)) {
        int k = p->kept - 1;
        int from = p->start[k]; // the "_" and the name just added
        unsigned h = vxxml_path_hash(k ? st.hash[k - 1] : VXXML_PATH_HASH_START, p->text + from,
                                     p->len - from);
        st.hash[k] = h;
        st.row[k] = vxxml_element_find_hashed(st.kind, p->text, p->len, h);
        if (strcmp(n, "Entry") == 0) {
            if (strcmp(p->text, st.last_entry) != 0) st.entry = 0;
            memcpy(st.last_entry, p->text, (size_t)p->len + 1);
        }
    }
    top_row();
}

void on_end(void *ctx, const xmlChar *name) {
    if (stopped(ctx)) return;
    flush_run();
    if (strcmp(reinterpret_cast<const char *>(name), "Entry") == 0) {
        for (int i = 0; i < st.nlists; i++) {
            if (strcmp(st.lists[i].path, st.last_entry) != 0) continue;
            int32_t *count = &st.counts[st.lists[i].count];
            if (*count < st.lists[i].capacity) {
                ++*count;
                st.entry = *count;
            } else {
                st.entry = st.lists[i].capacity; // later entries are dropped
            }
            break;
        }
    }
    vxxml_path_pop(&st.path);
    top_row();
}

void on_chars(void *ctx, const xmlChar *text, int len) {
    if (stopped(ctx) || st.cur_row < 0 || len <= 0) return;
    if (st.run_over || st.run_len + len > kRunMax) {
        st.run_over = 1;
        return;
    }
    memcpy(st.run + st.run_len, text, (size_t)len);
    st.run_len += len;
}

} // namespace

extern "C" {

void vxxml_rewrite_root(char *text, int length, int kind) {
    const char *pattern = kind == VXXML_DOC_VALUES ? "<val:Root" : "<set:Root";
    if (!text) return;
    if (length < 10) return;
    // A match may start at length - 10 at the latest.
    char *at = static_cast<char *>(memmem(text, (size_t)length - 1, pattern, 9));
    if (!at) return;
    char *gt = static_cast<char *>(memchr(at, '>', (size_t)(text + length - at)));
    if (!gt) return;
    memset(at, ' ', (size_t)(gt - at) + 1);
    memcpy(at, "<Root>", 6);
}

int vxxml_parse(int id, char *text, int length, int kind) {
    if (kind != VXXML_DOC_VALUES && kind != VXXML_DOC_SETUP) return -1;
    pthread_once(&once, init_once);
    if (id < 1 || id >= VXXML_ID_COUNT_MAX) return -1;
    st.id = id;
    st.kind = kind;
    st.entry = 0;
    vxxml_path_reset(&st.path);
    st.last_entry[0] = 0;
    st.cur_row = -1;
    st.run_len = 0;
    st.run_over = 0;

    if (kind == VXXML_DOC_VALUES) {
        if (!vxxml_values_count_cache[id])
            vxxml_values_count_cache[id] =
                static_cast<vxxml_values_count_t *>(calloc(1, sizeof(vxxml_values_count_t)));
        if (vxxml_values_count_cache[id] && !vxxml_values_cache[id])
            vxxml_values_cache[id] =
                static_cast<vxxml_values_t *>(calloc(1, sizeof(vxxml_values_t)));
        if (!vxxml_values_count_cache[id] || !vxxml_values_cache[id]) {
            vxxml_set_error(id, 5);
            return -1;
        }
        memset(vxxml_values_cache[id], 0, sizeof(vxxml_values_t));
        memset(vxxml_values_count_cache[id], 0, sizeof(vxxml_values_count_t));
        st.fields = vxxml_values_fields;
        st.base = reinterpret_cast<char *>(vxxml_values_cache[id]);
        st.counts = reinterpret_cast<int32_t *>(vxxml_values_count_cache[id]);
        st.lists = values_lists;
        st.nlists = kValuesLists;
    } else {
        if (!vxxml_setup_count_cache[id])
            vxxml_setup_count_cache[id] =
                static_cast<vxxml_setup_count_t *>(calloc(1, sizeof(vxxml_setup_count_t)));
        if (vxxml_setup_count_cache[id] && !vxxml_setup_cache[id])
            vxxml_setup_cache[id] = static_cast<vxxml_setup_t *>(calloc(1, sizeof(vxxml_setup_t)));
        if (!vxxml_setup_count_cache[id] || !vxxml_setup_cache[id]) {
            vxxml_set_error(id, 5);
            return -1;
        }
        memset(vxxml_setup_cache[id], 0, sizeof(vxxml_setup_t));
        memset(vxxml_setup_count_cache[id], 0, sizeof(vxxml_setup_count_t));
        st.fields = vxxml_setup_fields;
        st.base = reinterpret_cast<char *>(vxxml_setup_cache[id]);
        st.counts = reinterpret_cast<int32_t *>(vxxml_setup_count_cache[id]);
        st.lists = setup_lists;
        st.nlists = kSetupLists;
    }

    xmlCheckVersion(20627);
    int len = text && length > 0 ? (int)strnlen(text, (size_t)length) : 0;
    vxxml_rewrite_root(text, len, kind);
    xmlSAXHandler sax;
    memset(&sax, 0, sizeof sax);
    sax.startElement = on_start;
    sax.endElement = on_end;
    sax.characters = on_chars;
    int r = len > 0 ? xmlSAXUserParseMemory(&sax, nullptr, text, len) : -1;
    // A run the document never ended (cut off, or stopped by an error) may
    // be a fragment: it is not stored.
    st.run_len = 0;
    if (r < 0) {
        vxxml_set_error(id, 45);
        return -1;
    }
    return 0;
}

} // extern "C"

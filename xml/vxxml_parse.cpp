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
    int32_t *counts; // count fields of the structure being filled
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
ParseState vxxml_parse_state;
ParseState &st = vxxml_parse_state;

// libxml2 2.9 still delivers some events after a fatal error; once the
// document has stopped being well-formed nothing more is stored.
bool stopped(void *ctx) {
    xmlParserCtxtPtr c = static_cast<xmlParserCtxtPtr>(ctx);
    return c && (!c->wellFormed || c->disableSAX);
}

// Appends a text to the field of element row at entry: dropped when it
// would bring the field to its limit or the entry lies beyond the list.
void store_text(const vxxml_field_t *fields, int rows, char *base, int row, int entry,
                const char *text, int n) {
    if (!base || row < 0 || row >= rows) return;
    const vxxml_field_t *f = &fields[row];
    char *field = base + f->offset;
    if (f->list >= 0) {
        if (entry < 0 || entry >= f->capacity) return;
        field += (size_t)entry * f->width;
    }
    int cur = (int)strnlen(field, f->width);
    if (cur + n >= f->limit) return;
    memcpy(field + cur, text, n);
    field[cur + n] = 0;
}

void vxxml_store_values_text(int row, int entry, const char *text, int n) {
    store_text(vxxml_values_fields, VXXML_VALUES_ELEMENT_COUNT,
               reinterpret_cast<char *>(vxxml_values_cache[st.id]), row, entry, text, n);
}

void vxxml_store_setup_text(int row, int entry, const char *text, int n) {
    store_text(vxxml_setup_fields, VXXML_SETUP_ELEMENT_COUNT,
               reinterpret_cast<char *>(vxxml_setup_cache[st.id]), row, entry, text, n);
}

void flush_run() {
    if (st.cur_row >= 0 && st.run_len > 0 && !st.run_over) {
        if (st.kind == VXXML_DOC_VALUES)
            vxxml_store_values_text(st.cur_row, st.entry, st.run, st.run_len);
        else
            vxxml_store_setup_text(st.cur_row, st.entry, st.run, st.run_len);
    }
    st.run_len = 0;
    st.run_over = 0;
}

void top_row() {
    const vxxml_path_t *p = &st.path;
    st.cur_row = (vxxml_path_valid(p) && p->kept > 0) ? st.row[p->kept - 1] : -1;
}

// The list whose Entry path this is, or null.
const ListEntry *list_of(const char *entry_path) {
    for (int i = 0; i < st.nlists; i++)
        if (strcmp(st.lists[i].path, entry_path) == 0) return &st.lists[i];
    return nullptr;
}

void vxxml_sax_start_element(void *ctx, const xmlChar *name, const xmlChar **) {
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
            // An Entry of another list starts at that list's count: 0 the
            // first time; a list met again goes on after its stored entries
            // instead of writing into entry 0 again.
            if (strcmp(p->text, st.last_entry) != 0) {
                const ListEntry *l = list_of(p->text);
                st.entry = l ? st.counts[l->count] : 0;
            }
            memcpy(st.last_entry, p->text, (size_t)p->len + 1);
        }
    }
    top_row();
}

void vxxml_sax_end_element(void *ctx, const xmlChar *name) {
    if (stopped(ctx)) return;
    flush_run();
    if (strcmp(reinterpret_cast<const char *>(name), "Entry") == 0) {
        const ListEntry *l = list_of(st.last_entry);
        if (l) {
            int32_t *count = &st.counts[l->count];
            if (*count < l->capacity) {
                ++*count;
                st.entry = *count;
            } else {
                st.entry = l->capacity; // later entries are dropped
            }
        }
    }
    vxxml_path_pop(&st.path);
    top_row();
}

void vxxml_sax_characters(void *ctx, const xmlChar *text, int len) {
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
            vxxml_set_error(id, VXXML_E_MEMORY_NOT_FOUND);
            return -1;
        }
        memset(vxxml_values_cache[id], 0, sizeof(vxxml_values_t));
        memset(vxxml_values_count_cache[id], 0, sizeof(vxxml_values_count_t));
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
            vxxml_set_error(id, VXXML_E_MEMORY_NOT_FOUND);
            return -1;
        }
        memset(vxxml_setup_cache[id], 0, sizeof(vxxml_setup_t));
        memset(vxxml_setup_count_cache[id], 0, sizeof(vxxml_setup_count_t));
        st.counts = reinterpret_cast<int32_t *>(vxxml_setup_count_cache[id]);
        st.lists = setup_lists;
        st.nlists = kSetupLists;
    }

    xmlCheckVersion(20627);
    int len = text && length > 0 ? (int)strnlen(text, (size_t)length) : 0;
    vxxml_rewrite_root(text, len, kind);
    xmlSAXHandler sax;
    memset(&sax, 0, sizeof sax);
    sax.startElement = vxxml_sax_start_element;
    sax.endElement = vxxml_sax_end_element;
    sax.characters = vxxml_sax_characters;
    int r = len > 0 ? xmlSAXUserParseMemory(&sax, nullptr, text, len) : -1;
    // A run the document never ended (cut off, or stopped by an error) may
    // be a fragment: it is not stored.
    st.run_len = 0;
    if (r < 0) {
        vxxml_set_error(id, VXXML_E_XML_NOT_VALID);
        return -1;
    }
    return 0;
}

} // extern "C"

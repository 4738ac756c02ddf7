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
#include "vxxml_tree.h"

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

// Per kind, the list whose Entry path a tree node is, or null.
const ListEntry *node_list[2][VXXML_TREE_NODES_MAX];

void map_lists(int kind, ListEntry *lists, int n) {
    const vxxml_tree_t *t = vxxml_element_tree(kind);
    for (int i = 0; i < n; i++) {
        lists[i].count = i;
        int node = vxxml_tree_find(t, lists[i].path, (int)strlen(lists[i].path));
        if (node >= 0) node_list[kind][node] = &lists[i];
    }
}

void init_once() {
    map_lists(VXXML_DOC_VALUES, values_lists, kValuesLists);
    map_lists(VXXML_DOC_SETUP, setup_lists, kSetupLists);
    xmlInitParser();
}

struct ParseState {
    int id;
    int kind;
    int entry;
    int32_t *counts; // count fields of the structure being filled
    const vxxml_tree_t *tree;
    vxxml_name_memo_t memo;
    const ListEntry *const *lists; // by node
    vxxml_path_t path;
    // The last Entry path: its node, and its text only when it has none.
    int last_node;
    const ListEntry *last_list;
    char last_entry[VXXML_PATH_ROOM];
    int node[VXXML_PATH_DEPTH_MAX]; // tree node per kept depth
    int row[VXXML_PATH_DEPTH_MAX];  // its row, -1 none
    int cur_row;                    // row of the innermost element, -1 none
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

// What the parses of a connection wrote into its caches since a whole
// clear: per element row, the entries (1 for a single) that may hold text.
// Only the parse writes the element fields of a cache, so the next parse
// clears just these; once a caller has been handed a pointer into a cache
// (vxxml_cache_exposed), that cache is cleared whole once more.
unsigned char values_dirty[VXXML_ID_COUNT_MAX][VXXML_VALUES_ELEMENT_COUNT];
unsigned char setup_dirty[VXXML_ID_COUNT_MAX][VXXML_SETUP_ELEMENT_COUNT];
int exposed[VXXML_ID_COUNT_MAX][2];

// Appends a text to the field of element row at entry: dropped when it
// would bring the field to its limit or the entry lies beyond the list.
void store_text(const vxxml_field_t *fields, int rows, char *base, unsigned char *dirty, int row,
                int entry, const char *text, int n) {
    if (!base || row < 0 || row >= rows) return;
    const vxxml_field_t *f = &fields[row];
    char *field = base + f->offset;
    if (f->list >= 0) {
        if (entry < 0 || entry >= f->capacity) return;
        field += (size_t)entry * f->width;
    } else {
        entry = 0;
    }
    int cur = field[0] ? (int)strnlen(field, f->width) : 0;
    if (cur + n >= f->limit) return;
    memcpy(field + cur, text, n);
    field[cur + n] = 0;
    if (dirty[row] <= entry) dirty[row] = (unsigned char)(entry + 1);
}

void vxxml_store_values_text(int row, int entry, const char *text, int n) {
    store_text(vxxml_values_fields, VXXML_VALUES_ELEMENT_COUNT,
               reinterpret_cast<char *>(vxxml_values_cache[st.id]), values_dirty[st.id], row, entry,
               text, n);
}

void vxxml_store_setup_text(int row, int entry, const char *text, int n) {
    store_text(vxxml_setup_fields, VXXML_SETUP_ELEMENT_COUNT,
               reinterpret_cast<char *>(vxxml_setup_cache[st.id]), setup_dirty[st.id], row, entry,
               text, n);
}

// Clears a cache structure to zeros: whole when it was handed out, else
// the fields the last parses wrote, and time_last_read.
void clear_cache(int id, int kind, void *cache, size_t size) {
    unsigned char *dirty = kind == VXXML_DOC_VALUES ? values_dirty[id] : setup_dirty[id];
    int rows = kind == VXXML_DOC_VALUES ? VXXML_VALUES_ELEMENT_COUNT : VXXML_SETUP_ELEMENT_COUNT;
    if (__atomic_exchange_n(&exposed[id][kind], 0, __ATOMIC_ACQ_REL)) {
        memset(cache, 0, size);
        memset(dirty, 0, (size_t)rows);
        return;
    }
    const vxxml_field_t *fields =
        kind == VXXML_DOC_VALUES ? vxxml_values_fields : vxxml_setup_fields;
    char *base = static_cast<char *>(cache);
    memset(base, 0, sizeof(int32_t)); // time_last_read, written by the jobs
    for (int r = 0; r < rows; r++) {
        if (!dirty[r]) continue;
        memset(base + fields[r].offset, 0, (size_t)dirty[r] * fields[r].width);
        dirty[r] = 0;
    }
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

bool is_entry(const char *name, int n) {
    return n == 5 && memcmp(name, "Entry", 5) == 0;
}

// The same for a zero-terminated name.
bool is_entry_z(const char *s) {
    return s[0] == 'E' && s[1] == 'n' && s[2] == 't' && s[3] == 'r' && s[4] == 'y' && s[5] == 0;
}

void vxxml_sax_start_element(void *ctx, const xmlChar *name, const xmlChar **) {
    if (stopped(ctx)) return;
    flush_run();
    const char *s = reinterpret_cast<const char *>(name);
    vxxml_name_memo_slot_t *info = vxxml_memo_get(&st.memo, ctx, name);
    int n = info->n;
    vxxml_path_t *p = &st.path;
    vxxml_path_push_n(p, s, (size_t)n);
    if (vxxml_path_valid(p)) {
        int k = p->kept - 1;
        int parent = k ? st.node[k - 1] : VXXML_TREE_TOP;
        int node = vxxml_memo_step(st.tree, info, parent, p->text, p->len, &st.row[k]);
        st.node[k] = node;
        if (is_entry(s, n)) {
            // An Entry of another list starts at that list's count: 0 the
            // first time; a list met again goes on after its stored entries
            // instead of writing into entry 0 again.
            bool other = (node >= 0 || st.last_node >= 0) ? node != st.last_node
                                                          : strcmp(p->text, st.last_entry) != 0;
            const ListEntry *l = node >= 0 ? st.lists[node] : nullptr;
            if (other) st.entry = l ? st.counts[l->count] : 0;
            st.last_node = node;
            st.last_list = l;
            if (node < 0) memcpy(st.last_entry, p->text, (size_t)p->len + 1);
        }
    }
    top_row();
}

void vxxml_sax_end_element(void *ctx, const xmlChar *name) {
    if (stopped(ctx)) return;
    flush_run();
    if (st.last_list && is_entry_z(reinterpret_cast<const char *>(name))) {
        const ListEntry *l = st.last_list;
        int32_t *count = &st.counts[l->count];
        if (*count < l->capacity) {
            ++*count;
            st.entry = *count;
        } else {
            st.entry = l->capacity; // later entries are dropped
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

void vxxml_cache_exposed(int id, int kind) {
    if (id < 0 || id >= VXXML_ID_COUNT_MAX || (kind != VXXML_DOC_VALUES && kind != VXXML_DOC_SETUP))
        return;
    __atomic_store_n(&exposed[id][kind], 1, __ATOMIC_RELEASE);
}

void vxxml_parse_prepare(int id, int kind) {
    if (id < 1 || id >= VXXML_ID_COUNT_MAX) return;
    if (kind == VXXML_DOC_VALUES && vxxml_values_cache[id])
        clear_cache(id, kind, vxxml_values_cache[id], sizeof(vxxml_values_t));
    else if (kind == VXXML_DOC_SETUP && vxxml_setup_cache[id])
        clear_cache(id, kind, vxxml_setup_cache[id], sizeof(vxxml_setup_t));
}

void vxxml_rewrite_root(char *text, int length, int kind) {
    const char *pattern = kind == VXXML_DOC_VALUES ? "<val:Root" : "<set:Root";
    if (!text) return;
    if (length < 10) return;
    // A match may start at length - 10 at the latest. Every match has its
    // one ':' at its fifth byte, and colons are rare in a document: the
    // first colon that is part of a match gives the first match.
    const char *from = text + 4, *last = text + length - 6;
    char *at = nullptr;
    while (from <= last) {
        const char *c = static_cast<const char *>(memchr(from, ':', (size_t)(last - from + 1)));
        if (!c) break;
        if (memcmp(c - 4, pattern, 9) == 0) {
            at = const_cast<char *>(c - 4);
            break;
        }
        from = c + 1;
    }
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
    st.tree = vxxml_element_tree(kind);
    vxxml_memo_start(&st.memo, st.tree);
    st.lists = node_list[kind];
    st.last_node = VXXML_TREE_NONE;
    st.last_list = nullptr;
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
        clear_cache(id, kind, vxxml_values_cache[id], sizeof(vxxml_values_t));
        memset(vxxml_values_count_cache[id], 0, sizeof(vxxml_values_count_t));
        st.counts = reinterpret_cast<int32_t *>(vxxml_values_count_cache[id]);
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
        clear_cache(id, kind, vxxml_setup_cache[id], sizeof(vxxml_setup_t));
        memset(vxxml_setup_count_cache[id], 0, sizeof(vxxml_setup_count_t));
        st.counts = reinterpret_cast<int32_t *>(vxxml_setup_count_cache[id]);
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

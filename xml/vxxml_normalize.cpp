// Setup normaliser: two SAX passes over a setup text. Pass 1 records every
// Idx element's text with the start tag that contains it; pass 2 writes the
// document again without the read-only elements and the Idx elements, and
// puts each recorded Idx right after the start tag of its own parent.
#include <libxml/parser.h>
#include <libxml/xmlversion.h>
#include <pthread.h>
#include <string.h>

#include "vx_xmltext.h"
#include "vxxml_internal.h"
#include "vxxml_path.h"
#include "vxxml_tree.h"

namespace {

const char *const vxxml_readonly_paths[] = {
    "Root_Agent",
    "Root_BinaryInSet_Entry_Value",
    "Root_BinaryInSet_Entry_State",
    "Root_BinaryOutSet_Entry_Type",
    "Root_SenSet_Entry_Value",
    "Root_SenSet_Entry_Units",
    "Root_SenSet_Entry_State",
    "Root_Network_IPAddr",
    "Root_Network_Submask",
    "Root_Network_Gateway",
    "Root_Network_HTTPport",
    "Root_Network_DHCP",
    "Root_Time_TimeShift",
    "Root_Time_Date",
    "Root_Time_Time",
    "Root_MIBIISysGroup_SysName",
    "Root_User_Entry_Idx",
    "Root_User_Entry_Name",
    "Root_User_Entry_Pswd",
};
const int kReadOnlyCount = sizeof vxxml_readonly_paths / sizeof vxxml_readonly_paths[0];

const char kDecl[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
const int kOutMax = VXXML_TEXT_ROOM - 1; // characters of the output text
const int kItemMax = 999;                // Idx elements one setup may carry
const int kValueMax = 99;                // characters of one Idx text

struct vxxml_norm_item_t {
    int parent; // sequence number of the parent's start tag, -1 none
    int len;
    char value[kValueMax + 1];
};

struct NormState {
    int pass;
    vxxml_path_t path;
    int seq;                           // start tags seen in this pass
    int seq_at[VXXML_PATH_DEPTH_MAX];  // sequence number per kept depth
    int node_at[VXXML_PATH_DEPTH_MAX]; // pass 2: read-only tree node per kept depth
    vxxml_name_memo_t memo;
    int quiet;     // depth whose element is left out; 0 none
    int idx_depth; // pass 1: depth of the Idx being read
    int idx_item;
    vxxml_norm_item_t items[kItemMax];
    int nitems;
    int order[kItemMax];        // items by parent, for pass 2
    int order_parent[kItemMax]; // the parent of each, beside it for the start tags' check
    int next;                   // pass 2: next entry of order
    bool shortage;
    bool overrun;
    // The text of pass 2 with runs of line feeds already cut to one (and
    // none at its start: the declaration before it ends with one). The
    // limit applies to the text as written, before the cut.
    char out[VXXML_TEXT_ROOM];
    int out_len;
    int written; // characters written, line feeds cut or not
};
NormState vxxml_norm_state;
NormState &ns = vxxml_norm_state;
pthread_mutex_t norm_lock = PTHREAD_MUTEX_INITIALIZER;
pthread_once_t once = PTHREAD_ONCE_INIT;
// The read-only paths as a tree: value 1 marks a read-only path, -1 a
// prefix of one.
vxxml_tree_t ro_tree;

void init_once() {
    vxxml_tree_clear(&ro_tree);
    for (int i = 0; i < kReadOnlyCount; i++) vxxml_tree_add(&ro_tree, vxxml_readonly_paths[i], 1);
    xmlInitParser();
}

bool stopped(void *ctx) {
    xmlParserCtxtPtr c = static_cast<xmlParserCtxtPtr>(ctx);
    return c && (!c->wellFormed || c->disableSAX);
}

// A node of the read-only tree whose value is 1 is a read-only path.
bool vxxml_norm_is_readonly(int node, int value) {
    return node >= 0 && value > 0;
}

// Counts n characters to write: false once the text has grown past its
// limit. The cut text is never longer than the written one, so what fits
// the count fits the buffer.
bool room_for(size_t n) {
    if (ns.overrun || (size_t)ns.written + n > (size_t)kOutMax) {
        ns.overrun = true;
        return false;
    }
    ns.written += (int)n;
    return true;
}

// n characters that hold no line feed.
void put_plain(const char *s, size_t n) {
    memcpy(ns.out + ns.out_len, s, n);
    ns.out_len += (int)n;
}

// A line feed, unless the text so far ends with one.
void put_lf() {
    if (ns.out_len > 0 && ns.out[ns.out_len - 1] != '\n') ns.out[ns.out_len++] = '\n';
}

void put(const char *s, size_t n) {
    if (!room_for(n)) return;
    put_plain(s, n);
}

// Per byte of character data: 1 written as a reference (vx_xml_char_ref),
// 2 a line feed, 0 as it is.
struct TextTable {
    unsigned char kind[256];
    TextTable() {
        for (int c = 0; c < 256; c++) kind[c] = vx_xml_char_ref((char)c) != nullptr ? 1 : 0;
        kind[(unsigned char)'\n'] = 2;
    }
};
const TextTable text_table;

// Called for every piece of text and every tag: kept inline in the handlers.
#define VXXML_NORM_INLINE inline __attribute__((always_inline))

VXXML_NORM_INLINE void put_text(const char *s, size_t n) {
    if (n == 1 && text_table.kind[(unsigned char)s[0]] != 1) {
        // Most pieces are the line feed between two tags.
        if (!room_for(1)) return;
        if (s[0] == '\n')
            put_lf();
        else
            ns.out[ns.out_len++] = s[0];
        return;
    }
    size_t from = 0;
    for (size_t i = 0; i < n; i++) {
        unsigned char k = text_table.kind[(unsigned char)s[i]];
        if (!k) continue;
        if (!room_for(i - from)) return;
        put_plain(s + from, i - from);
        if (k == 1) {
            const char *ref = vx_xml_char_ref(s[i]);
            put(ref, strlen(ref));
        } else if (room_for(1)) {
            put_lf();
        }
        from = i + 1;
    }
    if (room_for(n - from)) put_plain(s + from, n - from);
}

// A start tag (end false) or an end tag in one append.
VXXML_NORM_INLINE void put_tag(bool end, const char *name, size_t n) {
    size_t total = (end ? 3 : 2) + n;
    if (!room_for(total)) return;
    char *o = ns.out + ns.out_len;
    *o++ = '<';
    if (end) *o++ = '/';
    vxxml_copy_short(o, name, n);
    o[n] = '>';
    ns.out_len += (int)total;
}

bool is_idx(const char *name, int n) {
    return n == 3 && memcmp(name, "Idx", 3) == 0;
}

int parent_seq() {
    const vxxml_path_t *p = &ns.path;
    return (vxxml_path_valid(p) && p->kept > 0) ? ns.seq_at[p->kept - 1] : -1;
}

// Pass 1 needs of the path only its depths and whether it fits.
// The name is measured, not learnt by the memo: learning also looks it up
// in the read-only tree, which this pass does not need.
void start_pass1(const char *name) {
    size_t n = strlen(name);
    int my_seq = ++ns.seq;
    if (is_idx(name, (int)n)) {
        if (ns.nitems >= kItemMax) {
            ns.shortage = true;
        } else {
            vxxml_norm_item_t *it = &ns.items[ns.nitems];
            it->parent = parent_seq();
            it->len = 0;
            it->value[0] = 0;
            ns.idx_item = ns.nitems++;
            ns.idx_depth = ns.path.depth + 1;
        }
    }
    vxxml_path_count_n(&ns.path, n);
    if (vxxml_path_valid(&ns.path)) ns.seq_at[ns.path.kept - 1] = my_seq;
}

void vxxml_norm_start_element(void *ctx, const xmlChar *xname, const xmlChar **) {
    if (stopped(ctx)) return;
    const char *name = reinterpret_cast<const char *>(xname);
    if (ns.pass == 1) {
        start_pass1(reinterpret_cast<const char *>(xname));
        return;
    }
    vxxml_name_memo_slot_t *info = vxxml_memo_get(&ns.memo, ctx, xname);
    int n = info->n;
    bool idx = is_idx(name, n);
    int my_seq = ++ns.seq;
    vxxml_path_push_n(&ns.path, name, (size_t)n);
    int node = VXXML_TREE_NONE, readonly = -1;
    if (vxxml_path_valid(&ns.path)) {
        int k = ns.path.kept - 1;
        ns.seq_at[k] = my_seq;
        int parent = k ? ns.node_at[k - 1] : VXXML_TREE_TOP;
        node = vxxml_memo_step(&ro_tree, info, parent, ns.path.text, ns.path.len, &readonly);
        ns.node_at[k] = node;
    }
    if (!ns.quiet && (idx || vxxml_norm_is_readonly(node, readonly))) ns.quiet = ns.path.depth;
    if (!ns.quiet) put_tag(false, name, (size_t)n);
    // Items whose parent lies before this element can never match (their
    // parent was not valid): they are passed over.
    while (ns.next < ns.nitems && ns.order_parent[ns.next] < my_seq) ns.next++;
    while (ns.next < ns.nitems && ns.order_parent[ns.next] == my_seq) {
        const vxxml_norm_item_t *it = &ns.items[ns.order[ns.next++]];
        if (ns.quiet) continue; // its parent is left out, and the Idx with it
        if (room_for(1)) put_lf();
        put("<Idx>", 5);
        put_text(it->value, (size_t)it->len);
        put("</Idx>", 6);
    }
}

void vxxml_norm_end_element(void *ctx, const xmlChar *xname) {
    if (stopped(ctx)) return;
    if (ns.pass == 1 && ns.idx_depth == ns.path.depth) ns.idx_depth = 0;
    if (ns.pass == 2) {
        if (!ns.quiet) {
            const char *name = reinterpret_cast<const char *>(xname);
            put_tag(true, name, (size_t)vxxml_memo_get(&ns.memo, ctx, xname)->n);
        }
        if (ns.quiet == ns.path.depth) ns.quiet = 0;
    }
    vxxml_path_pop(&ns.path);
}

void vxxml_norm_characters(void *ctx, const xmlChar *xtext, int len) {
    if (stopped(ctx) || len <= 0) return;
    const char *text = reinterpret_cast<const char *>(xtext);
    if (ns.pass == 1) {
        // Every piece of the Idx text joins the same item.
        if (ns.idx_depth == 0 || ns.idx_depth != ns.path.depth) return;
        vxxml_norm_item_t *it = &ns.items[ns.idx_item];
        int n = len;
        if (n > kValueMax - it->len) n = kValueMax - it->len;
        memcpy(it->value + it->len, text, (size_t)n);
        it->len += n;
        it->value[it->len] = 0;
        return;
    }
    if (!ns.quiet) put_text(text, (size_t)len);
}

// Stable order of the items by parent, so that pass 2 meets them in the
// order of its start tags.
void sort_items() {
    for (int i = 0; i < ns.nitems; i++) {
        int j = i;
        while (j > 0 && ns.items[ns.order[j - 1]].parent > ns.items[i].parent) {
            ns.order[j] = ns.order[j - 1];
            j--;
        }
        ns.order[j] = i;
    }
    for (int i = 0; i < ns.nitems; i++) ns.order_parent[i] = ns.items[ns.order[i]].parent;
}

int run_pass(int pass, const char *doc, int len) {
    ns.pass = pass;
    vxxml_path_reset(&ns.path);
    ns.seq = 0;
    ns.quiet = 0; // output starts on in every pass
    ns.idx_depth = 0;
    ns.next = 0;
    vxxml_memo_start(&ns.memo, &ro_tree); // a new dictionary for each run
    xmlSAXHandler sax;
    memset(&sax, 0, sizeof sax);
    sax.startElement = vxxml_norm_start_element;
    sax.endElement = vxxml_norm_end_element;
    sax.characters = vxxml_norm_characters;
    return len > 0 ? xmlSAXUserParseMemory(&sax, nullptr, doc, len) : -1;
}

int normalize(int id, char *text, int size, bool strict) {
    pthread_once(&once, init_once);
    xmlCheckVersion(20627);
    if (!text || size <= 0) {
        vxxml_set_error(id, VXXML_E_XML_NOT_VALID);
        return -1;
    }
    ns.nitems = 0;
    ns.shortage = false;
    ns.overrun = false;
    ns.out_len = 0;
    ns.written = 0;
    int len = (int)strnlen(text, (size_t)size);
    for (int pass = 1; pass <= 2; pass++) {
        int r = run_pass(pass, text, len);
        int code = 0;
        if (r < 0 || (strict && r > 0))
            code = VXXML_E_XML_NOT_VALID;
        else if (ns.shortage)
            code = VXXML_E_NULL_POINTER;
        else if (ns.overrun)
            code = VXXML_E_LENGTH_TOO_BIG;
        if (code) {
            vxxml_set_error(id, code);
            return -1;
        }
        if (pass == 1) sort_items();
    }
    // The declaration, then the text; the rest of the buffer zeros.
    int decl = (int)sizeof kDecl - 1;
    int n = decl + ns.out_len;
    if (n + 1 > size) {
        vxxml_set_error(id, VXXML_E_LENGTH_TOO_BIG);
        return -1;
    }
    memcpy(text, kDecl, (size_t)decl);
    memcpy(text + decl, ns.out, (size_t)ns.out_len);
    memset(text + n, 0, (size_t)(size - n));
    return 0;
}

int normalize_locked(int id, char *text, int size, bool strict) {
    pthread_mutex_lock(&norm_lock);
    int r = normalize(id, text, size, strict);
    pthread_mutex_unlock(&norm_lock);
    return r;
}

} // namespace

extern "C" {

int vxxml_normalize_setup(int id, char *text, int size) {
    return normalize_locked(id, text, size, false);
}

int vxxml_normalize_setup_strict(int id, char *text, int size) {
    return normalize_locked(id, text, size, true);
}

} // extern "C"

// Setup serialiser: a vxxml_setup_t with its counts written as setup XML,
// every element of the setup table in table order, one line per element.
#include <pthread.h>
#include <string.h>

#include "vx_xmltext.h"
#include "vxxml_internal.h"

namespace {

const int kDepthMax = 8; // the deepest setup path has 5 components

struct Out {
    char *buf;
    int cap;
    int len;
    bool over;
    bool after_list; // the line feed after a list's entries was just written

    void put(const char *s, size_t n) {
        if (over) return;
        if ((size_t)len + n + 1 > (size_t)cap) {
            over = true;
            return;
        }
        memcpy(buf + len, s, n);
        len += (int)n;
    }
    void put(const char *s) { put(s, strlen(s)); }
    // XML character data: &, < and > as entity references.
    void text(const char *s, size_t n) {
        size_t from = 0;
        for (size_t i = 0; i < n; i++) {
            const char *ref = vx_xml_char_ref(s[i]);
            if (!ref) continue;
            put(s + from, i - from);
            put(ref);
            from = i + 1;
        }
        put(s + from, n - from);
    }
    void tag(const char *open, const char *name, size_t n) {
        put(open);
        put(name, n);
        put(">");
    }
};

struct Name {
    const char *p;
    size_t n;
};

// Splits a path into its groups (between Root and the leaf) and the leaf.
int split(const char *path, Name *groups, Name *leaf) {
    Name comp[kDepthMax + 2];
    int k = 0;
    const char *s = path;
    for (;;) {
        const char *e = strchr(s, '_');
        size_t n = e ? (size_t)(e - s) : strlen(s);
        if (k < kDepthMax + 2) comp[k++] = Name{s, n};
        if (!e) break;
        s = e + 1;
    }
    *leaf = comp[k - 1];
    for (int i = 1; i < k - 1; i++) groups[i - 1] = comp[i];
    return k - 2;
}

// Each row's path split once: its groups and its leaf.
struct RowNames {
    Name groups[kDepthMax];
    int ngroups;
    Name leaf;
    int list_depth; // groups before "Entry" (list rows)
};
RowNames row_names[VXXML_SETUP_ELEMENT_COUNT];
pthread_once_t names_once = PTHREAD_ONCE_INIT;

void split_rows() {
    for (int r = 0; r < VXXML_SETUP_ELEMENT_COUNT; r++) {
        RowNames *n = &row_names[r];
        n->ngroups = split(vxxml_setup_elements[r].path, n->groups, &n->leaf);
        n->list_depth = 0;
        while (n->list_depth < n->ngroups && !(n->groups[n->list_depth].n == 5 &&
                                               memcmp(n->groups[n->list_depth].p, "Entry", 5) == 0))
            n->list_depth++;
    }
}

struct Groups {
    Name open[kDepthMax];
    int depth = 0;

    // Ends the open groups that do not enclose the target, then opens the
    // target's groups not yet open.
    void sync(Out *o, const Name *g, int n) {
        int common = 0;
        while (common < depth && common < n && open[common].n == g[common].n &&
               memcmp(open[common].p, g[common].p, g[common].n) == 0)
            common++;
        while (depth > common) {
            const Name &x = open[--depth];
            if (o->after_list) {
                o->tag("</", x.p, x.n); // the list's line feed ends this line
                o->after_list = false;
            } else {
                o->tag("\n</", x.p, x.n);
            }
        }
        for (; depth < n; depth++) {
            o->after_list = false;
            open[depth] = g[depth];
            o->tag("\n<", g[depth].p, g[depth].n);
        }
    }
};

void leaf(Out *o, const vxxml_setup_t *setup, int row, int index, const Name &name) {
    const vxxml_field_t *f = &vxxml_setup_fields[row];
    const char *field =
        reinterpret_cast<const char *>(setup) + f->offset + (size_t)index * f->width;
    o->after_list = false;
    o->tag("\n<", name.p, name.n);
    o->text(field, strnlen(field, f->width)); // bounded by the field's width
    o->tag("</", name.p, name.n);
}

} // namespace

extern "C" int vxxml_setup_to_xml(const vxxml_setup_t *setup, const vxxml_setup_count_t *counts,
                                  char *out, int capacity) {
    if (!out || capacity <= 0) return -1;
    out[0] = 0;
    if (!setup) return -1;
    Out o{out, capacity, 0, false, false};
    Groups open;
    const int32_t *count = reinterpret_cast<const int32_t *>(counts);
    o.put("<?xml version=\"1.0\" encoding=\"utf-8\"?>");
    o.put("\n<Root>");
    pthread_once(&names_once, split_rows);
    int row = 0;
    while (row < VXXML_SETUP_ELEMENT_COUNT) {
        const vxxml_field_t *f = &vxxml_setup_fields[row];
        const RowNames *rn = &row_names[row];
        if (f->list < 0) {
            open.sync(&o, rn->groups, rn->ngroups);
            leaf(&o, setup, row, 0, rn->leaf);
            row++;
            continue;
        }
        // One list: its member rows are written once per entry.
        int end = row;
        while (end < VXXML_SETUP_ELEMENT_COUNT && vxxml_setup_fields[end].list == f->list) end++;
        open.sync(&o, rn->groups, rn->list_depth);
        int n = count ? count[f->list] : 0;
        if (n > f->capacity) n = f->capacity;
        for (int i = 0; i < n; i++) {
            for (int r = row; r < end; r++) {
                open.sync(&o, row_names[r].groups, row_names[r].ngroups);
                leaf(&o, setup, r, i, row_names[r].leaf);
            }
            open.sync(&o, rn->groups, rn->list_depth);
        }
        o.put("\n");
        o.after_list = true;
        row = end;
    }
    open.sync(&o, nullptr, 0);
    o.put("\n</Root>");
    if (o.over) {
        out[0] = 0;
        return -1;
    }
    out[o.len] = 0;
    return o.len;
}

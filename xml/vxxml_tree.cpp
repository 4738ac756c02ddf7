// Tree of element paths (see vxxml_tree.h): open-addressing indexes over
// the nodes by parent and name id, by name and by the whole path; and the
// memo of the names of one parser run.
#include "vxxml_tree.h"

#include <libxml/dict.h>
#include <string.h>

namespace {

const unsigned kMask = VXXML_TREE_SLOTS - 1;

unsigned text_hash(const char *s, int n) {
    unsigned h = 2166136261u;
    for (int i = 0; i < n; i++) h = (h ^ (unsigned char)s[i]) * 16777619u;
    return h;
}

// A name is short: its length, its ends and its middle tell the names of
// a tree apart well enough for a probe or two.
unsigned name_hash(const char *s, int n) {
    unsigned h = (unsigned)n * 0x9E3779B9u;
    h ^= ((unsigned)(unsigned char)s[0] << 16) | ((unsigned)(unsigned char)s[n - 1] << 8) |
         (unsigned char)s[n >> 1];
    h *= 0x85EBCA6Bu;
    return h ^ (h >> 15);
}

const char *name_of(const vxxml_tree_t *t, int node) {
    return t->node[node].path + t->node[node].name_at;
}

// Id of a name, given a new one when no node carries it yet.
int name_id(vxxml_tree_t *t, int node) {
    const vxxml_tree_node_t &x = t->node[node];
    int found = vxxml_tree_name(t, name_of(t, node), x.name_len);
    if (found >= 0) return found;
    int id = t->names++;
    t->name_node[id] = node;
    unsigned h = name_hash(name_of(t, node), x.name_len) & kMask;
    while (t->by_name[h] >= 0) h = (h + 1) & kMask;
    t->by_name[h] = (short)node;
    return id;
}

// The node of path[0..len) whose last component starts at name_at; made
// with its parent when missing.
int node_of(vxxml_tree_t *t, const char *path, int len, int name_at, int parent) {
    int found = vxxml_tree_find(t, path, len);
    if (found != VXXML_TREE_NONE) return found;
    if (t->count >= VXXML_TREE_NODES_MAX) return -1;
    int id = t->count++;
    vxxml_tree_node_t &x = t->node[id];
    t->value[id] = -1;
    x.parent = parent;
    x.name_at = name_at;
    x.name_len = len - name_at;
    x.len = len;
    memcpy(x.path, path, (size_t)len);
    x.path[len] = 0;
    unsigned h = text_hash(path, len) & kMask;
    while (t->by_path[h] >= 0) h = (h + 1) & kMask;
    t->by_path[h] = (short)id;
    x.name = -1;
    if (x.name_len > 0) {
        x.name = name_id(t, id);
        unsigned key = vxxml_tree_child_key(parent, x.name);
        h = vxxml_tree_key_slot(key);
        while (t->by_child[h].key != 0) h = (h + 1) & kMask;
        t->by_child[h].key = key;
        t->by_child[h].node = id;
    }
    return id;
}

} // namespace

void vxxml_tree_clear(vxxml_tree_t *t) {
    t->count = 0;
    t->names = 0;
    for (int i = 0; i < VXXML_TREE_SLOTS; i++) {
        t->by_child[i].key = 0;
        t->by_child[i].node = -1;
        t->by_name[i] = -1;
        t->by_path[i] = -1;
    }
}

int vxxml_tree_add(vxxml_tree_t *t, const char *path, int value) {
    int len = (int)strlen(path);
    if (len >= VXXML_TREE_PATH_ROOM) return -1;
    int parent = VXXML_TREE_TOP, from = 0;
    for (int i = 0; i <= len; i++) {
        if (i < len && path[i] != '_') continue;
        parent = node_of(t, path, i, from, parent);
        if (parent < 0) return -1;
        from = i + 1;
    }
    t->value[parent] = value;
    return parent;
}

int vxxml_tree_find(const vxxml_tree_t *t, const char *path, int len) {
    if (len < 0 || len >= VXXML_TREE_PATH_ROOM) return VXXML_TREE_NONE;
    for (unsigned h = text_hash(path, len) & kMask;; h = (h + 1) & kMask) {
        int id = t->by_path[h];
        if (id < 0) return VXXML_TREE_NONE;
        const vxxml_tree_node_t &x = t->node[id];
        if (x.len == len && memcmp(x.path, path, (size_t)len) == 0) return id;
    }
}

int vxxml_tree_name(const vxxml_tree_t *t, const char *name, int n) {
    if (n <= 0 || n >= VXXML_TREE_PATH_ROOM) return -1;
    for (unsigned h = name_hash(name, n) & kMask;; h = (h + 1) & kMask) {
        int id = t->by_name[h];
        if (id < 0) return -1;
        const vxxml_tree_node_t &x = t->node[id];
        if (x.name_len == n && memcmp(name_of(t, id), name, (size_t)n) == 0) return x.name;
    }
}

void vxxml_memo_start(vxxml_name_memo_t *m, const vxxml_tree_t *tree) {
    m->tree = tree;
    if (++m->pass == 0) {
        // After 2^32 runs: no slot may look current by chance.
        for (int i = 0; i < VXXML_MEMO_SLOTS; i++) m->slot[i].pass = 0;
        m->pass = 1;
    }
}

vxxml_name_memo_slot_t *vxxml_memo_learn(vxxml_name_memo_t *m, void *ctx, const xmlChar *name) {
    const char *s = reinterpret_cast<const char *>(name);
    size_t n = strlen(s);
    bool underscore = memchr(s, '_', n) != nullptr;
    int id = underscore ? -2 : vxxml_tree_name(m->tree, s, (int)n);
    // Only a string of the run's dictionary keeps its address and its text
    // for the whole run, and is the one string of that text.
    vxxml_name_memo_slot_t *slot = &m->scratch;
    xmlParserCtxtPtr c = static_cast<xmlParserCtxtPtr>(ctx);
    if (c && c->dict && xmlDictOwns(c->dict, name) == 1) {
        unsigned h = vxxml_memo_slot(name);
        slot = &m->slot[h];
        if (slot->pass == m->pass) {
            vxxml_name_memo_slot_t *other = &m->slot[h ^ 1];
            if (other->pass != m->pass) slot = other;
        }
    }
    slot->name = name;
    slot->pass = m->pass;
    slot->n = (int)n;
    slot->id = (short)id;
    slot->parent = VXXML_MEMO_NO_PARENT;
    slot->node = VXXML_TREE_NONE;
    slot->value = -1;
    return slot;
}

// Tree of element paths (see vxxml_tree.h): two open-addressing indexes
// over the nodes, one by parent and name, one by the whole path.
#include "vxxml_tree.h"

#include <string.h>

namespace {

const unsigned kMask = VXXML_TREE_SLOTS - 1;

unsigned path_hash(const char *s, int n) {
    unsigned h = 2166136261u;
    for (int i = 0; i < n; i++) h = (h ^ (unsigned char)s[i]) * 16777619u;
    return h;
}

// A name is short: its length, its ends and its middle tell the names of
// one parent apart well enough for a probe or two.
unsigned child_hash(int parent, const char *s, int n) {
    unsigned h = (unsigned)(parent + 2) * 2654435761u;
    h ^= (unsigned)n * 0x9E3779B9u;
    h ^= ((unsigned char)s[0] << 16) | ((unsigned char)s[n - 1] << 8) | (unsigned char)s[n >> 1];
    h *= 0x85EBCA6Bu;
    return h ^ (h >> 15);
}

bool same_child(const vxxml_tree_node_t &x, int parent, const char *name, int n) {
    return x.parent == parent && x.name_len == n && memcmp(x.path + x.name_at, name, n) == 0;
}

// The node of path[0..len) whose last component starts at name_at; made
// with its parent when missing.
int node_of(vxxml_tree_t *t, const char *path, int len, int name_at, int parent) {
    int found = vxxml_tree_find(t, path, len);
    if (found != VXXML_TREE_NONE) return found;
    if (t->count >= VXXML_TREE_NODES_MAX) return -1;
    int id = t->count++;
    vxxml_tree_node_t &x = t->node[id];
    x.parent = parent;
    x.value = -1;
    x.name_at = name_at;
    x.name_len = len - name_at;
    x.len = len;
    memcpy(x.path, path, (size_t)len);
    x.path[len] = 0;
    unsigned h = path_hash(path, len) & kMask;
    while (t->by_path[h] >= 0) h = (h + 1) & kMask;
    t->by_path[h] = (short)id;
    if (x.name_len > 0) {
        h = child_hash(parent, path + name_at, x.name_len) & kMask;
        while (t->by_child[h] >= 0) h = (h + 1) & kMask;
        t->by_child[h] = (short)id;
    }
    return id;
}

} // namespace

void vxxml_tree_clear(vxxml_tree_t *t) {
    t->count = 0;
    for (int i = 0; i < VXXML_TREE_SLOTS; i++) t->by_child[i] = t->by_path[i] = -1;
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
    t->node[parent].value = value;
    return parent;
}

int vxxml_tree_find(const vxxml_tree_t *t, const char *path, int len) {
    if (len < 0 || len >= VXXML_TREE_PATH_ROOM) return VXXML_TREE_NONE;
    for (unsigned h = path_hash(path, len) & kMask;; h = (h + 1) & kMask) {
        int id = t->by_path[h];
        if (id < 0) return VXXML_TREE_NONE;
        const vxxml_tree_node_t &x = t->node[id];
        if (x.len == len && memcmp(x.path, path, (size_t)len) == 0) return id;
    }
}

int vxxml_tree_child(const vxxml_tree_t *t, int parent, const char *name, int n) {
    if (n <= 0 || parent == VXXML_TREE_NONE) return VXXML_TREE_NONE;
    for (unsigned h = child_hash(parent, name, n) & kMask;; h = (h + 1) & kMask) {
        int id = t->by_child[h];
        if (id < 0) return VXXML_TREE_NONE;
        if (same_child(t->node[id], parent, name, n)) return id;
    }
}

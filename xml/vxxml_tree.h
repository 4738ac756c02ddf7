/* A set of element paths as a tree: each path, and each of its prefixes cut
   at a "_", is a node. A SAX pass keeps the node of every open element and
   finds a start tag's node from its parent's node and the tag's name, so it
   never hashes or compares whole paths. The answer is always that of a
   comparison of the whole path text: a name that itself holds a "_" is
   looked up by the whole path instead.

   The names of one parse come from the parser's dictionary, where equal
   names are one string: a pass remembers what it learnt of each name by
   its address (vxxml_name_memo_t), after the dictionary has confirmed that
   it owns the string, and so measures and looks up each name once. */
#ifndef VXXML_TREE_H
#define VXXML_TREE_H

#include <libxml/parser.h>
#include <string.h>

#define VXXML_TREE_NODES_MAX 256
#define VXXML_TREE_SLOTS 1024 /* a power of two, > 2 * VXXML_TREE_NODES_MAX */
#define VXXML_TREE_SLOT_BITS 10
#define VXXML_TREE_PATH_ROOM 64

/* Parents of a step: the top (no element open yet) and "no node" (the
   path is none of the set's, nor a prefix of one). */
#define VXXML_TREE_TOP (-1)
#define VXXML_TREE_NONE (-2)

struct vxxml_tree_node_t {
    int parent;   /* node, or VXXML_TREE_TOP */
    int name;     /* id of the last component among the tree's names */
    int name_at;  /* offset of the last component in path */
    int name_len; /* its length */
    int len;      /* length of path */
    char path[VXXML_TREE_PATH_ROOM];
};

/* A child's slot, keyed by its parent and its name id. */
struct vxxml_tree_slot_t {
    unsigned key; /* 0 empty */
    int node;
};

struct vxxml_tree_t {
    int count;
    int names;                       /* distinct component names */
    int value[VXXML_TREE_NODES_MAX]; /* what the set gives a path; -1 for a prefix only */
    vxxml_tree_slot_t by_child[VXXML_TREE_SLOTS];
    short by_name[VXXML_TREE_SLOTS];     /* a node that carries the name; -1 empty */
    short by_path[VXXML_TREE_SLOTS];     /* -1 empty */
    int name_node[VXXML_TREE_NODES_MAX]; /* by name id, a node that carries it */
    vxxml_tree_node_t node[VXXML_TREE_NODES_MAX];
};

/* Empties the tree. */
void vxxml_tree_clear(vxxml_tree_t *t);
/* Adds path (and its prefixes) and gives it value: its node, or -1 when
   the tree or the path room is too small. */
int vxxml_tree_add(vxxml_tree_t *t, const char *path, int value);
/* Node of a whole path, or VXXML_TREE_NONE. */
int vxxml_tree_find(const vxxml_tree_t *t, const char *path, int len);
/* Id of a component name (n bytes), or -1 when no node carries it. */
int vxxml_tree_name(const vxxml_tree_t *t, const char *name, int n);

static inline unsigned vxxml_tree_child_key(int parent, int name) {
    return ((unsigned)(parent + 2) << 16) | (unsigned)(name + 1);
}

static inline unsigned vxxml_tree_key_slot(unsigned key) {
    return (key * 2654435761u) >> (32 - VXXML_TREE_SLOT_BITS);
}

/* Node of the element whose name has id name (-1: none of the tree's)
   inside the element of node parent (VXXML_TREE_TOP at the top), or
   VXXML_TREE_NONE. */
static inline int vxxml_tree_child(const vxxml_tree_t *t, int parent, int name) {
    if (name < 0 || parent == VXXML_TREE_NONE) return VXXML_TREE_NONE;
    unsigned key = vxxml_tree_child_key(parent, name);
    for (unsigned h = vxxml_tree_key_slot(key);; h = (h + 1) & (VXXML_TREE_SLOTS - 1)) {
        const vxxml_tree_slot_t *slot = &t->by_child[h];
        if (slot->key == key) return slot->node;
        if (slot->key == 0) return VXXML_TREE_NONE;
    }
}

#define VXXML_MEMO_BITS 9
#define VXXML_MEMO_SLOTS (1 << VXXML_MEMO_BITS)
#define VXXML_MEMO_NO_PARENT (-3)

/* What a pass knows of one element name: its length, its id, and the node
   (and that node's value) it gave under the parent it was last met in. */
struct vxxml_name_memo_slot_t {
    const xmlChar *name;
    unsigned pass; /* the slot is empty unless this is the memo's pass */
    int n;
    short id;     /* id among the tree's names, -1 none; -2: holds a "_" */
    short parent; /* VXXML_MEMO_NO_PARENT: none yet */
    short node;
    short value;
    int pad[2]; /* 32 bytes: a name's two slots share one cache line */
};

struct vxxml_name_memo_t {
    const vxxml_tree_t *tree;
    unsigned pass;
    alignas(64) vxxml_name_memo_slot_t slot[VXXML_MEMO_SLOTS];
    vxxml_name_memo_slot_t scratch; /* a name the dictionary does not own */
};

/* Forgets every name: at the start of each parser run, whose dictionary is
   a new one. */
void vxxml_memo_start(vxxml_name_memo_t *m, const vxxml_tree_t *tree);
/* Measures and looks up a name the memo does not hold, and keeps it when
   the parser's dictionary (of ctx, a parser context) owns it. */
vxxml_name_memo_slot_t *vxxml_memo_learn(vxxml_name_memo_t *m, void *ctx, const xmlChar *name);

/* The two slots a name may stand in. */
static inline unsigned vxxml_memo_slot(const xmlChar *name) {
    return ((unsigned)((unsigned long)name >> 3) * 2654435761u) >> (32 - VXXML_MEMO_BITS);
}

static inline vxxml_name_memo_slot_t *vxxml_memo_get(vxxml_name_memo_t *m, void *ctx,
                                                     const xmlChar *name) {
    unsigned h = vxxml_memo_slot(name);
    vxxml_name_memo_slot_t *s = &m->slot[h];
    if (s->name == name && s->pass == m->pass) return s;
    s = &m->slot[h ^ 1];
    if (s->name == name && s->pass == m->pass) return s;
    return vxxml_memo_learn(m, ctx, name);
}

/* The step of a start tag: the node of path (len bytes, the parent's path,
   a "_" unless at the top, then the name of s) inside the element of node
   parent; *value is that node's value (-1 for none). */
static inline int vxxml_memo_step(const vxxml_tree_t *t, vxxml_name_memo_slot_t *s, int parent,
                                  const char *path, int len, int *value) {
    int node;
    if (s->id == -2) {
        node = vxxml_tree_find(t, path, len);
    } else if (s->parent == parent) {
        *value = s->value;
        return s->node;
    } else {
        node = vxxml_tree_child(t, parent, s->id);
        s->parent = (short)parent;
        s->node = (short)node;
        s->value = (short)(node >= 0 ? t->value[node] : -1);
        *value = s->value;
        return node;
    }
    *value = node >= 0 ? t->value[node] : -1;
    return node;
}

#endif

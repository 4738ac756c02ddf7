/* A set of element paths as a tree: each path, and each of its prefixes cut
   at a "_", is a node. A SAX pass keeps the node of every open element and
   finds a start tag's node from its parent's node and the tag's name, so it
   never hashes or compares whole paths. The answer is always that of a
   comparison of the whole path text: a name that itself holds a "_" is
   looked up by the whole path instead. */
#ifndef VXXML_TREE_H
#define VXXML_TREE_H

#define VXXML_TREE_NODES_MAX 256
#define VXXML_TREE_SLOTS 1024 /* a power of two, > 2 * VXXML_TREE_NODES_MAX */
#define VXXML_TREE_PATH_ROOM 64

/* Parents of a step: the top (no element open yet) and "no node" (the
   path is none of the set's, nor a prefix of one). */
#define VXXML_TREE_TOP (-1)
#define VXXML_TREE_NONE (-2)

struct vxxml_tree_node_t {
    int parent;   /* node, or VXXML_TREE_TOP */
    int value;    /* what the set gives the path; -1 for a prefix only */
    int name_at;  /* offset of the last component in path */
    int name_len; /* its length */
    int len;      /* length of path */
    char path[VXXML_TREE_PATH_ROOM];
};

struct vxxml_tree_t {
    int count;
    vxxml_tree_node_t node[VXXML_TREE_NODES_MAX];
    short by_child[VXXML_TREE_SLOTS]; /* -1 empty */
    short by_path[VXXML_TREE_SLOTS];  /* -1 empty */
};

/* Empties the tree. */
void vxxml_tree_clear(vxxml_tree_t *t);
/* Adds path (and its prefixes) and gives it value: its node, or -1 when
   the tree or the path room is too small. */
int vxxml_tree_add(vxxml_tree_t *t, const char *path, int value);
/* Node of a whole path, or VXXML_TREE_NONE. */
int vxxml_tree_find(const vxxml_tree_t *t, const char *path, int len);
/* Node of the element `name` (n bytes, no "_" in it) inside the element of
   node parent (VXXML_TREE_TOP at the top), or VXXML_TREE_NONE. */
int vxxml_tree_child(const vxxml_tree_t *t, int parent, const char *name, int n);

/* The step of a start tag: the node of path (len bytes, the parent's path,
   a "_" unless at the top, then name of n bytes). underscore tells whether
   name holds a "_". */
static inline int vxxml_tree_step(const vxxml_tree_t *t, int parent, const char *name, int n,
                                  int underscore, const char *path, int len) {
    if (underscore) return vxxml_tree_find(t, path, len);
    if (parent == VXXML_TREE_NONE) return VXXML_TREE_NONE;
    return vxxml_tree_child(t, parent, name, n);
}

/* Length of a name and whether it holds a "_", in one pass. */
static inline int vxxml_name_scan(const char *name, int *underscore) {
    int n = 0, u = 0;
    for (char c; (c = name[n]) != 0; n++) u |= c == '_';
    *underscore = u;
    return n;
}

#endif

/* Element path of a SAX pass: names joined by "_" in a fixed buffer. Each
   push remembers where its component began, so a pop removes exactly that
   component (names may contain "_"). A component that does not fit (path
   longer than 9999 characters or deeper than the depth table) is counted
   but not written: the path is then "not valid" and matches nothing until
   the pass has left that element again. */
#ifndef VXXML_PATH_H
#define VXXML_PATH_H

#include <stdint.h>
#include <string.h>

#define VXXML_PATH_ROOM 10000     /* 9999 characters and a terminator */
#define VXXML_PATH_DEPTH_MAX 5000 /* a component takes at least 2 bytes */

struct vxxml_path_t {
    char text[VXXML_PATH_ROOM];
    int len;
    int depth; /* components pushed */
    int kept;  /* components written to text; depth - kept did not fit */
    int start[VXXML_PATH_DEPTH_MAX];
};

static inline void vxxml_path_reset(vxxml_path_t *p) {
    p->text[0] = 0;
    p->len = 0;
    p->depth = 0;
    p->kept = 0;
}

static inline bool vxxml_path_valid(const vxxml_path_t *p) {
    return p->depth == p->kept;
}

/* Copies n bytes; names are short, and a call of memcpy costs more than
   the copy: two overlapping loads and stores cover 4 to 16 bytes. */
static inline void vxxml_copy_short(char *to, const char *from, size_t n) {
    if (n >= 8 && n <= 16) {
        uint64_t a, b;
        memcpy(&a, from, 8);
        memcpy(&b, from + n - 8, 8);
        memcpy(to, &a, 8);
        memcpy(to + n - 8, &b, 8);
    } else if (n >= 4 && n < 8) {
        uint32_t a, b;
        memcpy(&a, from, 4);
        memcpy(&b, from + n - 4, 4);
        memcpy(to, &a, 4);
        memcpy(to + n - 4, &b, 4);
    } else if (n < 4) {
        for (size_t i = 0; i < n; i++) to[i] = from[i];
    } else {
        memcpy(to, from, n);
    }
}

/* Appends a component of n bytes. */
static inline void vxxml_path_push_n(vxxml_path_t *p, const char *name, size_t n) {
    int sep = p->len ? 1 : 0;
    if (p->depth == p->kept && p->kept < VXXML_PATH_DEPTH_MAX &&
        (size_t)p->len + sep + n < VXXML_PATH_ROOM) {
        p->start[p->kept++] = p->len;
        if (sep) p->text[p->len++] = '_';
        vxxml_copy_short(p->text + p->len, name, n);
        p->len += (int)n;
        p->text[p->len] = 0;
    }
    p->depth++;
}

/* Counts a component of n bytes as vxxml_path_push_n does, without writing
   it: for a pass that needs the depths and whether the path fits, not its
   text. */
static inline void vxxml_path_count_n(vxxml_path_t *p, size_t n) {
    int sep = p->len ? 1 : 0;
    if (p->depth == p->kept && p->kept < VXXML_PATH_DEPTH_MAX &&
        (size_t)p->len + sep + n < VXXML_PATH_ROOM) {
        p->start[p->kept++] = p->len;
        p->len += sep + (int)n;
    }
    p->depth++;
}

static inline void vxxml_path_push(vxxml_path_t *p, const char *name) {
    vxxml_path_push_n(p, name, strlen(name));
}

static inline void vxxml_path_pop(vxxml_path_t *p) {
    if (p->depth == 0) return;
    if (p->depth == p->kept) {
        p->kept--;
        p->len = p->start[p->kept];
        p->text[p->len] = 0;
    }
    p->depth--;
}

#endif

// Element tables of the two documents, the field metadata behind them and
// the lookup of an element path.
#include <pthread.h>
#include <stddef.h>
#include <string.h>

#include "vxxml_internal.h"

extern "C" {

#define VXXML_ROW_S(id, path, limit) {#path, id},
#define VXXML_ROW_L(id, path, limit, list, cap) {#path, id},

const vxxml_element_t vxxml_values_elements[VXXML_VALUES_ELEMENT_COUNT] = {
    VXXML_VALUES_ELEMENTS(VXXML_ROW_S, VXXML_ROW_L)};
const vxxml_element_t vxxml_setup_elements[VXXML_SETUP_ELEMENT_COUNT] = {
    VXXML_SETUP_ELEMENTS(VXXML_ROW_S, VXXML_ROW_L)};

} // extern "C"

namespace {

// List numbers in count-field order, per document.
#define VXXML_LIST_ENUM(name, cap) name,
namespace values_list {
enum { VXXML_VALUES_LISTS(VXXML_LIST_ENUM) };
}
namespace setup_list {
enum { VXXML_SETUP_LISTS(VXXML_LIST_ENUM) };
}

} // namespace

extern "C" {

#define VXXML_META_VS(id, path, limit)                                                             \
    {(int)offsetof(vxxml_values_t, path), (limit) + 1, limit, -1, 1},
#define VXXML_META_VL(id, path, limit, list, cap)                                                  \
    {(int)offsetof(vxxml_values_t, path), (limit) + 1, limit, values_list::list, cap},
#define VXXML_META_SS(id, path, limit)                                                             \
    {(int)offsetof(vxxml_setup_t, path), (limit) + 1, limit, -1, 1},
#define VXXML_META_SL(id, path, limit, list, cap)                                                  \
    {(int)offsetof(vxxml_setup_t, path), (limit) + 1, limit, setup_list::list, cap},

const vxxml_field_t vxxml_values_fields[VXXML_VALUES_ELEMENT_COUNT] = {
    VXXML_VALUES_ELEMENTS(VXXML_META_VS, VXXML_META_VL)};
const vxxml_field_t vxxml_setup_fields[VXXML_SETUP_ELEMENT_COUNT] = {
    VXXML_SETUP_ELEMENTS(VXXML_META_SS, VXXML_META_SL)};

} // extern "C"

namespace {

// Open-addressing hash of the paths of both tables, built once: the parser
// resolves a start tag's field with one hash instead of a table search.
const unsigned kSlots = 512; // > 2 * 160, a power of two
struct PathIndex {
    short row[2][kSlots]; // -1 empty
};
PathIndex path_index;
pthread_once_t index_once = PTHREAD_ONCE_INIT;

unsigned hash_path(const char *s, int len) {
    return vxxml_path_hash(VXXML_PATH_HASH_START, s, len);
}

const vxxml_element_t *table_of(int kind) {
    return kind == VXXML_DOC_VALUES ? vxxml_values_elements : vxxml_setup_elements;
}

int rows_of(int kind) {
    return kind == VXXML_DOC_VALUES ? VXXML_VALUES_ELEMENT_COUNT : VXXML_SETUP_ELEMENT_COUNT;
}

void build_index() {
    for (int k = 0; k < 2; k++) {
        for (unsigned i = 0; i < kSlots; i++) path_index.row[k][i] = -1;
        const vxxml_element_t *t = table_of(k);
        for (int r = 0; r < rows_of(k); r++) {
            unsigned h = hash_path(t[r].path, (int)strlen(t[r].path)) & (kSlots - 1);
            while (path_index.row[k][h] >= 0) h = (h + 1) & (kSlots - 1);
            path_index.row[k][h] = (short)r;
        }
    }
}

} // namespace

extern "C" int vxxml_element_find(int kind, const char *path, int len) {
    return vxxml_element_find_hashed(kind, path, len, hash_path(path, len));
}

extern "C" int vxxml_element_find_hashed(int kind, const char *path, int len, unsigned hash) {
    if (kind != VXXML_DOC_VALUES && kind != VXXML_DOC_SETUP) return -1;
    pthread_once(&index_once, build_index);
    const vxxml_element_t *t = table_of(kind);
    unsigned h = hash & (kSlots - 1);
    for (;;) {
        int r = path_index.row[kind][h];
        if (r < 0) return -1;
        if (strncmp(t[r].path, path, (size_t)len) == 0 && t[r].path[len] == 0) return r;
        h = (h + 1) & (kSlots - 1);
    }
}

// Element tables of the two documents, the field metadata behind them and
// the lookup of an element path.
#include <pthread.h>
#include <stddef.h>
#include <string.h>

#include "vxxml_internal.h"
#include "vxxml_tree.h"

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

// The paths of both tables as trees, built once; a node's value is its row.
vxxml_tree_t trees[2];
pthread_once_t trees_once = PTHREAD_ONCE_INIT;

void build_trees() {
    for (int k = 0; k < 2; k++) {
        vxxml_tree_clear(&trees[k]);
        const vxxml_element_t *t =
            k == VXXML_DOC_VALUES ? vxxml_values_elements : vxxml_setup_elements;
        int rows = k == VXXML_DOC_VALUES ? VXXML_VALUES_ELEMENT_COUNT : VXXML_SETUP_ELEMENT_COUNT;
        for (int r = 0; r < rows; r++) vxxml_tree_add(&trees[k], t[r].path, t[r].id);
    }
}

} // namespace

extern "C" const vxxml_tree_t *vxxml_element_tree(int kind) {
    if (kind != VXXML_DOC_VALUES && kind != VXXML_DOC_SETUP) return nullptr;
    pthread_once(&trees_once, build_trees);
    return &trees[kind];
}

extern "C" int vxxml_element_find(int kind, const char *path, int len) {
    const vxxml_tree_t *t = vxxml_element_tree(kind);
    if (!t) return -1;
    int node = vxxml_tree_find(t, path, len);
    return node >= 0 ? t->value[node] : -1;
}

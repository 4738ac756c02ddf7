// The registry's tree and its store file (internal).
//
// The process keeps the last tree it read with the identity of the file it
// came from (device, inode, size, change time) and reads the file again
// when that changes, so a change by another process is seen at the next
// call. A change is made under an exclusive lock of "<store>.lock": the
// tree is brought up to date, changed, written whole to "<store>.tmp",
// flushed to disk and renamed over the store. A reader never needs the
// lock: it sees the old file or the new one. A store path that is a
// symbolic link stands for the file the link names: the lock, the
// temporary file and the rename are beside that file.
#ifndef VX_REG_STORE_H
#define VX_REG_STORE_H

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "vxreg.h"

namespace vxreg {

struct Value {
    std::string Name; // as first written; "" is the key's unnamed value
    DWORD Type;
    std::string Data; // bytes as given
};

struct Key {
    std::string Name;          // as first written
    std::vector<Value> Values; // in the order of creation
    // By name folded to lower case, so in name order without regard to case.
    std::map<std::string, std::unique_ptr<Key>> Subkeys;

    // The key's own lines in the store's text (its header and values),
    // kept between writes: a rewrite formats only the keys that changed.
    mutable std::string Text;
    mutable bool Dirty = true;

    Key *Find(const std::string &name) const;
    Value *FindValue(const std::string &name);
};

// The largest store file read, and written: far beyond any real store
// (a registration adds a few hundred bytes), so that a file of any other
// kind named by mistake is refused before it is read whole.
constexpr size_t StoreSizeLimit = (size_t)64 << 20;
const char StoreSizeLimitText[] = "64 MB";

constexpr int RootCount = 3;
extern const char *const RootNames[RootCount];

struct Tree {
    Key Roots[RootCount];
    size_t KeyCount = 0; // without the roots
};

std::string Fold(const std::string &name);

// Text of a tree and back; Parse gives false with the line and reason.
std::string Format(const Tree &tree);
bool Parse(const std::string &text, Tree *tree, std::string *why);

// The store file of the setting, or its default.
std::string StorePath();

// Runs fn on the current tree; the store's error when it cannot be read.
LONG Read(const std::function<LONG(const Tree &)> &fn);
// Runs fn on the current tree under the lock; when fn succeeds and has set
// changed, the tree is written back.
LONG Write(const std::function<LONG(Tree &, bool &changed)> &fn);

// The reason of the calling thread's last store failure.
void SetStoreError(const std::string &why);
const std::string &StoreError();

} // namespace vxreg

#endif

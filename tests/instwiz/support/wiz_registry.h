// A registry store of the test's own and readers of its trees.
#ifndef VX_TEST_WIZ_REGISTRY_H
#define VX_TEST_WIZ_REGISTRY_H

#include <string>
#include <vector>

#include "vxcom.h"

namespace wiztest {

// Points VX_REGISTRY at an empty store in a fresh temporary folder; the
// folder is removed again at destruction.
class TempRegistry {
public:
    TempRegistry();
    ~TempRegistry();
    const std::string &Folder() const { return Dir; }
    const std::string &File() const { return Path; }
    // Forgets every key: the store is empty again.
    void Reset();

private:
    std::string Dir, Path;
};

// Every key and value below root (HKEY_CLASSES_ROOT\root), one line each,
// sorted: "key" for a key, "key|name=data" for a string value ("@" names
// the unnamed value), keys relative to HKEY_CLASSES_ROOT. Empty when root
// does not exist; an empty root gives the whole store.
std::vector<std::string> Tree(const std::string &root);

// The unnamed value (or the named one) of HKEY_CLASSES_ROOT\key; "<none>"
// when the key or value does not exist.
std::string Value(const std::string &key, const char *name = nullptr);

// Creates the key (and the keys above it) under HKEY_CLASSES_ROOT, with an
// unnamed value when data is given.
void Plant(const std::string &key, const char *data = nullptr);

// A GUID in registry form.
std::string GuidText(REFGUID guid);

// The folder of a path, with its last separator.
std::string FolderOf(const std::string &path);

} // namespace wiztest

#endif

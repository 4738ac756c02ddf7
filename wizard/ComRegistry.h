// Self-registration of a COM class of this library: the class and ProgID
// keys under HKEY_CLASSES_ROOT and the type library embedded in the module.
#ifndef VX_WIZARD_COM_REGISTRY_H
#define VX_WIZARD_COM_REGISTRY_H

#include <string>

#include "vxcom.h"

// Writes (doRegister) or deletes the registry entries of the class; an
// empty description is taken from the coclass's documentation in the type
// library. Registering also registers the type library without a help
// folder. Nothing is written or deleted when the module's type library
// cannot be read; unregistering otherwise always succeeds.
HRESULT UpdateClassRegistry(REFCLSID clsid, const char *progId, const char *description,
                            bool doRegister);

// The full path of the module file; false when it does not fit the buffer.
bool ModuleFilePath(std::string &path);

// Deletes the key below parent with all its subkeys; ERROR_SUCCESS or the
// first failure (the rest of the tree is still deleted where possible).
LONG DeleteKeyTree(HKEY parent, const char *name);

#endif

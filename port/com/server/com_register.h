// Self-registration of a server library's COM classes: the class and
// ProgID keys under HKEY_CLASSES_ROOT and the type library embedded in the
// module.
#ifndef VX_COM_SERVER_REGISTER_H
#define VX_COM_SERVER_REGISTER_H

#include <string>

#include "vxcom.h"

// Writes (doRegister) or deletes the registry entries of the class of the
// module's file; an empty description is taken from the coclass's
// documentation in the type library. Registering also registers the type
// library without a help folder. Nothing is written or deleted when the
// module's type library cannot be read; unregistering otherwise always
// succeeds. A failed write does not stop the others, but fails the call.
HRESULT UpdateClassRegistry(HINSTANCE instance, REFCLSID clsid, const char *progId,
                            const char *description, bool doRegister);

// Registers the type library embedded in the module's file (or in the
// ".tlb" file beside it) with the module's folder as help folder.
HRESULT RegisterModuleTypeLib(HINSTANCE instance);

// The full path of the module's file; false when it does not fit the buffer.
bool ModuleFilePath(HINSTANCE instance, std::string &path);

// Deletes the key below parent with all its subkeys; ERROR_SUCCESS or the
// first failure (the rest of the tree is still deleted where possible). A
// failed enumeration of the key's subkeys ends the walk; the key's own
// deletion is still tried.
LONG DeleteKeyTree(HKEY parent, const char *name);

// The wide form of an ANSI text (the system code page).
std::u16string OleFromAnsi(const std::string &text);
// A GUID in registry form: 38 characters with braces.
std::string RegistryGuid(REFGUID guid);

#endif

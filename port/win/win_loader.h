// What the module functions share inside the layer (internal).
#ifndef VX_WIN_LOADER_H
#define VX_WIN_LOADER_H

#include <string>

#include "win/win_module.h"

namespace vxwin {

// The handle of the executable (what a null module stands for).
HMODULE ExecutableModule();

// Reads the resource of that name and type from a module's file without
// loading it; false when the file is no module or has no such resource.
bool ReadResourceFromFile(const char *path, const char *name, const char *type, std::string *data);

} // namespace vxwin

#endif

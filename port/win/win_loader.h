// What the module functions share inside the layer (internal).
#ifndef VX_WIN_LOADER_H
#define VX_WIN_LOADER_H

#include "win/win_module.h"

namespace vxwin {

// The handle of the executable (what a null module stands for).
HMODULE ExecutableModule();

} // namespace vxwin

#endif

// The module the layer is linked into and its embedded resources.
#ifndef VX_VCL_MODULE_H
#define VX_VCL_MODULE_H

#include <cstddef>

#include "vcl_types.h"
#include "vxwin.h"

namespace vxvcl {

// The handle of the module (library or program) this code is linked into.
HINSTANCE ThisModule();
// The data of a resource of the module; null when there is none.
const void *FindModuleResource(HINSTANCE module, const String &name, const String &type,
                               size_t &size);

} // namespace vxvcl

#endif

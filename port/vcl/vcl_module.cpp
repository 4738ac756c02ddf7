// Module handle and resources through the porting layer's module functions.
#include "vcl_module.h"

#include "vxwin.h"

namespace vxvcl {

// Finds resources embedded in a module by name and type. The size is zeroed first and filled in
// only after find, load and lock succeed, so a null result comes with size 0.
HINSTANCE ThisModule() {
    return VX_THIS_MODULE();
}

const void *FindModuleResource(HINSTANCE module, const String &name, const String &type,
                               size_t &size) {
    size = 0;
    HRSRC res = FindResourceA(module, name.c_str(), type.c_str());
    if (res == nullptr) return nullptr;
    HGLOBAL global = LoadResource(module, res);
    const void *data = global ? LockResource(global) : nullptr;
    if (data == nullptr) return nullptr;
    size = SizeofResource(module, res);
    return data;
}

} // namespace vxvcl

// Module handle and resources through the porting layer's module functions.
#include "vcl_module.h"

#include <dlfcn.h>

// The porting layer's module functions (declared weak: a build without
// them finds no resources).
extern "C" {
void *VxModuleOf(const void *address) __attribute__((weak));
void *FindResourceA(void *module, const char *name, const char *type) __attribute__((weak));
void *LoadResource(void *module, void *res) __attribute__((weak));
void *LockResource(void *global) __attribute__((weak));
uint32_t SizeofResource(void *module, void *res) __attribute__((weak));
}

namespace vxvcl {

namespace {
// An address inside this module.
char ModuleAnchor;
} // namespace

HINSTANCE ThisModule() {
    if (VxModuleOf != nullptr) return (HINSTANCE)VxModuleOf(&ModuleAnchor);
    Dl_info info;
    if (dladdr(&ModuleAnchor, &info) == 0) return nullptr;
    return (HINSTANCE)info.dli_fbase;
}

const void *FindModuleResource(HINSTANCE module, const String &name, const String &type,
                               size_t &size) {
    size = 0;
    if (FindResourceA == nullptr || LoadResource == nullptr || LockResource == nullptr ||
        SizeofResource == nullptr)
        return nullptr;
    void *res = FindResourceA(module, name.c_str(), type.c_str());
    if (res == nullptr) return nullptr;
    void *global = LoadResource(module, res);
    const void *data = global ? LockResource(global) : nullptr;
    if (data == nullptr) return nullptr;
    size = SizeofResource(module, res);
    return data;
}

} // namespace vxvcl

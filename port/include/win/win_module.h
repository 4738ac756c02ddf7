/* Modules (the executable and its shared libraries) and the resources
   embedded in them.

   A module handle is the load address of the module, as dladdr reports it;
   a null module names the executable. Resources are files embedded at build
   time (vx_add_resources in CMake) and registered when their module loads;
   they are found by module, name and type, both compared without regard to
   ASCII case. A name or type may also be a number below 0x10000 passed as a
   pointer (MAKEINTRESOURCEA), which matches the decimal text ("1") and the
   form "#1". Their data stay valid while the module stays loaded. */
#ifndef VX_WIN_MODULE_H
#define VX_WIN_MODULE_H

#include <stddef.h>

#include "win/win_types.h"

VX_PORT_BEGIN

typedef HINSTANCE HMODULE;
typedef struct vx_resource_entry *HRSRC;
typedef void *HGLOBAL;
/* Cast to the function's real type before calling (this form casts without warnings). */
typedef void(WINAPI *FARPROC)(void);

#define MAKEINTRESOURCEA(i) ((LPCSTR)(uintptr_t)(unsigned short)(i))
#define IS_INTRESOURCE(p) (((uintptr_t)(p) >> 16) == 0)

#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define DLL_THREAD_ATTACH 2
#define DLL_THREAD_DETACH 3

#ifndef MAX_PATH
#define MAX_PATH 260
#endif

/* The module that contains the address; null when no module does. */
VX_PORT_API HMODULE VxModuleOf(const void *address);

/* The handle of the module whose code calls it: code of a static library
   gets the handle of the library or program it is linked into. */
static inline HMODULE vx_this_module(void) {
    static const char anchor = 0;
    return VxModuleOf(&anchor);
}
#define VX_THIS_MODULE() vx_this_module()

/* The resource of that name and type in the module (null: the executable);
   null when there is none. */
VX_PORT_API HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);
/* The resource's data handle; null for a null resource. */
VX_PORT_API HGLOBAL LoadResource(HMODULE module, HRSRC resource);
/* The first byte of the data (a zero byte follows the last one). */
VX_PORT_API LPVOID LockResource(HGLOBAL data);
/* The size of the data in bytes; 0 for a null resource. */
VX_PORT_API DWORD SizeofResource(HMODULE module, HRSRC resource);

/* Writes the full path of the module (null: the executable) with its
   terminator and returns its length. When the buffer is too small the path
   is cut to size - 1 characters and size is returned; 0 when the module is
   unknown or size is 0. */
VX_PORT_API DWORD GetModuleFileNameA(HMODULE module, LPSTR path, DWORD size);
/* The store of paths has no short names: copies the path as it is when the
   buffer holds it and returns its length; otherwise returns the size the
   buffer needs (terminator included) and writes nothing. 0 when the path is
   null or names no existing file. */
VX_PORT_API DWORD GetShortPathNameA(LPCSTR long_path, LPSTR short_path, DWORD size);
/* Thread notifications do not exist here: TRUE for a known module. */
VX_PORT_API BOOL DisableThreadLibraryCalls(HMODULE module);

/* Loads a shared library (dlopen, counted) and returns its handle; null
   when it cannot be loaded. */
VX_PORT_API HMODULE LoadLibraryA(LPCSTR path);
/* The address of an exported function; null when there is none. */
VX_PORT_API FARPROC GetProcAddress(HMODULE module, LPCSTR name);
/* Drops one load of LoadLibraryA; FALSE for a module it did not load. */
VX_PORT_API BOOL FreeLibrary(HMODULE module);

/* ---- Used by the code that vx_add_resources generates. */

typedef struct vx_resource_entry {
    const char *Name;
    const char *Type;
    const unsigned char *Data;
    const unsigned char *End;
} VxResourceEntry;

/* Registers the table under the module that holds it; the table must stay
   in place until VxUnregisterResources. */
VX_PORT_API void VxRegisterResources(const VxResourceEntry *table, size_t count);
VX_PORT_API void VxUnregisterResources(const VxResourceEntry *table);

VX_PORT_END

#endif

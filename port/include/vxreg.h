/* The registry: a tree of keys with named values, kept in one store file
   (the setting VX_REGISTRY; unset: $XDG_CONFIG_HOME/vxport/registry, or
   ~/.config/vxport/registry).

   Key and value names are compared without regard to ASCII case and kept
   as first written. Every change is written to the store at once, whole
   and atomically, under a file lock, so that another process sees it at
   its next call and two processes writing at the same time lose nothing.
   A store that cannot be read (damaged) makes every call fail with
   ERROR_REGISTRY_CORRUPT; it is never replaced. VxRegStoreError says why,
   and the debug output says it once when the damage is found.

   Results are the platform's error codes (ERROR_SUCCESS on success). */
#ifndef VX_VXREG_H
#define VX_VXREG_H

#include "win/win_types.h"

VX_PORT_BEGIN

typedef struct vx_hkey *HKEY;
typedef HKEY *PHKEY;
typedef DWORD REGSAM;
typedef LONG LSTATUS;
typedef struct vx_security_attributes *LPSECURITY_ATTRIBUTES; /* always null here */
typedef struct _FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
} FILETIME, *PFILETIME;

/* The roots: sign-extended 32-bit values, as on a 64-bit system. */
#define HKEY_CLASSES_ROOT ((HKEY)(intptr_t)(int32_t)0x80000000)
#define HKEY_CURRENT_USER ((HKEY)(intptr_t)(int32_t)0x80000001)
#define HKEY_LOCAL_MACHINE ((HKEY)(intptr_t)(int32_t)0x80000002)

#define ERROR_SUCCESS 0L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_OUTOFMEMORY 14L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_INSUFFICIENT_BUFFER 122L
#define ERROR_MORE_DATA 234L
#define ERROR_NO_MORE_ITEMS 259L
#define ERROR_BADDB 1009L
#define ERROR_BADKEY 1010L
#define ERROR_CANTOPEN 1011L
#define ERROR_CANTREAD 1012L
#define ERROR_CANTWRITE 1013L
#define ERROR_REGISTRY_CORRUPT 1015L
#define ERROR_KEY_DELETED 1018L

#define REG_NONE 0
#define REG_SZ 1
#define REG_EXPAND_SZ 2
#define REG_BINARY 3
#define REG_DWORD 4
#define REG_MULTI_SZ 7
#define REG_QWORD 11

#define REG_OPTION_NON_VOLATILE 0x00000000L
#define REG_CREATED_NEW_KEY 0x00000001L
#define REG_OPENED_EXISTING_KEY 0x00000002L

#define KEY_QUERY_VALUE 0x0001
#define KEY_SET_VALUE 0x0002
#define KEY_CREATE_SUB_KEY 0x0004
#define KEY_ENUMERATE_SUB_KEYS 0x0008
#define KEY_NOTIFY 0x0010
#define KEY_CREATE_LINK 0x0020
#define KEY_WOW64_64KEY 0x0100
#define KEY_WOW64_32KEY 0x0200
#define DELETE 0x00010000L
#define READ_CONTROL 0x00020000L
#define KEY_READ 0x00020019L
#define KEY_WRITE 0x00020006L
#define KEY_EXECUTE KEY_READ
#define KEY_ALL_ACCESS 0x000F003FL

/* Longest key name (one path element), without terminator; a value name
   may have up to 16383 characters. */
#define VX_REG_NAME_MAX 255

/* Opens the key, creating it and its missing parents first.
   *disposition (when given) tells which. A key opened without
   KEY_SET_VALUE / KEY_CREATE_SUB_KEY refuses those writes with
   ERROR_ACCESS_DENIED. */
VX_PORT_API LONG RegCreateKeyExA(HKEY key, LPCSTR sub_key, DWORD reserved, LPSTR cls, DWORD options,
                                 REGSAM sam, LPSECURITY_ATTRIBUTES security, PHKEY result,
                                 LPDWORD disposition);
/* ERROR_FILE_NOT_FOUND when the key does not exist. A null or empty sub key
   opens the key itself again. */
VX_PORT_API LONG RegOpenKeyExA(HKEY key, LPCSTR sub_key, DWORD options, REGSAM sam, PHKEY result);
/* Sets a value (a null or empty name: the key's unnamed value). The data are
   kept byte for byte; REG_DWORD needs 4 bytes. */
VX_PORT_API LONG RegSetValueExA(HKEY key, LPCSTR name, DWORD reserved, DWORD type, const BYTE *data,
                                DWORD size);
/* Reads a value: *type and the data (both optional). With data null only
   the size is told; a buffer too small gives ERROR_MORE_DATA with the size
   needed in *size. */
VX_PORT_API LONG RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type,
                                  LPBYTE data, LPDWORD size);
/* The index-th subkey in name order; ERROR_NO_MORE_ITEMS past the last,
   ERROR_MORE_DATA when the name does not fit (*name_size: characters,
   terminator included on entry, excluded on return). */
VX_PORT_API LONG RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, LPDWORD name_size,
                               LPDWORD reserved, LPSTR cls, LPDWORD cls_size, PFILETIME last_write);
/* The index-th value in the order of creation, as RegEnumKeyExA and
   RegQueryValueExA together. */
VX_PORT_API LONG RegEnumValueA(HKEY key, DWORD index, LPSTR name, LPDWORD name_size,
                               LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD data_size);
/* Deletes a key that has no subkeys (ERROR_ACCESS_DENIED when it has some;
   a root cannot be deleted). */
VX_PORT_API LONG RegDeleteKeyA(HKEY key, LPCSTR sub_key);
VX_PORT_API LONG RegDeleteValueA(HKEY key, LPCSTR name);
/* Closing a root does nothing. */
VX_PORT_API LONG RegCloseKey(HKEY key);

/* Why the store could not be used at the last failed call of this thread
   (the path, and the line of a damaged store), or an empty text. Returns the
   length of the whole text; writes at most size - 1 characters. */
VX_PORT_API DWORD VxRegStoreError(LPSTR text, DWORD size);

VX_PORT_END

#endif

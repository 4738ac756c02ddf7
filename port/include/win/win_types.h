/* Types and constants of the messaging layer: window handles, window
   classes, messages. Pointer-wide where a 32-bit system had a 32-bit field
   that carries pointers (WPARAM, LPARAM, LRESULT, LONG_PTR). */
#ifndef VX_WIN_TYPES_H
#define VX_WIN_TYPES_H

#include <stdint.h>

/* What libvxport.so exports: it is built with hidden visibility, so a
   name without this mark stays inside the library. */
#if defined(__GNUC__)
#define VX_PORT_API __attribute__((visibility("default")))
#else
#define VX_PORT_API
#endif

#ifdef __cplusplus
#define VX_PORT_BEGIN extern "C" {
#define VX_PORT_END }
#else
#define VX_PORT_BEGIN
#define VX_PORT_END
#endif

/* Calling-convention markers have no meaning here. */
#define WINAPI
#define CALLBACK

typedef int BOOL;
typedef int INT;
typedef unsigned int UINT;
typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int16_t SHORT;
typedef uint16_t USHORT;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef int64_t LONGLONG;
typedef uint64_t ULONGLONG;
typedef char CHAR;
typedef unsigned short ATOM;
typedef const char *LPCSTR;
typedef char *LPSTR;
typedef void *LPVOID;
typedef void *PVOID;
typedef BYTE *LPBYTE;
typedef DWORD *LPDWORD;
typedef uintptr_t ULONG_PTR;
typedef uintptr_t DWORD_PTR;
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef intptr_t LONG_PTR;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

/* A window handle is a process-unique number, never a reused address. */
typedef struct vx_hwnd *HWND;
/* The instance tag under which a class is registered. */
typedef void *HINSTANCE;
typedef void *HMENU;
typedef void *HICON;
typedef void *HCURSOR;
typedef void *HBRUSH;

typedef LRESULT(CALLBACK *WNDPROC)(HWND, UINT, WPARAM, LPARAM);

typedef struct tagWNDCLASSA {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
} WNDCLASSA, *LPWNDCLASSA;

typedef struct tagMSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time; /* milliseconds of a monotonic clock when posted */
} MSG, *LPMSG;

#define WM_NULL 0x0000u
#define WM_QUIT 0x0012u
#define WM_USER 0x0400u

#define WS_POPUP 0x80000000u
#define WS_EX_TOOLWINDOW 0x00000080u

#define GWL_WNDPROC (-4)

#define PM_NOREMOVE 0x0000u
#define PM_REMOVE 0x0001u
#define PM_NOYIELD 0x0002u

#endif

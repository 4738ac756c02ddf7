/* The shell's "open" of a web address, and debug output. */
#ifndef VX_WIN_SHELL_H
#define VX_WIN_SHELL_H

#include "win/win_module.h"

VX_PORT_BEGIN

#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_SHOW 5

#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_OOM 8
#define SE_ERR_NOASSOC 31

/* "open" (or a null verb) of an http:// or https:// address starts the
   program of the setting VX_OPENER (unset: xdg-open) with the address as
   its one argument, without a shell, detached, its standard streams on
   /dev/null; the result is then a value above 32. Any other verb or file
   gives SE_ERR_NOASSOC; a program that cannot be started SE_ERR_FNF. */
VX_PORT_API HINSTANCE ShellExecuteA(HWND wnd, LPCSTR verb, LPCSTR file, LPCSTR parameters,
                                    LPCSTR directory, INT show);

/* Writes the text to the sink of the setting VX_DEBUG_OUTPUT: a file, to
   which each call appends the text whole, or "-" for standard error;
   unset or empty: nowhere. */
VX_PORT_API void OutputDebugStringA(LPCSTR text);

VX_PORT_END

#endif

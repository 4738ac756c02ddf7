/* Messaging: window classes, windows and one message queue per thread.

   Classes are keyed by name (ASCII case-insensitive) and instance tag.
   A window belongs to the thread that created it: only that thread may
   destroy it, and only that thread's GetMessageA/PeekMessageA retrieve its
   messages. PostMessageA is safe from any thread. A message for a window
   that is destroyed before it is retrieved is dropped, and window handles
   are never reused within the process, so a late message cannot reach a
   newer window. A thread's windows are destroyed when the thread ends.

   Every function here catches its own failures: none throws. */
#ifndef VX_WIN_MSG_H
#define VX_WIN_MSG_H

#include "win/win_types.h"

VX_PORT_BEGIN

/* ---- Window classes. */

/* Fills *info and returns TRUE when the class is registered under the tag;
   FALSE otherwise (info untouched). */
VX_PORT_API BOOL GetClassInfoA(HINSTANCE instance, LPCSTR name, LPWNDCLASSA info);
/* The class atom, or 0 when the record is invalid (no name, a name longer
   than 255 characters) or the name is already registered under the tag. */
VX_PORT_API ATOM RegisterClassA(const WNDCLASSA *cls);
/* FALSE when no such class exists or windows of it still exist. */
VX_PORT_API BOOL UnregisterClassA(LPCSTR name, HINSTANCE instance);

/* ---- Windows. */

/* Creates a window of the class registered under (name, instance), owned by
   the calling thread; null when there is no such class or the parent is not
   a window. Windows here are never shown: styles, title, position, size and
   menu are accepted and not kept. */
VX_PORT_API HWND CreateWindowExA(DWORD ex_style, LPCSTR class_name, LPCSTR window_name, DWORD style,
                                 int x, int y, int width, int height, HWND parent, HMENU menu,
                                 HINSTANCE instance, LPVOID param);
/* FALSE when the handle is no window or the caller is not its owner. */
VX_PORT_API BOOL DestroyWindow(HWND wnd);
/* Only GWL_WNDPROC: installs a new, non-null procedure and returns the old
   one; 0 for any other index, a null procedure or no such window. */
VX_PORT_API LONG_PTR SetWindowLongA(HWND wnd, int index, LONG_PTR value);
/* The default procedure: no message needs any default handling; 0. */
VX_PORT_API LRESULT DefWindowProcA(HWND wnd, UINT message, WPARAM wparam, LPARAM lparam);

/* ---- Message queues. */

/* Queues the message for the window's owner. FALSE (and nothing queued,
   so the caller frees what it attached) for a null window, a window that
   does not exist or whose thread has ended, or a queue that already holds
   10000 messages. */
VX_PORT_API BOOL PostMessageA(HWND wnd, UINT message, WPARAM wparam, LPARAM lparam);
/* Waits for the next message of the calling thread that matches: any window
   of the thread (wnd null) or that window, and a number from min to max
   (both 0: every number). 0 when the message is WM_QUIT (only with wnd
   null), -1 when msg is null or wnd is no window of the thread, else TRUE. */
VX_PORT_API BOOL GetMessageA(LPMSG msg, HWND wnd, UINT min, UINT max);
/* As GetMessageA without waiting: TRUE when a matching message was there;
   PM_REMOVE takes it out of the queue. */
VX_PORT_API BOOL PeekMessageA(LPMSG msg, HWND wnd, UINT min, UINT max, UINT remove);
/* Calls the procedure of the message's window, when it is a live window of
   the calling thread, and returns its result; 0 otherwise. */
VX_PORT_API LRESULT DispatchMessageA(const MSG *msg);
/* No keyboard messages exist to translate: FALSE. */
VX_PORT_API BOOL TranslateMessage(const MSG *msg);
/* Asks the calling thread's loop to end: GetMessageA returns 0 with the
   code in wParam once no other message waits. */
VX_PORT_API void PostQuitMessage(int exit_code);

/* Suspends the calling thread for the given milliseconds. */
VX_PORT_API void Sleep(DWORD milliseconds);

/* A descriptor that is readable while a message (or the quit request)
   waits in the calling thread's queue, so that a loop can wait on it beside
   other descriptors (poll). The queue owns it: never read or close it.
   -1 when the system could not make one. */
VX_PORT_API int vx_msg_wake_fd(void);

VX_PORT_END

#endif

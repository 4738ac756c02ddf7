#include "sdk_window.h"

namespace vxlapi {

HWND CreateHiddenWindow(void *instance, const char *class_name, WNDPROC proc) {
    WNDCLASSA info = {};
    bool registered = GetClassInfoA(instance, class_name, &info) != FALSE;
    if (!registered || info.lpfnWndProc != proc) {
        if (registered) UnregisterClassA(class_name, instance);
        WNDCLASSA cls = {};
        cls.lpfnWndProc = proc;
        cls.hInstance = instance;
        cls.lpszClassName = class_name;
        // May fail while windows of an old registration live; the procedure
        // installed on the window below still makes the window right.
        RegisterClassA(&cls);
    }
    HWND wnd = CreateWindowExA(WS_EX_TOOLWINDOW, class_name, "", WS_POPUP, 0, 0, 0, 0, nullptr,
                               nullptr, instance, nullptr);
    if (wnd != nullptr && proc != nullptr)
        SetWindowLongA(wnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
    return wnd;
}

BOOL DestroyHiddenWindow(HWND wnd) {
    return DestroyWindow(wnd);
}

BOOL PostHiddenMessage(HWND wnd, UINT message, WPARAM wparam, LPARAM lparam) {
    return PostMessageA(wnd, message, wparam, lparam);
}

} // namespace vxlapi

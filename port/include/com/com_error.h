// Raising error information from a COM method, and the text conversions
// of string members (ANSI, here UTF-8, to BSTR and back).
#ifndef VX_COM_ERROR_H
#define VX_COM_ERROR_H

#include <new>
#include <string>

#include "com/com_api.h"

namespace vxcom {

// Sets the thread's error information (interface, source, description)
// and returns hr, so that a method ends with
//   return vxcom::RaiseError(IID_IFoo, progid, text, DISP_E_EXCEPTION);
VX_PORT_API HRESULT RaiseError(REFIID iid, LPCOLESTR source, LPCOLESTR description, HRESULT hr);

// A new BSTR of the UTF-8 text (null: the empty string); throws
// std::bad_alloc when out of memory.
inline BSTR BstrFromAnsi(const char *text) {
    if (text == nullptr) text = "";
    int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    BSTR b = n > 0 ? SysAllocStringLen(nullptr, (UINT)(n - 1)) : nullptr;
    if (b == nullptr) throw std::bad_alloc();
    MultiByteToWideChar(CP_ACP, 0, text, -1, b, n);
    return b;
}

// The UTF-8 text of a BSTR up to its first zero unit (null: empty).
inline std::string AnsiFromBstr(BSTR text) {
    if (text == nullptr) return std::string();
    int len = 0;
    while (text[len] != 0) ++len;
    if (len == 0) return std::string();
    int n = WideCharToMultiByte(CP_ACP, 0, text, len, nullptr, 0, nullptr, nullptr);
    std::string out((size_t)n, '\0');
    WideCharToMultiByte(CP_ACP, 0, text, len, &out[0], n, nullptr, nullptr);
    return out;
}

} // namespace vxcom

#endif

// Text helpers of the COM run time.
#include <stdio.h>

#include "com_state.h"

std::string vxcomrt::Utf8(LPCOLESTR text) {
    if (text == nullptr || text[0] == 0) return std::string();
    int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1) return std::string();
    std::string out((size_t)n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, &out[0], n, nullptr, nullptr);
    out.resize((size_t)n - 1);
    return out;
}

std::u16string vxcomrt::Utf16(const char *text) {
    if (text == nullptr || text[0] == '\0') return std::u16string();
    int n = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    if (n <= 1) return std::u16string();
    std::u16string out((size_t)n, u'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, &out[0], n);
    out.resize((size_t)n - 1);
    return out;
}

std::u16string vxcomrt::Utf16(const std::string &text) {
    if (text.empty()) return std::u16string();
    int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), (int)text.size(), nullptr, 0);
    std::u16string out((size_t)n, u'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), (int)text.size(), &out[0], n);
    return out;
}

BSTR vxcomrt::NewBstr(const std::string &text) {
    try {
        std::u16string w = Utf16(text);
        return SysAllocStringLen(w.data(), (UINT)w.size());
    } catch (...) {
        return nullptr;
    }
}

std::string vxcomrt::GuidText(REFGUID g) {
    char buf[40];
    snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
             (unsigned)g.Data1, g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3],
             g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    return buf;
}

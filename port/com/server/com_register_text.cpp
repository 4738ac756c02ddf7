// Texts of the registration: paths in COM's wide form, GUIDs in registry form.
#include "com_register.h"

std::u16string OleFromAnsi(const std::string &text) {
    int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::u16string out(n > 0 ? static_cast<size_t>(n) : 0, u'\0');
    if (n > 0)
        MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                            reinterpret_cast<LPWSTR>(&out[0]), n);
    return out;
}

std::string RegistryGuid(REFGUID guid) {
    OLECHAR wide[39];
    if (StringFromGUID2(guid, wide, 39) != 39) return std::string();
    return std::string(wide, wide + 38); // the form is plain ASCII
}

// Texts of the registration: paths in COM's wide form, GUIDs in registry form.
#ifndef VX_WIZARD_COM_TEXT_H
#define VX_WIZARD_COM_TEXT_H

#include <string>

#include "vxcom.h"

// The wide form of an ANSI text (the system code page).
std::u16string OleFromAnsi(const std::string &text);
// A GUID in registry form: 38 characters with braces.
std::string RegistryGuid(REFGUID guid);

#endif

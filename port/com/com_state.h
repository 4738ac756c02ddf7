// What the COM run time shares inside the layer (internal).
#ifndef VX_COM_STATE_H
#define VX_COM_STATE_H

#include <string>

#include "com/com_api.h"

namespace vxcomrt {

// Whether the calling thread has entered an apartment.
bool InApartment();

// UTF-16 to UTF-8 and back for the layer's own use (null: empty).
std::string Utf8(LPCOLESTR text);
std::u16string Utf16(const char *text);
std::u16string Utf16(const std::string &text);
// A new BSTR of the text; null when out of memory.
BSTR NewBstr(const std::string &text);

// The registry form of a GUID: "{...}".
std::string GuidText(REFGUID guid);

} // namespace vxcomrt

#endif

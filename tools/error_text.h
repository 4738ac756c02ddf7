// The words of the error codes that the porting layer's tools report.
#ifndef VX_TOOLS_ERROR_TEXT_H
#define VX_TOOLS_ERROR_TEXT_H

#include <string>

#include "vxcom.h"

// "error N (text)" for a registry result.
std::string RegistryErrorText(LONG code);
// "0xHHHHHHHH (text)" for an HRESULT.
std::string HResultText(HRESULT hr);

#endif

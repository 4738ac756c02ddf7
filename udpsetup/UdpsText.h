// Text conversion of the string properties: the buffer's texts are in the
// system's ANSI code page, the host's strings UTF-16 BSTRs.
#ifndef UDPS_TEXT_H
#define UDPS_TEXT_H

#include <string>

#include "vxcom.h"

// A new string with the text up to its first zero character (an empty text
// gives an empty, non-null string). A failed conversion sets the thread's
// error information for IUdps and gives DISP_E_EXCEPTION, *out null.
HRESULT UdpsTextGet(const std::string &text, BSTR *out);

// Replaces text with the string up to its first zero character (null: the
// empty text). A failed conversion leaves text as it was and reports as
// UdpsTextGet does.
HRESULT UdpsTextPut(BSTR value, std::string &text);

// The thread's error information for a failed conversion: description the
// message, interface IUdps, source the ProgID of Udps. DISP_E_EXCEPTION.
HRESULT UdpsTextFailure(LPCOLESTR message);

#endif

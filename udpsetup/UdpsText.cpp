#include "UdpsText.h"

#include "ScoutAx.h"

using namespace Scoutax_tlb;

namespace {

// The one failure a conversion can have.
const OLECHAR OutOfMemory[] = u"Out of memory";

} // namespace

HRESULT UdpsTextFailure(LPCOLESTR message) {
    LPOLESTR progid = nullptr;
    if (FAILED(ProgIDFromCLSID(CLSID_Udps, &progid))) progid = nullptr;
    HRESULT hr = vxcom::RaiseError(IID_IUdps, progid != nullptr ? progid : u"",
                                   message != nullptr ? message : u"", DISP_E_EXCEPTION);
    CoTaskMemFree(progid);
    return hr;
}

HRESULT UdpsTextGet(const std::string &text, BSTR *out) {
    *out = nullptr;
    try {
        // Up to the first zero character.
        *out = vxcom::BstrFromAnsi(text.c_str());
        return S_OK;
    } catch (...) {
        return UdpsTextFailure(OutOfMemory);
    }
}

HRESULT UdpsTextPut(BSTR value, std::string &text) {
    try {
        std::string ansi = vxcom::AnsiFromBstr(value);
        text.swap(ansi);
        return S_OK;
    } catch (...) {
        return UdpsTextFailure(OutOfMemory);
    }
}

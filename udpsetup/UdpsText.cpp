#include "UdpsText.h"

#include "ScoutAx.h"

using namespace Scoutax_tlb;

namespace {

// The one failure a conversion can have.
const OLECHAR OutOfMemory[] = u"Out of memory";

// The class's own ProgID, not the registry's: reading it would need memory
// just when there is none, and fails for a server already unregistered.
const OLECHAR UdpsProgID[] = u"ScoutAx.Udps";

} // namespace

HRESULT UdpsTextFailure(LPCOLESTR message) {
    return vxcom::RaiseError(IID_IUdps, UdpsProgID, message != nullptr ? message : u"",
                             DISP_E_EXCEPTION);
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

#include "UdpsEventsDisp.h"

#include <stdint.h>
#include <stdio.h>

namespace Scoutax_tlb {

IUdpsEventsDispT::~IUdpsEventsDispT() {
    ClearExcepInfo();
}

void IUdpsEventsDispT::ClearExcepInfo() {
    EXCEPINFO &e = Driver.ExcepInfo;
    SysFreeString(e.bstrSource);
    SysFreeString(e.bstrDescription);
    SysFreeString(e.bstrHelpFile);
    e = EXCEPINFO{};
}

HRESULT IUdpsEventsDispT::OnError(UdpsErrorT code) {
    VARIANTARG arg;
    VariantInit(&arg);
    arg.vt = VT_I4;
    arg.lVal = (LONG)code;
    DISPPARAMS params = {&arg, nullptr, 1, 0};
    return Call(DISPID_OnError, &params, true);
}

HRESULT IUdpsEventsDispT::Call(DISPID dispid, DISPPARAMS *params, bool withResult) {
    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    VARIANT result;
    VariantInit(&result);
    ClearExcepInfo();
    Driver.ArgErr = 0;
    HRESULT hr = Driver.Bound->Invoke(
        dispid, IID_NULL, Driver.Locale, DISPATCH_METHOD, params != nullptr ? params : &none,
        withResult ? &result : nullptr, &Driver.ExcepInfo, &Driver.ArgErr);
    if (hr == DISP_E_EXCEPTION && Driver.ExcepInfo.pfnDeferredFillIn != nullptr)
        Driver.ExcepInfo.pfnDeferredFillIn(&Driver.ExcepInfo);
    unsigned resultVt = withResult ? (unsigned)result.vt : (unsigned)VT_NULL;
    UdpsEventDebugLine(dispid, hr, resultVt, Driver.ArgErr);
    // Nothing the sink handed back is kept.
    VariantClear(&result);
    ClearExcepInfo();
    return hr;
}

void UdpsEventDebugLine(DISPID dispid, HRESULT hr, unsigned result_vt, UINT arg_err) {
    char line[520];
    // The HRESULT as its 32 bits ("0x80004005"), not sign-extended.
    snprintf(line, sizeof line, "Inv(%d) %s, 0x%lX, retVT(0x%X), ErrArg(%d)\n", (int)dispid,
             hr < 0 ? "FL" : "OK", (unsigned long)(uint32_t)hr, result_vt, (int)arg_err);
    OutputDebugStringA(line);
}

} // namespace Scoutax_tlb

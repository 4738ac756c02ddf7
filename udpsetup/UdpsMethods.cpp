// The methods and properties of IUdps. Methods return S_OK with the
// layer's result code in RetVal; a null out-pointer gives E_POINTER; no
// C++ exception leaves a member.
#include "UdpsImpl.h"
#include "UdpsText.h"

using namespace Scoutax_tlb;

namespace {

// A reference of the object on itself for the length of a request: the
// start and refusal events run inside it, and a host may release its last
// reference from one of them.
class THold {
public:
    explicit THold(TUdpsImpl *object) : Object(object) { Object->OuterAddRef(); }
    ~THold() { Object->OuterRelease(); }
    THold(const THold &) = delete;
    THold &operator=(const THold &) = delete;

private:
    TUdpsImpl *Object;
};

template <class TRequest> HRESULT Request(TUdpsImpl *self, LONG *RetVal, TRequest request) {
    if (RetVal == nullptr) return E_POINTER;
    try {
        THold hold(self);
        *RetVal = request();
        return S_OK;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

HRESULT GetNumber(int32_t field, LONG *Value) {
    if (Value == nullptr) return E_POINTER;
    *Value = field;
    return S_OK;
}

HRESULT GetText(const std::string &field, BSTR *Value) {
    if (Value == nullptr) return E_POINTER;
    return UdpsTextGet(field, Value);
}

} // namespace

// ---- Methods

HRESULT TUdpsImpl::Search(LONG *RetVal) {
    return Request(this, RetVal, [this] { return vxlapi::TUdps::Search(); });
}

HRESULT TUdpsImpl::Setup(LONG i, LONG *RetVal) {
    return Request(this, RetVal, [this, i] { return vxlapi::TUdps::Setup(i, &CurrentDevice); });
}

HRESULT TUdpsImpl::SetDefault(LONG i, LONG *RetVal) {
    return Request(this, RetVal, [this, i] { return vxlapi::TUdps::SetDefault(i); });
}

HRESULT TUdpsImpl::GetDevice(LONG i, LONG *RetVal) {
    if (RetVal == nullptr) return E_POINTER;
    try {
        // Copied into a spare first, so a failed copy leaves the buffer whole.
        vxlapi::TUdpsDevice device;
        *RetVal = vxlapi::TUdpsCustom::GetDevice(i, &device);
        if (*RetVal == 0) CurrentDevice = std::move(device);
        return S_OK;
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

HRESULT TUdpsImpl::GetLastError(LONG *ASdkCode, LONG *ASysCode, BSTR *ASdkDesc, BSTR *ASysDesc) {
    if (ASdkCode == nullptr || ASysCode == nullptr || ASdkDesc == nullptr || ASysDesc == nullptr)
        return E_POINTER;
    *ASdkDesc = nullptr;
    *ASysDesc = nullptr;
    vxlapi::TSdkError error;
    try {
        GetLastSdkError(error);
    } catch (...) {
        return UdpsTextFailure(u"Out of memory");
    }
    *ASdkCode = error.SdkCode;
    *ASysCode = error.SysCode;
    HRESULT hr = UdpsTextGet(error.SdkDesc, ASdkDesc);
    if (FAILED(hr)) return hr;
    hr = UdpsTextGet(error.SysDesc, ASysDesc);
    if (FAILED(hr)) {
        SysFreeString(*ASdkDesc);
        *ASdkDesc = nullptr;
    }
    return hr;
}

HRESULT TUdpsImpl::GetCount(LONG *RetVal) {
    if (RetVal == nullptr) return E_POINTER;
    *RetVal = vxlapi::TUdpsCustom::GetCount();
    return S_OK;
}

HRESULT TUdpsImpl::GetStatus(UdpsStatusT *RetVal) {
    if (RetVal == nullptr) return E_POINTER;
    *RetVal = (UdpsStatusT)vxlapi::TUdps::GetStatus();
    return S_OK;
}

// ---- Properties: one field of CurrentDevice each.

HRESULT TUdpsImpl::get_Firmware(BSTR *Value) {
    return GetText(CurrentDevice.Firmware, Value);
}
HRESULT TUdpsImpl::get_Name(BSTR *Value) {
    return GetText(CurrentDevice.Name, Value);
}
HRESULT TUdpsImpl::put_Name(BSTR Value) {
    return UdpsTextPut(Value, CurrentDevice.Name);
}
HRESULT TUdpsImpl::get_MAC(BSTR *Value) {
    return GetText(CurrentDevice.MAC, Value);
}
HRESULT TUdpsImpl::get_Mask(BSTR *Value) {
    return GetText(CurrentDevice.Mask, Value);
}
HRESULT TUdpsImpl::put_Mask(BSTR Value) {
    return UdpsTextPut(Value, CurrentDevice.Mask);
}
HRESULT TUdpsImpl::get_Gateway(BSTR *Value) {
    return GetText(CurrentDevice.Gateway, Value);
}
HRESULT TUdpsImpl::put_Gateway(BSTR Value) {
    return UdpsTextPut(Value, CurrentDevice.Gateway);
}
HRESULT TUdpsImpl::get_FilterIP(BSTR *Value) {
    return GetText(CurrentDevice.FilterIP, Value);
}
HRESULT TUdpsImpl::put_FilterIP(BSTR Value) {
    return UdpsTextPut(Value, CurrentDevice.FilterIP);
}
HRESULT TUdpsImpl::get_FilterMask(BSTR *Value) {
    return GetText(CurrentDevice.FilterMask, Value);
}
HRESULT TUdpsImpl::put_FilterMask(BSTR Value) {
    return UdpsTextPut(Value, CurrentDevice.FilterMask);
}
HRESULT TUdpsImpl::get_NvtEnable(LONG *Value) {
    return GetNumber(CurrentDevice.NvtEnable, Value);
}
HRESULT TUdpsImpl::put_NvtEnable(LONG Value) {
    CurrentDevice.NvtEnable = Value;
    return S_OK;
}
HRESULT TUdpsImpl::get_TcpSetupEnable(LONG *Value) {
    return GetNumber(CurrentDevice.TcpSetupEnable, Value);
}
HRESULT TUdpsImpl::put_TcpSetupEnable(LONG Value) {
    CurrentDevice.TcpSetupEnable = Value;
    return S_OK;
}
HRESULT TUdpsImpl::get_DhcpEnable(LONG *Value) {
    return GetNumber(CurrentDevice.DhcpEnable, Value);
}
HRESULT TUdpsImpl::put_DhcpEnable(LONG Value) {
    CurrentDevice.DhcpEnable = Value;
    return S_OK;
}
HRESULT TUdpsImpl::get_DhcpSupport(LONG *Value) {
    return GetNumber(CurrentDevice.DhcpSupport, Value);
}
HRESULT TUdpsImpl::get_DevType(BSTR *Value) {
    return GetText(CurrentDevice.DevType, Value);
}
HRESULT TUdpsImpl::get_DevTypeNum(LONG *Value) {
    return GetNumber(CurrentDevice.DevTypeNum, Value);
}
HRESULT TUdpsImpl::get_TeaEnable(LONG *Value) {
    return GetNumber(CurrentDevice.TeaEnable, Value);
}
HRESULT TUdpsImpl::put_TeaEnable(LONG Value) {
    CurrentDevice.TeaEnable = Value;
    return S_OK;
}
HRESULT TUdpsImpl::get_Port(LONG *Value) {
    return GetNumber(CurrentDevice.Port, Value);
}
HRESULT TUdpsImpl::put_Port(LONG Value) {
    CurrentDevice.Port = Value;
    return S_OK;
}
HRESULT TUdpsImpl::get_IP(BSTR *Value) {
    return GetText(CurrentDevice.IP, Value);
}
HRESULT TUdpsImpl::put_IP(BSTR Value) {
    return UdpsTextPut(Value, CurrentDevice.IP);
}

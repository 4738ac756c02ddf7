// The COM object InstWiz: each method forwards to its export; every method
// returns S_OK and leaves a null out-pointer unwritten.
#include "InstWizImpl.h"

#include <new>

#include "com_register.h"

HRESULT TInstWizImpl::UpdateRegistry(bool doRegister) {
    return UpdateClassRegistry(ComModule.GetModuleInstance(), CLSID_InstWiz,
                               "VelKorInstWizAx.InstWiz", "", doRegister);
}

HRESULT TInstWizImpl::InternalQueryInterface(REFIID iid, void **ppv) {
    if (ppv == nullptr) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IInstWiz) ||
        IsEqualIID(iid, IID_IDispatch)) {
        IInstWiz *self = this;
        self->AddRef();
        *ppv = self;
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

HRESULT STDMETHODCALLTYPE TInstWizImpl::Show(LONG *RetVal) {
    LONG r = InstWiz_Show();
    if (RetVal != nullptr) *RetVal = r;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TInstWizImpl::Destroy() {
    InstWiz_Destroy();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TInstWizImpl::GetCount(LONG *RetVal) {
    LONG r = InstWiz_GetCount();
    if (RetVal != nullptr) *RetVal = r;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TInstWizImpl::GetDevice(LONG i, BSTR *AIP, LONG *APort, LONG *RetVal) {
    char ip[20] = "";
    int port = 0;
    LONG r = InstWiz_GetDevice(i, ip, &port);
    if (r != 0) {
        ip[0] = '\0';
        port = 0;
    }
    if (AIP != nullptr) {
        try {
            *AIP = vxcom::BstrFromAnsi(ip);
        } catch (const std::bad_alloc &) {
            *AIP = nullptr;
        }
    }
    if (APort != nullptr) *APort = port;
    if (RetVal != nullptr) *RetVal = r;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TInstWizImpl::RemoveDevice(LONG i, LONG *RetVal) {
    LONG r = InstWiz_RemoveDevice(i);
    if (RetVal != nullptr) *RetVal = r;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TInstWizImpl::AddDevice(BSTR AIP, LONG APort, LONG *RetVal) {
    LONG r = -1;
    try {
        r = InstWiz_AddDevice(vxcom::AnsiFromBstr(AIP).c_str(), APort);
    } catch (...) {
        // Only the text's memory can fail here; nothing was added.
    }
    if (RetVal != nullptr) *RetVal = r;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TInstWizImpl::Clear() {
    InstWiz_Clear();
    return S_OK;
}

const vxcom::DispatchClass &TInstWizImpl::DispatchInfo() {
    static const vxcom::DispatchMember members[] = {
        VX_DISP_METHOD(TInstWizImpl, 1, Show),         VX_DISP_METHOD(TInstWizImpl, 2, Destroy),
        VX_DISP_METHOD(TInstWizImpl, 3, GetCount),     VX_DISP_METHOD(TInstWizImpl, 4, GetDevice),
        VX_DISP_METHOD(TInstWizImpl, 5, RemoveDevice), VX_DISP_METHOD(TInstWizImpl, 6, AddDevice),
        VX_DISP_METHOD(TInstWizImpl, 7, Clear),
    };
    static const vxcom::DispatchClass info =
        VX_DISP_CLASS(LIBID_VelKorInstWizAx, 1, 0, IID_IInstWiz, members);
    return info;
}

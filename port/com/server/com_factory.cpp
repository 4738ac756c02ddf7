// The class factory of one object-table row.
#include "com_factory.h"

HRESULT STDMETHODCALLTYPE TClassFactory::QueryInterface(REFIID iid, void **ppv) {
    if (ppv == nullptr) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
        *ppv = static_cast<IClassFactory *>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE TClassFactory::AddRef() {
    return ++Refs;
}

ULONG STDMETHODCALLTYPE TClassFactory::Release() {
    ULONG left = --Refs;
    if (left == 0) delete this;
    return left;
}

HRESULT STDMETHODCALLTYPE TClassFactory::CreateInstance(IUnknown *outer, REFIID iid, void **ppv) {
    if (ppv == nullptr) return E_POINTER;
    *ppv = nullptr;
    // An outer object may only ask for the inner object's own IUnknown.
    if (outer != nullptr && !IsEqualIID(iid, IID_IUnknown)) return CLASS_E_NOAGGREGATION;
    try {
        return Creator(outer, iid, ppv);
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

HRESULT STDMETHODCALLTYPE TClassFactory::LockServer(BOOL lock) {
    Module.LockServer(lock != FALSE);
    return S_OK;
}

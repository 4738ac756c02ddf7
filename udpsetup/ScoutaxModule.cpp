#include "ScoutaxModule.h"

namespace {

// The class object of a table entry. Its own references hold no module
// lock; LockServer adds or removes one.
class TClassFactory : public IClassFactory {
public:
    explicit TClassFactory(TObjectEntry *entry) : Entry(entry) {}
    virtual ~TClassFactory() = default;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **ppv) override {
        if (ppv == nullptr) return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
            *ppv = static_cast<IClassFactory *>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++Count; }
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG left = --Count;
        if (left == 0) delete this;
        return left;
    }

    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown *outer, REFIID iid, void **ppv) override {
        if (ppv == nullptr) return E_POINTER;
        *ppv = nullptr;
        // An aggregated part hands out its inner unknown only.
        if (outer != nullptr && !IsEqualIID(iid, IID_IUnknown)) return CLASS_E_NOAGGREGATION;
        return Entry->CreateInstance(outer, iid, ppv);
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
        if (lock)
            ComModule.Lock();
        else
            ComModule.Unlock();
        return S_OK;
    }

private:
    TObjectEntry *Entry;
    std::atomic<ULONG> Count{0};
};

} // namespace

TComModule::TComModule() {
    HRESULT hr = CoInitialize(nullptr);
    ComInitialisedFlag = hr == S_OK || hr == S_FALSE;
}

TComModule::~TComModule() {
    if (ComInitialisedFlag) CoUninitialize();
}

void TComModule::Init(TObjectEntry *table, HINSTANCE instance) {
    Table = table;
    Instance = instance;
    LockCount = 0;
}

void TComModule::Term() {
    std::lock_guard<std::mutex> hold(FactoryLock);
    for (TObjectEntry *e = Table; e != nullptr && e->Clsid != nullptr; ++e) {
        if (e->Factory != nullptr) e->Factory->Release();
        e->Factory = nullptr;
    }
}

HRESULT TComModule::GetClassObject(REFCLSID clsid, REFIID iid, void **ppv) {
    if (ppv == nullptr) return E_POINTER;
    *ppv = nullptr;
    TObjectEntry *entry = nullptr;
    for (TObjectEntry *e = Table; e != nullptr && e->Clsid != nullptr; ++e)
        if (IsEqualCLSID(*e->Clsid, clsid)) entry = e;
    if (entry == nullptr) return CLASS_E_CLASSNOTAVAILABLE;
    IClassFactory *factory;
    {
        std::lock_guard<std::mutex> hold(FactoryLock);
        if (entry->Factory == nullptr) {
            try {
                entry->Factory = new TClassFactory(entry);
            } catch (...) {
                return E_OUTOFMEMORY;
            }
            entry->Factory->AddRef(); // the table's reference
        }
        factory = entry->Factory;
        factory->AddRef();
    }
    HRESULT hr = factory->QueryInterface(iid, ppv);
    factory->Release();
    return hr;
}

HRESULT TComModule::RegisterServer() {
    for (TObjectEntry *e = Table; e != nullptr && e->Clsid != nullptr; ++e) {
        HRESULT hr = e->UpdateRegistry(true);
        if (FAILED(hr)) return hr;
    }
    return RegisterModuleTypeLib(Instance);
}

HRESULT TComModule::UnregisterServer() {
    for (TObjectEntry *e = Table; e != nullptr && e->Clsid != nullptr; ++e)
        e->UpdateRegistry(false);
    return S_OK;
}

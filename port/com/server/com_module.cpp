// The COM module object of a server library.
#include "com_module.h"

#include <new>
#include <string>

#include "com_factory.h"
#include "com_register.h"

TComModule::TComModule() {
    // S_FALSE: the thread already was in a single-threaded apartment, and
    // this call counted once more; any failure leaves nothing to undo.
    HRESULT hr = CoInitialize(nullptr);
    ComInit = hr == S_OK || hr == S_FALSE;
}

TComModule::~TComModule() {
    if (ComInit) CoUninitialize();
}

void TComModule::Init(TObjectEntry *table, HINSTANCE instance) {
    Table = table;
    Instance = instance;
    LockCount = 0;
    ServerLocks = 0;
}

namespace {

// Takes one from count unless it is 0; the count it found.
LONG DecrementAboveZero(std::atomic<LONG> &count) {
    LONG n = count.load();
    while (n > 0 && !count.compare_exchange_weak(n, n - 1)) {
    }
    return n;
}

} // namespace

LONG TComModule::Unlock() {
    // The count this unlock left, not what other threads made of it since.
    LONG found = DecrementAboveZero(LockCount);
    return found > 0 ? found - 1 : 0;
}

void TComModule::LockServer(bool lock) {
    if (lock) {
        Lock();
        ++ServerLocks;
    } else if (DecrementAboveZero(ServerLocks) > 0) {
        Unlock();
    }
}

void TComModule::Term() {
    std::lock_guard<std::mutex> hold(Creation);
    for (TObjectEntry *e = Table; e != nullptr && e->Clsid != nullptr; e++) {
        if (e->ClassFactory != nullptr) e->ClassFactory->Release();
        e->ClassFactory = nullptr;
    }
}

HRESULT TComModule::GetClassObject(REFCLSID clsid, REFIID iid, void **ppv) {
    if (ppv == nullptr) return E_POINTER;
    *ppv = nullptr;
    for (TObjectEntry *e = Table; e != nullptr && e->Clsid != nullptr; e++) {
        if (!IsEqualCLSID(*e->Clsid, clsid)) continue;
        IClassFactory *factory;
        try {
            std::lock_guard<std::mutex> hold(Creation);
            if (e->ClassFactory == nullptr)
                e->ClassFactory = new (std::nothrow) TClassFactory(*this, e->CreateInstance);
            if (e->ClassFactory == nullptr) return E_OUTOFMEMORY;
            factory = e->ClassFactory;
            factory->AddRef(); // kept alive past the lock, should Term run meanwhile
        } catch (...) {
            return E_UNEXPECTED; // the lock could not be taken
        }
        HRESULT hr = factory->QueryInterface(iid, ppv);
        factory->Release();
        return hr;
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT TComModule::RegisterServer() {
    try {
        for (TObjectEntry *e = Table; e != nullptr && e->Clsid != nullptr; e++) {
            HRESULT hr = e->UpdateRegistry(true);
            if (FAILED(hr)) return hr;
        }
        // Once more with the module's folder as help folder.
        return RegisterModuleTypeLib(Instance);
    } catch (...) {
        return E_UNEXPECTED;
    }
}

HRESULT TComModule::UnregisterServer() {
    for (TObjectEntry *e = Table; e != nullptr && e->Clsid != nullptr; e++) {
        try {
            e->UpdateRegistry(false);
        } catch (...) {
        }
    }
    // The type library stays registered.
    return S_OK;
}

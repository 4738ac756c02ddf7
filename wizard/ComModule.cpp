// The library's COM module object.
#include "ComModule.h"

#include <new>
#include <string>

#include "ClassFactory.h"
#include "ComRegistry.h"
#include "ComText.h"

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
        {
            std::lock_guard<std::mutex> hold(Creation);
            if (e->ClassFactory == nullptr)
                e->ClassFactory = new (std::nothrow) TClassFactory(e->CreateInstance);
            if (e->ClassFactory == nullptr) return E_OUTOFMEMORY;
            factory = e->ClassFactory;
            factory->AddRef(); // kept alive past the lock, should Term run meanwhile
        }
        HRESULT hr = factory->QueryInterface(iid, ppv);
        factory->Release();
        return hr;
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT TComModule::RegisterServer() {
    for (TObjectEntry *e = Table; e != nullptr && e->Clsid != nullptr; e++) {
        HRESULT hr = e->UpdateRegistry(true);
        if (FAILED(hr)) return hr;
    }
    // Once more with the module's folder as help folder.
    std::string path;
    if (!ModuleFilePath(path)) return HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER);
    ITypeLib *typeLib = nullptr;
    HRESULT hr = LoadTypeLib(OleFromAnsi(path).c_str(), &typeLib);
    if (FAILED(hr)) {
        // A type library file beside the module, of the same name.
        size_t slash = path.rfind('/');
        size_t dot = path.rfind('.');
        if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
            dot = path.size();
        path = path.substr(0, dot) + ".tlb";
        hr = LoadTypeLib(OleFromAnsi(path).c_str(), &typeLib);
        if (FAILED(hr)) return hr;
    }
    std::string folder = path.substr(0, path.rfind('/') + 1);
    hr = RegisterTypeLib(typeLib, OleFromAnsi(path).c_str(), OleFromAnsi(folder).c_str());
    typeLib->Release();
    return hr;
}

HRESULT TComModule::UnregisterServer() {
    for (TObjectEntry *e = Table; e != nullptr && e->Clsid != nullptr; e++)
        e->UpdateRegistry(false);
    // The type library stays registered.
    return S_OK;
}

// The COM module object of the UDP setup server library: lock count,
// instance handle, object table, the lock of the cached class factories,
// and whether the load initialised COM. (The type information of IUdps is
// loaded once by the dispatch part of the class.)
#ifndef SCOUTAX_MODULE_H
#define SCOUTAX_MODULE_H

#include <atomic>
#include <mutex>

#include "vxcom.h"

// One coclass of the library.
struct TObjectEntry {
    const CLSID *Clsid;
    HRESULT (*UpdateRegistry)(bool register_);
    HRESULT (*CreateInstance)(IUnknown *outer, REFIID iid, void **ppv);
    // Created on the first request and kept until Term.
    IClassFactory *Factory;
};

class TComModule {
public:
    // Initialises COM on the loading thread (single-threaded apartment).
    TComModule();
    // Uninitialises COM when the load had initialised it.
    ~TComModule();
    TComModule(const TComModule &) = delete;
    TComModule &operator=(const TComModule &) = delete;

    void Init(TObjectEntry *table, HINSTANCE instance);
    // Releases and forgets the cached class factories and type information.
    void Term();

    LONG Lock() { return ++LockCount; }
    LONG Unlock() { return --LockCount; }
    LONG GetLockCount() const { return LockCount.load(); }
    HINSTANCE GetModuleInstance() const { return Instance; }
    bool ComInitialised() const { return ComInitialisedFlag; }

    HRESULT GetClassObject(REFCLSID clsid, REFIID iid, void **ppv);
    HRESULT RegisterServer();
    HRESULT UnregisterServer();

private:
    std::atomic<LONG> LockCount{0};
    HINSTANCE Instance = nullptr;
    TObjectEntry *Table = nullptr;
    std::mutex FactoryLock;
    bool ComInitialisedFlag = false;
};

// The library's one module object.
extern TComModule ComModule;

// The registration steps of one coclass (see the registry tree in
// ScoutaxRegister.cpp): writes or deletes its keys for the module's file.
HRESULT UpdateClassRegistry(HINSTANCE instance, REFCLSID clsid, const char *progid,
                            const char *description, bool register_);

// Registers the type library embedded in the module's file (or in the
// ".tlb" file beside it) with the module's folder as help directory.
HRESULT RegisterModuleTypeLib(HINSTANCE instance);

#endif

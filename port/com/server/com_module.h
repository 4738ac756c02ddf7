// The COM module object of an in-process server library: lock count,
// instance handle, object table, the lock that guards one-time creations,
// and whether the load initialised COM on the loading thread.
//
// This kit is a static library that each server library links into itself,
// so each keeps its own module object: the project module of the library
// defines `TComModule ComModule;` before its load hooks.
#ifndef VX_COM_SERVER_MODULE_H
#define VX_COM_SERVER_MODULE_H

#include <atomic>
#include <mutex>

#include "vxcom.h"

// Creates an object of a class: plain when outer is null, else aggregated.
typedef HRESULT (*TCreatorFunc)(IUnknown *outer, REFIID iid, void **ppv);
// Writes (true) or removes (false) a class's registry entries.
typedef HRESULT (*TUpdateRegistryFunc)(bool doRegister);

// One row of the object table.
struct TObjectEntry {
    const CLSID *Clsid;
    TUpdateRegistryFunc UpdateRegistry;
    TCreatorFunc CreateInstance;
    IClassFactory *ClassFactory; // created on the first request, released at Term
};

class TComModule {
public:
    // Initialises COM on the loading thread as a single-threaded apartment.
    TComModule();
    // Uninitialises COM when the constructor initialised it.
    ~TComModule();
    TComModule(const TComModule &) = delete;
    TComModule &operator=(const TComModule &) = delete;

    // At attach: the table (ended by a row with a null class id) and the handle.
    void Init(TObjectEntry *table, HINSTANCE instance);
    // At detach: releases and forgets the cached class factories.
    void Term();

    LONG Lock() { return ++LockCount; }
    // Never below zero: an unlock without a lock is ignored.
    LONG Unlock();
    // IClassFactory::LockServer: TRUE holds a lock of the module until a
    // matching FALSE; a FALSE without its TRUE changes nothing (it must not
    // take the lock of a live object).
    void LockServer(bool lock);
    LONG GetLockCount() const { return LockCount.load(); }
    HINSTANCE GetModuleInstance() const { return Instance; }
    bool ComInitialized() const { return ComInit; }
    // Guards the cached class factories and one-time loads of type information.
    std::mutex &CreationLock() { return Creation; }

    // The work of the library's four COM entry points; no exception leaves them.
    HRESULT CanUnloadNow() const { return GetLockCount() == 0 ? S_OK : S_FALSE; }
    HRESULT GetClassObject(REFCLSID clsid, REFIID iid, void **ppv);
    HRESULT RegisterServer();
    HRESULT UnregisterServer();

private:
    std::atomic<LONG> LockCount{0};
    std::atomic<LONG> ServerLocks{0}; // the part of LockCount that LockServer holds
    HINSTANCE Instance = nullptr;
    TObjectEntry *Table = nullptr;
    std::mutex Creation;
    bool ComInit = false;
};

// The library's own module object (see above).
extern TComModule ComModule;

#endif

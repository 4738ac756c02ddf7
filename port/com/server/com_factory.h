// The class factory of one object-table row. References to it hold no
// module lock; LockServer does.
#ifndef VX_COM_SERVER_FACTORY_H
#define VX_COM_SERVER_FACTORY_H

#include <atomic>

#include "com_module.h"

class TClassFactory : public IClassFactory {
public:
    TClassFactory(TComModule &module, TCreatorFunc creator) : Module(module), Creator(creator) {}
    virtual ~TClassFactory() = default;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown *outer, REFIID iid, void **ppv) override;
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override;

private:
    std::atomic<ULONG> Refs{1}; // the object table's reference
    TComModule &Module;
    TCreatorFunc Creator;
};

#endif

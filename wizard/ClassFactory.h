// The class factory of one object-table row. References to it hold no
// module lock; LockServer does.
#ifndef VX_WIZARD_CLASS_FACTORY_H
#define VX_WIZARD_CLASS_FACTORY_H

#include <atomic>

#include "ComModule.h"

class TClassFactory : public IClassFactory {
public:
    explicit TClassFactory(TCreatorFunc creator) : Creator(creator) {}
    virtual ~TClassFactory() = default;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown *outer, REFIID iid, void **ppv) override;
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override;

private:
    std::atomic<ULONG> Refs{1};
    TCreatorFunc Creator;
};

#endif

// The COM object InstWiz: the seven host operations as methods of the dual
// interface IInstWiz. It has no data of its own.
#ifndef VX_WIZARD_INST_WIZ_IMPL_H
#define VX_WIZARD_INST_WIZ_IMPL_H

#include "VelKorInstWizAx.h"
#include "com_object.h"

class TInstWizImpl : public TComObjectRoot<TInstWizImpl>,
                     public TComCoClass<TInstWizImpl, &CLSID_InstWiz>,
                     public vxcom::TDispatchImpl<TInstWizImpl, IInstWiz> {
public:
    // The object table's registration routine.
    static HRESULT UpdateRegistry(bool doRegister);

    // IUnknown of every interface: the controlling unknown.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **ppv) override {
        return OuterQueryInterface(iid, ppv);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return OuterAddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return OuterRelease(); }

    // Interface map: IInstWiz and IDispatch, both the same pointer, which
    // is also the identity of a plain object.
    HRESULT InternalQueryInterface(REFIID iid, void **ppv);

    HRESULT STDMETHODCALLTYPE Show(LONG *RetVal) override;
    HRESULT STDMETHODCALLTYPE Destroy() override;
    HRESULT STDMETHODCALLTYPE GetCount(LONG *RetVal) override;
    HRESULT STDMETHODCALLTYPE GetDevice(LONG i, BSTR *AIP, LONG *APort, LONG *RetVal) override;
    HRESULT STDMETHODCALLTYPE RemoveDevice(LONG i, LONG *RetVal) override;
    HRESULT STDMETHODCALLTYPE AddDevice(BSTR AIP, LONG APort, LONG *RetVal) override;
    HRESULT STDMETHODCALLTYPE Clear() override;

    // The members as the type information lists them, for the dispatch part.
    static const vxcom::DispatchClass &DispatchInfo();

private:
    friend class TComObjectRoot<TInstWizImpl>;
    friend class TComCoClass<TInstWizImpl, &CLSID_InstWiz>;
    explicit TInstWizImpl(IUnknown *outer) : TComObjectRoot(outer) {}
    virtual ~TInstWizImpl() = default;
};

#endif

// The COM object InstWiz: the seven host operations as methods of the dual
// interface IInstWiz. It has no data of its own.
#ifndef VX_WIZARD_INST_WIZ_IMPL_H
#define VX_WIZARD_INST_WIZ_IMPL_H

#include "ComObject.h"
#include "VelKorInstWizAx.h"

class TInstWizImpl : public TComObjectRootST,
                     public TComCoClass<TInstWizImpl, &CLSID_InstWiz>,
                     public vxcom::TDispatchImpl<TInstWizImpl, IInstWiz> {
public:
    // The object table's registration routine.
    static HRESULT UpdateRegistry(bool doRegister);

    // Interface map: IInstWiz and IDispatch, both the same pointer.
    HRESULT InternalQueryInterface(REFIID iid, void **ppv);
    IUnknown *GetUnknown() { return static_cast<IInstWiz *>(this); }

    HRESULT STDMETHODCALLTYPE Show(LONG *RetVal) override;
    HRESULT STDMETHODCALLTYPE Destroy() override;
    HRESULT STDMETHODCALLTYPE GetCount(LONG *RetVal) override;
    HRESULT STDMETHODCALLTYPE GetDevice(LONG i, BSTR *AIP, LONG *APort, LONG *RetVal) override;
    HRESULT STDMETHODCALLTYPE RemoveDevice(LONG i, LONG *RetVal) override;
    HRESULT STDMETHODCALLTYPE AddDevice(BSTR AIP, LONG APort, LONG *RetVal) override;
    HRESULT STDMETHODCALLTYPE Clear() override;

    // The members as the type information lists them, for the dispatch part.
    static const vxcom::DispatchClass &DispatchInfo();

protected:
    TInstWizImpl() = default;
    virtual ~TInstWizImpl() = default;
};

#endif

// TUdpsImpl: the COM object Udps, a thin face over the UDP object layer.
// Each object is one vxlapi::TUdps with one device buffer, CurrentDevice,
// behind every property; its events go to the sinks of IUdpsEvents.
#ifndef UDPS_IMPL_H
#define UDPS_IMPL_H

#include "ScoutAx.h"
#include "UdpsEvents.h"
#include "com_object.h"
#include "udps_object.h"

class TUdpsImpl : public TComObjectRoot<TUdpsImpl>,
                  public TComCoClass<TUdpsImpl, &Scoutax_tlb::CLSID_Udps>,
                  public vxcom::TConnectionPointContainerImpl<Scoutax_tlb::UdpsSinkSlots>,
                  public Scoutax_tlb::TEvents_Udps<TUdpsImpl>,
                  public vxcom::TDispatchImpl<TUdpsImpl, Scoutax_tlb::IUdps>,
                  public vxlapi::TUdps {
public:
    // The object table's registration routine; creation (alone or
    // aggregated) is the coclass binding's.
    static HRESULT UpdateRegistry(bool register_);

    // IUnknown of every interface: the controlling unknown.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **ppv) override {
        return OuterQueryInterface(iid, ppv);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return OuterAddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return OuterRelease(); }

    // IDispatch: names and calls through the type information of IUdps
    // in the registered type library ScoutAx 1.0.
    static const vxcom::DispatchClass &DispatchInfo();

    // IUdps methods. Three of them hide the object layer's requests of the
    // same names on purpose: the code calls those as vxlapi::TUdps::Name.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Woverloaded-virtual"
    HRESULT STDMETHODCALLTYPE Search(LONG *RetVal) override;
    HRESULT STDMETHODCALLTYPE Setup(LONG i, LONG *RetVal) override;
    HRESULT STDMETHODCALLTYPE SetDefault(LONG i, LONG *RetVal) override;
#pragma GCC diagnostic pop
    HRESULT STDMETHODCALLTYPE GetDevice(LONG i, LONG *RetVal) override;
    HRESULT STDMETHODCALLTYPE GetLastError(LONG *ASdkCode, LONG *ASysCode, BSTR *ASdkDesc,
                                           BSTR *ASysDesc) override;
    HRESULT STDMETHODCALLTYPE GetCount(LONG *RetVal) override;
    HRESULT STDMETHODCALLTYPE GetStatus(Scoutax_tlb::UdpsStatusT *RetVal) override;

    // IUdps properties: fields of CurrentDevice.
    HRESULT STDMETHODCALLTYPE get_Firmware(BSTR *Value) override;
    HRESULT STDMETHODCALLTYPE get_Name(BSTR *Value) override;
    HRESULT STDMETHODCALLTYPE put_Name(BSTR Value) override;
    HRESULT STDMETHODCALLTYPE get_MAC(BSTR *Value) override;
    HRESULT STDMETHODCALLTYPE get_Mask(BSTR *Value) override;
    HRESULT STDMETHODCALLTYPE put_Mask(BSTR Value) override;
    HRESULT STDMETHODCALLTYPE get_Gateway(BSTR *Value) override;
    HRESULT STDMETHODCALLTYPE put_Gateway(BSTR Value) override;
    HRESULT STDMETHODCALLTYPE get_FilterIP(BSTR *Value) override;
    HRESULT STDMETHODCALLTYPE put_FilterIP(BSTR Value) override;
    HRESULT STDMETHODCALLTYPE get_FilterMask(BSTR *Value) override;
    HRESULT STDMETHODCALLTYPE put_FilterMask(BSTR Value) override;
    HRESULT STDMETHODCALLTYPE get_NvtEnable(LONG *Value) override;
    HRESULT STDMETHODCALLTYPE put_NvtEnable(LONG Value) override;
    HRESULT STDMETHODCALLTYPE get_TcpSetupEnable(LONG *Value) override;
    HRESULT STDMETHODCALLTYPE put_TcpSetupEnable(LONG Value) override;
    HRESULT STDMETHODCALLTYPE get_DhcpEnable(LONG *Value) override;
    HRESULT STDMETHODCALLTYPE put_DhcpEnable(LONG Value) override;
    HRESULT STDMETHODCALLTYPE get_DhcpSupport(LONG *Value) override;
    HRESULT STDMETHODCALLTYPE get_DevType(BSTR *Value) override;
    HRESULT STDMETHODCALLTYPE get_DevTypeNum(LONG *Value) override;
    HRESULT STDMETHODCALLTYPE get_TeaEnable(LONG *Value) override;
    HRESULT STDMETHODCALLTYPE put_TeaEnable(LONG Value) override;
    HRESULT STDMETHODCALLTYPE get_Port(LONG *Value) override;
    HRESULT STDMETHODCALLTYPE put_Port(LONG Value) override;
    HRESULT STDMETHODCALLTYPE get_IP(BSTR *Value) override;
    HRESULT STDMETHODCALLTYPE put_IP(BSTR Value) override;

    // For the root and the event source.
    HRESULT InternalQueryInterface(REFIID iid, void **ppv);
    IDispatch *EventSink(int i) {
        return static_cast<IDispatch *>(ConnectionPoint().Sink(i));
    }
    using TComObjectRoot<TUdpsImpl>::OuterAddRef;
    using TComObjectRoot<TUdpsImpl>::OuterRelease;

    // The one device buffer: nine empty texts and zero numbers at first.
    vxlapi::TUdpsDevice CurrentDevice;

private:
    friend class TComObjectRoot<TUdpsImpl>;
    friend class TComCoClass<TUdpsImpl, &Scoutax_tlb::CLSID_Udps>;
    explicit TUdpsImpl(IUnknown *outer);
    ~TUdpsImpl() override;

    // Handlers bound into the five slots of the layer.
    void UdpsSearchStarted(vxlapi::TSdkSimpleEventArgs &args);
    void UdpsSearchDone(vxlapi::TSdkSimpleEventArgs &args);
    void UdpsSetupStarted(vxlapi::TSdkSimpleEventArgs &args);
    void UdpsSetupDone(vxlapi::TSdkSimpleEventArgs &args);
    void UdpsError(vxlapi::TSdkErrorEventArgs &args);
};

#endif

// TUdpsImpl: construction, identity, the dispatch table, the handlers of the
// layer's events and the registration routine.
#include "UdpsImpl.h"

#include "com_register.h"

using namespace Scoutax_tlb;

TUdpsImpl::TUdpsImpl(IUnknown *outer)
    : TComObjectRoot<TUdpsImpl>(outer),
      TConnectionPointContainerImpl(DIID_IUdpsEvents), vxlapi::TUdps(this) {
    typedef vxlapi::EventHandler<TUdpsImpl, vxlapi::TSdkSimpleEventArgs> TSimpleHandler;
    typedef vxlapi::EventHandler<TUdpsImpl, vxlapi::TSdkErrorEventArgs> TErrorHandler;
    // Each slot owns its handler from here on, also when a later one throws.
    SetOnSearching(new TSimpleHandler(this, &TUdpsImpl::UdpsSearchStarted));
    SetOnSearch(new TSimpleHandler(this, &TUdpsImpl::UdpsSearchDone));
    SetOnSetupRunning(new TSimpleHandler(this, &TUdpsImpl::UdpsSetupStarted));
    SetOnSetup(new TSimpleHandler(this, &TUdpsImpl::UdpsSetupDone));
    SetOnError(new TErrorHandler(this, &TUdpsImpl::UdpsError));
}

TUdpsImpl::~TUdpsImpl() {
    // Out of the worker's and the window's reach before anything goes.
    Retire();
}

HRESULT TUdpsImpl::InternalQueryInterface(REFIID iid, void **ppv) {
    if (IsEqualIID(iid, IID_IUdps) || IsEqualIID(iid, IID_IDispatch))
        *ppv = static_cast<IUdps *>(this);
    else if (IsEqualIID(iid, IID_IConnectionPointContainer))
        *ppv = static_cast<IConnectionPointContainer *>(this);
    else
        return E_NOINTERFACE;
    OuterAddRef();
    return S_OK;
}

// ---- IDispatch: every member of IUdps with its DISPID.

const vxcom::DispatchClass &TUdpsImpl::DispatchInfo() {
    static const vxcom::DispatchMember members[] = {
        VX_DISP_METHOD(TUdpsImpl, 2, Search),
        VX_DISP_METHOD(TUdpsImpl, 4, Setup),
        VX_DISP_METHOD(TUdpsImpl, 22, SetDefault),
        VX_DISP_METHOD(TUdpsImpl, 19, GetDevice),
        VX_DISP_METHOD(TUdpsImpl, 3, GetLastError),
        VX_DISP_GET(TUdpsImpl, 23, Firmware),
        VX_DISP_GET(TUdpsImpl, 24, Name),
        VX_DISP_PUT(TUdpsImpl, 24, Name),
        VX_DISP_GET(TUdpsImpl, 25, MAC),
        VX_DISP_GET(TUdpsImpl, 27, Mask),
        VX_DISP_PUT(TUdpsImpl, 27, Mask),
        VX_DISP_GET(TUdpsImpl, 28, Gateway),
        VX_DISP_PUT(TUdpsImpl, 28, Gateway),
        VX_DISP_GET(TUdpsImpl, 29, FilterIP),
        VX_DISP_PUT(TUdpsImpl, 29, FilterIP),
        VX_DISP_GET(TUdpsImpl, 30, FilterMask),
        VX_DISP_PUT(TUdpsImpl, 30, FilterMask),
        VX_DISP_GET(TUdpsImpl, 31, NvtEnable),
        VX_DISP_PUT(TUdpsImpl, 31, NvtEnable),
        VX_DISP_GET(TUdpsImpl, 32, TcpSetupEnable),
        VX_DISP_PUT(TUdpsImpl, 32, TcpSetupEnable),
        VX_DISP_GET(TUdpsImpl, 34, DhcpEnable),
        VX_DISP_PUT(TUdpsImpl, 34, DhcpEnable),
        VX_DISP_GET(TUdpsImpl, 35, DhcpSupport),
        VX_DISP_GET(TUdpsImpl, 36, DevType),
        VX_DISP_GET(TUdpsImpl, 37, DevTypeNum),
        VX_DISP_GET(TUdpsImpl, 5, TeaEnable),
        VX_DISP_PUT(TUdpsImpl, 5, TeaEnable),
        VX_DISP_GET(TUdpsImpl, 6, Port),
        VX_DISP_PUT(TUdpsImpl, 6, Port),
        VX_DISP_GET(TUdpsImpl, 7, IP),
        VX_DISP_PUT(TUdpsImpl, 7, IP),
        VX_DISP_METHOD(TUdpsImpl, 8, GetCount),
        VX_DISP_METHOD(TUdpsImpl, 9, GetStatus),
    };
    static const vxcom::DispatchClass info = VX_DISP_CLASS(LIBID_ScoutAx, 1, 0, IID_IUdps, members);
    return info;
}

// ---- Handlers: each event of the layer goes to every sink.

void TUdpsImpl::UdpsSearchStarted(vxlapi::TSdkSimpleEventArgs &) {
    FireOnSearching();
}

void TUdpsImpl::UdpsSearchDone(vxlapi::TSdkSimpleEventArgs &) {
    FireOnSearch();
}

void TUdpsImpl::UdpsSetupStarted(vxlapi::TSdkSimpleEventArgs &) {
    FireOnSetupRunning();
}

void TUdpsImpl::UdpsSetupDone(vxlapi::TSdkSimpleEventArgs &) {
    FireOnSetup();
}

void TUdpsImpl::UdpsError(vxlapi::TSdkErrorEventArgs &args) {
    if (args.Operation == vxlapi::UDPS_OPERATION_SEARCH)
        FireOnError(UDPS_ERROR_SEARCH);
    else if (args.Operation == vxlapi::UDPS_OPERATION_SETUP)
        FireOnError(UDPS_ERROR_SETUP);
}

// ---- Registration

HRESULT TUdpsImpl::UpdateRegistry(bool register_) {
    // The description is given: the coclass's documentation is not used.
    return UpdateClassRegistry(ComModule.GetModuleInstance(), CLSID_Udps, "ScoutAx.Udps",
                               "UDP Setup COM object", register_);
}

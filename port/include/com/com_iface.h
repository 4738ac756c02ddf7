/* The COM interfaces of the layer, members in COM order. */
#ifndef VX_COM_IFACE_H
#define VX_COM_IFACE_H

#include "com/com_auto.h"

/* Declares the abstract classes through which the layer's objects and their callers meet; it holds
   no code or state. Every interface derives from IUnknown, directly or not, so the same three
   slots open each vtable. Declaration order is the binary contract: inserting or reordering a
   method shifts later slots and breaks modules built against the old order. For events, a caller
   asks the container for a connection point, passes its sink to Advise, and ends the link with
   Unadvise. */
struct ITypeInfo;
struct IConnectionPointContainer;

/* There is no virtual destructor, since one would add vtable slots. Objects end through Release,
   which in TSingleUnknown deletes as the Derived type. */
struct IUnknown {
    /* On success the returned pointer carries its own reference, which the caller must release. */
    virtual HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void **object) = 0;
    virtual ULONG STDMETHODCALLTYPE AddRef() = 0;
    virtual ULONG STDMETHODCALLTYPE Release() = 0;
};
typedef IUnknown *LPUNKNOWN;

struct IClassFactory : public IUnknown {
    /* A non-null outer asks for aggregation; riid must then be IID_IUnknown. */
    virtual HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown *outer, REFIID riid,
                                                     void **object) = 0;
    virtual HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) = 0;
};

struct IDispatch : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT *count) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID lcid, ITypeInfo **info) = 0;
    /* names[0] is the member and any further names are its parameters, so count 3 means one member
       and two parameters. */
    virtual HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR *names, UINT count,
                                                    LCID lcid, DISPID *ids) = 0;
    /* Arguments arrive last first: for f(a, b), params->rgvarg[0] is b. */
    virtual HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags,
                                             DISPPARAMS *params, VARIANT *result, EXCEPINFO *excep,
                                             UINT *arg_err) = 0;
};
typedef IDispatch *LPDISPATCH;

struct IErrorInfo : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetGUID(GUID *guid) = 0;
    /* The caller owns the returned BSTR and frees it with SysFreeString. */
    virtual HRESULT STDMETHODCALLTYPE GetSource(BSTR *source) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDescription(BSTR *description) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetHelpFile(BSTR *help_file) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetHelpContext(DWORD *help_context) = 0;
};

struct ICreateErrorInfo : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetGUID(REFGUID guid) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetSource(LPOLESTR source) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetDescription(LPOLESTR description) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetHelpFile(LPOLESTR help_file) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetHelpContext(DWORD help_context) = 0;
};

struct ISupportErrorInfo : public IUnknown {
    /* S_FALSE, a success code, means no, so test for S_OK rather than with SUCCEEDED. */
    virtual HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID riid) = 0;
};

struct IConnectionPoint;

typedef struct tagCONNECTDATA {
    IUnknown *pUnk;
    DWORD dwCookie;
} CONNECTDATA, *LPCONNECTDATA;

struct IEnumConnections : public IUnknown {
    /* Returns S_FALSE when fewer than count items remain; each pUnk handed out must be released by
       the caller. */
    virtual HRESULT STDMETHODCALLTYPE Next(ULONG count, CONNECTDATA *out, ULONG *fetched) = 0;
    virtual HRESULT STDMETHODCALLTYPE Skip(ULONG count) = 0;
    virtual HRESULT STDMETHODCALLTYPE Reset() = 0;
    virtual HRESULT STDMETHODCALLTYPE Clone(IEnumConnections **copy) = 0;
};

struct IConnectionPoint : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID *iid) = 0;
    virtual HRESULT STDMETHODCALLTYPE
    GetConnectionPointContainer(IConnectionPointContainer **container) = 0;
    virtual HRESULT STDMETHODCALLTYPE Advise(IUnknown *sink, DWORD *cookie) = 0;
    /* Takes the cookie that Advise gave on this same connection point. */
    virtual HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) = 0;
    virtual HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections **connections) = 0;
};

struct IEnumConnectionPoints : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Next(ULONG count, IConnectionPoint **out, ULONG *fetched) = 0;
    virtual HRESULT STDMETHODCALLTYPE Skip(ULONG count) = 0;
    virtual HRESULT STDMETHODCALLTYPE Reset() = 0;
    virtual HRESULT STDMETHODCALLTYPE Clone(IEnumConnectionPoints **copy) = 0;
};

struct IConnectionPointContainer : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints **points) = 0;
    /* riid names the outgoing interface, the one the sink implements. */
    virtual HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID riid,
                                                          IConnectionPoint **point) = 0;
};

#endif

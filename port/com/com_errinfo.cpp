// Error information: a record per thread, set by a failing method and
// taken by its caller.
#include <atomic>
#include <new>
#include <string>

#include "com/com_api.h"
#include "com/com_error.h"

#include "com_state.h"

namespace {

// One object behind two interfaces: the failing side fills it through ICreateErrorInfo and the
// caller reads it through IErrorInfo. Both share one reference count.
class ErrorRecord final : public IErrorInfo, public ICreateErrorInfo {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void **object) override {
        if (object == nullptr) return E_POINTER;
        // IUnknown is always answered with the IErrorInfo side, because COM compares IUnknown
        // pointers to tell whether two interfaces belong to one object.
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IErrorInfo)) {
            *object = static_cast<IErrorInfo *>(this);
        } else if (IsEqualIID(riid, IID_ICreateErrorInfo)) {
            *object = static_cast<ICreateErrorInfo *>(this);
        } else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++Refs; }
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG r = --Refs;
        if (r == 0) delete this;
        return r;
    }

    HRESULT STDMETHODCALLTYPE GetGUID(GUID *guid) override {
        if (guid == nullptr) return E_INVALIDARG;
        *guid = Iid;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetSource(BSTR *out) override { return Give(Source, out); }
    HRESULT STDMETHODCALLTYPE GetDescription(BSTR *out) override { return Give(Description, out); }
    HRESULT STDMETHODCALLTYPE GetHelpFile(BSTR *out) override { return Give(HelpFile, out); }
    HRESULT STDMETHODCALLTYPE GetHelpContext(DWORD *out) override {
        if (out == nullptr) return E_INVALIDARG;
        *out = HelpContext;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE SetGUID(REFGUID guid) override {
        Iid = guid;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetSource(LPOLESTR text) override { return Keep(Source, text); }
    HRESULT STDMETHODCALLTYPE SetDescription(LPOLESTR text) override {
        return Keep(Description, text);
    }
    HRESULT STDMETHODCALLTYPE SetHelpFile(LPOLESTR text) override { return Keep(HelpFile, text); }
    HRESULT STDMETHODCALLTYPE SetHelpContext(DWORD context) override {
        HelpContext = context;
        return S_OK;
    }

private:
    // Private, so that the object can go away only through Release.
    ~ErrorRecord() = default;
    // Hands out a new string that the caller must free. A field that was never set gives an empty
    // string, not null.
    static HRESULT Give(const std::u16string &text, BSTR *out) {
        if (out == nullptr) return E_INVALIDARG;
        *out = SysAllocStringLen(text.data(), (UINT)text.size());
        return *out != nullptr ? S_OK : E_OUTOFMEMORY;
    }
    static HRESULT Keep(std::u16string &field, LPCOLESTR text) {
        try {
            // Null text empties the field.
            field = text != nullptr ? text : u"";
            return S_OK;
        } catch (...) {
            return E_OUTOFMEMORY;
        }
    }
    // Starts at 1, the reference that CreateErrorInfo hands to its caller.
    std::atomic<ULONG> Refs{1};
    GUID Iid = IID_NULL;
    std::u16string Source, Description, HelpFile;
    DWORD HelpContext = 0;
};

struct ThreadError {
    IErrorInfo *Info = nullptr;
    // Releases a record that nobody took before the thread ended.
    ~ThreadError() {
        if (Info != nullptr) Info->Release();
    }
};
thread_local ThreadError Current;

} // namespace

HRESULT CreateErrorInfo(ICreateErrorInfo **info) {
    if (info == nullptr) return E_INVALIDARG;
    ErrorRecord *r = new (std::nothrow) ErrorRecord;
    *info = r;
    return r != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT SetErrorInfo(ULONG, IErrorInfo *info) {
    // The new record is referenced before the old one is released, since both may be the same
    // object. Null just clears the thread's record.
    if (info != nullptr) info->AddRef();
    IErrorInfo *old = Current.Info;
    Current.Info = info;
    if (old != nullptr) old->Release();
    return S_OK;
}

HRESULT GetErrorInfo(ULONG, IErrorInfo **info) {
    if (info == nullptr) return E_INVALIDARG;
    *info = Current.Info;
    // The thread's reference passes to the caller without an AddRef, so the caller must release
    // it. A second call finds nothing and returns S_FALSE.
    Current.Info = nullptr;
    return *info != nullptr ? S_OK : S_FALSE;
}

// Returns hr whatever happens, so a method can end with it; if no record can be made, the error
// goes out without one.
HRESULT vxcom::RaiseError(REFIID iid, LPCOLESTR source, LPCOLESTR description, HRESULT hr) {
    ICreateErrorInfo *create = nullptr;
    if (FAILED(CreateErrorInfo(&create))) return hr;
    create->SetGUID(iid);
    create->SetSource(const_cast<LPOLESTR>(source));
    create->SetDescription(const_cast<LPOLESTR>(description));
    IErrorInfo *info = nullptr;
    if (SUCCEEDED(create->QueryInterface(IID_IErrorInfo, (void **)&info))) {
        SetErrorInfo(0, info);
        // The count went from 1 at creation to 2 with QueryInterface and 3 with SetErrorInfo. The
        // two releases leave the thread's reference.
        info->Release();
    }
    create->Release();
    return hr;
}

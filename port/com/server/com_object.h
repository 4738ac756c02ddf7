// Identity and reference count of a COM object of one apartment, alone or
// aggregated into an outer object, and the coclass binding that creates it.
//
// T derives from TComObjectRoot<T> first and provides
//   HRESULT InternalQueryInterface(REFIID iid, void **ppv)
// for its own interfaces. Its interfaces answer QueryInterface, AddRef and
// Release through OuterQueryInterface, OuterAddRef and OuterRelease, which
// go to the controlling unknown: the outer object's when aggregated, else
// the object's own inner unknown. A plain object whose map answers
// IUnknown (with its first interface) has that pointer for its identity;
// otherwise, and always when aggregated, the identity is the inner unknown.
// The count is atomic, as the platform's own objects count: an object may
// be referenced on a thread other than its apartment's (a Udps object's
// events fire on the thread of the first object's window).
#ifndef VX_COM_SERVER_OBJECT_H
#define VX_COM_SERVER_OBJECT_H

#include <atomic>

#include "com_module.h"

template <class T> class TComObjectRoot {
public:
    // The object's own IUnknown; the one an aggregating outer object holds.
    IUnknown *InnerUnknown() { return &Inner; }

protected:
    explicit TComObjectRoot(IUnknown *outer) : Inner(this), Controlling(outer ? outer : &Inner) {}
    ~TComObjectRoot() = default;

    HRESULT OuterQueryInterface(REFIID iid, void **ppv) {
        return Controlling->QueryInterface(iid, ppv);
    }
    ULONG OuterAddRef() { return Controlling->AddRef(); }
    ULONG OuterRelease() { return Controlling->Release(); }

private:
    class TInner : public IUnknown {
    public:
        explicit TInner(TComObjectRoot *root) : Root(root) {}

        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **ppv) override {
            if (ppv == nullptr) return E_POINTER;
            *ppv = nullptr;
            T *object = static_cast<T *>(Root);
            if (IsEqualIID(iid, IID_IUnknown)) {
                if (Root->Controlling == this &&
                    SUCCEEDED(object->InternalQueryInterface(iid, ppv)))
                    return S_OK;
                *ppv = static_cast<IUnknown *>(this);
                AddRef();
                return S_OK;
            }
            return object->InternalQueryInterface(iid, ppv);
        }
        ULONG STDMETHODCALLTYPE AddRef() override { return ++Count; }
        ULONG STDMETHODCALLTYPE Release() override {
            ULONG left = --Count;
            if (left == 0) {
                // A pair of AddRef and Release during destruction must not
                // destroy the object twice.
                Count = 1;
                delete static_cast<T *>(Root);
            }
            return left;
        }

    private:
        TComObjectRoot *Root;
        std::atomic<ULONG> Count{0};
    };

    TInner Inner;
    IUnknown *Controlling;
};

// The coclass binding: the class id, the object table's instance creator,
// and the module lock that each object holds while it lives. T befriends
// it and constructs from the outer object (null: plain).
template <class T, const CLSID *Clsid> class TComCoClass {
public:
    static const CLSID &GetObjectCLSID() { return *Clsid; }

    // The object table's creator (the class factory has checked ppv and
    // the interface of an aggregated creation). A new object is destroyed
    // again when it lacks the interface.
    static HRESULT CreateInstance(IUnknown *outer, REFIID iid, void **ppv) {
        T *object;
        try {
            object = new T(outer);
        } catch (...) {
            return E_OUTOFMEMORY;
        }
        IUnknown *inner = object->InnerUnknown();
        inner->AddRef();
        HRESULT hr = inner->QueryInterface(iid, ppv);
        inner->Release();
        return hr;
    }

protected:
    TComCoClass() { ComModule.Lock(); }
    ~TComCoClass() { ComModule.Unlock(); }
};

#endif

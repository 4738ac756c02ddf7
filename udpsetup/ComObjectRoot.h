// Identity and reference count of a COM object of one apartment, alone or
// aggregated into an outer object.
//
// T derives from this first and provides
//   HRESULT InternalQueryInterface(REFIID iid, void **ppv)
// for its own interfaces (not IUnknown). Its interfaces answer
// QueryInterface, AddRef and Release through OuterQueryInterface,
// OuterAddRef and OuterRelease, which go to the controlling unknown: the
// outer object's when aggregated, else the object's own inner unknown.
// The count is not atomic: COM calls the object on its apartment's thread.
#ifndef COM_OBJECT_ROOT_H
#define COM_OBJECT_ROOT_H

#include "vxcom.h"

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
            if (IsEqualIID(iid, IID_IUnknown)) {
                *ppv = static_cast<IUnknown *>(this);
                AddRef();
                return S_OK;
            }
            return static_cast<T *>(Root)->InternalQueryInterface(iid, ppv);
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
        ULONG Count = 0;
    };

    TInner Inner;
    IUnknown *Controlling;
};

#endif

// The object classes of the library's COM classes: the single-threaded
// object root, the plain and the aggregated object around a class, and the
// coclass binding that creates them. A class T derives from the root and
// its interfaces, answers InternalQueryInterface with its interface map and
// GetUnknown with its first interface; TComObject<T> or TComAggObject<T>
// supplies IUnknown.
#ifndef VX_WIZARD_COM_OBJECT_H
#define VX_WIZARD_COM_OBJECT_H

#include <new>

#include "ComModule.h"

// Reference count of an apartment-threaded object (not atomic: the
// apartment calls it on one thread) and the outer object when aggregated.
class TComObjectRootST {
public:
    ULONG InternalAddRef() { return ++RefCount; }
    ULONG InternalRelease() { return --RefCount; }
    void SetOuterUnknown(IUnknown *outer) { Outer = outer; }
    IUnknown *GetOuterUnknown() const { return Outer; }

protected:
    TComObjectRootST() = default;
    ~TComObjectRootST() = default;

private:
    ULONG RefCount = 0;
    IUnknown *Outer = nullptr;
};

// A class on its own: IUnknown answered by the object. Holds one module
// lock while it lives.
template <class T> class TComObject final : public T {
public:
    TComObject() { Module.Lock(); }
    ~TComObject() { Module.Unlock(); }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **ppv) override {
        return this->InternalQueryInterface(iid, ppv);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return this->InternalAddRef(); }
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG left = this->InternalRelease();
        if (left == 0) delete this;
        return left;
    }
};

// A class inside an outer object: its interfaces' IUnknown members go to
// the outer object.
template <class T> class TComContainedObject final : public T {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **ppv) override {
        return this->GetOuterUnknown()->QueryInterface(iid, ppv);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return this->GetOuterUnknown()->AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return this->GetOuterUnknown()->Release(); }
};

// The inner object that an outer object holds: its own IUnknown, which
// does not delegate, owns the contained class. Holds one module lock.
template <class T> class TComAggObject final : public IUnknown {
public:
    explicit TComAggObject(IUnknown *outer) {
        Contained.SetOuterUnknown(outer);
        Module.Lock();
    }
    virtual ~TComAggObject() { Module.Unlock(); }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **ppv) override {
        if (ppv == nullptr) return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown)) {
            *ppv = static_cast<IUnknown *>(this);
            AddRef();
            return S_OK;
        }
        // Interfaces of the class count on the outer object.
        return Contained.InternalQueryInterface(iid, ppv);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++RefCount; }
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG left = --RefCount;
        if (left == 0) delete this;
        return left;
    }

private:
    ULONG RefCount = 0;
    TComContainedObject<T> Contained;
};

// The coclass binding: the class id and the instance creator of the
// object table.
template <class T, const CLSID *Clsid> class TComCoClass {
public:
    static const CLSID &GetObjectCLSID() { return *Clsid; }

    // The object table's creator (the class factory has checked ppv and
    // the interface of an aggregated creation). A new object is destroyed
    // again when it lacks the interface.
    static HRESULT CreateInstance(IUnknown *outer, REFIID iid, void **ppv) {
        IUnknown *object = nullptr;
        if (outer == nullptr) {
            TComObject<T> *plain = new (std::nothrow) TComObject<T>();
            if (plain != nullptr) object = plain->GetUnknown();
        } else {
            object = new (std::nothrow) TComAggObject<T>(outer);
        }
        if (object == nullptr) return E_OUTOFMEMORY;
        object->AddRef();
        HRESULT hr = object->QueryInterface(iid, ppv);
        object->Release();
        return hr;
    }
};

#endif

/* IUnknown of a heap object of the layer that offers one interface: the
   count starts at 1 for its creator, and the last Release deletes it. */
#ifndef VX_COM_UNKNOWN_H
#define VX_COM_UNKNOWN_H

#include <atomic>

#include "com/com_iface.h"

namespace vxcom {

// Derived derives from TSingleUnknown<Derived, Iface, &IID_Iface> and
// befriends it when its destructor is private.
template <class Derived, class Iface, const IID *Iid> class TSingleUnknown : public Iface {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void **object) override {
        if (object == nullptr) return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, *Iid)) {
            *object = static_cast<Iface *>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++Refs; }
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG r = --Refs;
        if (r == 0) delete static_cast<Derived *>(this);
        return r;
    }

private:
    std::atomic<ULONG> Refs{1};
};

} // namespace vxcom

#endif

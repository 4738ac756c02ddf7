// The connection point of an object with one outgoing interface, and its
// container. The object class derives from TConnectionPointContainerImpl
// (beside its interfaces) and answers IID_IConnectionPointContainer with
// it; the point's and the container's references are the object's.
//
// The cookie of a connection is its slot number, 1 to N (never an
// address: a cookie is 32 bits wide).
#ifndef VX_COM_CONNECT_H
#define VX_COM_CONNECT_H

#include <new>

#include "com/com_iface.h"
#include "com/com_unknown.h"

namespace vxcom {

// A snapshot of connections with their own references.
class TEnumConnections final
    : public vxcom::TSingleUnknown<TEnumConnections, IEnumConnections, &IID_IEnumConnections> {
    friend class vxcom::TSingleUnknown<TEnumConnections, IEnumConnections, &IID_IEnumConnections>;

public:
    // Takes a reference to each sink; null when out of memory.
    static TEnumConnections *Create(const CONNECTDATA *items, ULONG count) {
        TEnumConnections *e = new (std::nothrow) TEnumConnections;
        if (e == nullptr) return nullptr;
        if (count > 0) {
            e->Items = new (std::nothrow) CONNECTDATA[count];
            if (e->Items == nullptr) {
                delete e;
                return nullptr;
            }
        }
        for (ULONG i = 0; i < count; ++i) {
            e->Items[i] = items[i];
            e->Items[i].pUnk->AddRef();
        }
        e->Count = count;
        return e;
    }
    HRESULT STDMETHODCALLTYPE Next(ULONG count, CONNECTDATA *out, ULONG *fetched) override {
        if (out == nullptr || (count > 1 && fetched == nullptr)) return E_POINTER;
        ULONG n = 0;
        while (n < count && Pos < Count) {
            out[n] = Items[Pos++];
            out[n].pUnk->AddRef();
            ++n;
        }
        if (fetched != nullptr) *fetched = n;
        return n == count ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override {
        ULONG left = Count - Pos;
        Pos += count < left ? count : left;
        return count <= left ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Reset() override {
        Pos = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Clone(IEnumConnections **copy) override {
        if (copy == nullptr) return E_POINTER;
        TEnumConnections *e = Create(Items, Count);
        *copy = e;
        if (e == nullptr) return E_OUTOFMEMORY;
        e->Pos = Pos;
        return S_OK;
    }

private:
    TEnumConnections() = default;
    ~TEnumConnections() {
        for (ULONG i = 0; i < Count; ++i) Items[i].pUnk->Release();
        delete[] Items;
    }
    CONNECTDATA *Items = nullptr;
    ULONG Count = 0;
    ULONG Pos = 0;
};

// N sink slots for the outgoing interface Events. Advise asks the sink for
// Events and keeps that pointer in the first empty slot.
template <size_t N> class TConnectionPoint final : public IConnectionPoint {
public:
    TConnectionPoint(IConnectionPointContainer &container, const IID &events)
        : Container(container), Events(events) {}
    ~TConnectionPoint() {
        for (IUnknown *&s : Sinks)
            if (s != nullptr) {
                IUnknown *gone = s;
                s = nullptr;
                gone->Release();
            }
    }
    TConnectionPoint(const TConnectionPoint &) = delete;
    TConnectionPoint &operator=(const TConnectionPoint &) = delete;

    static constexpr size_t Slots = N;
    // The sink in slot i (0 to N - 1), an Events pointer, or null.
    IUnknown *Sink(size_t i) const { return i < N ? Sinks[i] : nullptr; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void **object) override {
        if (object == nullptr) return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IConnectionPoint)) {
            *object = static_cast<IConnectionPoint *>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return Container.AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return Container.Release(); }

    HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID *iid) override {
        if (iid == nullptr) return E_POINTER;
        *iid = Events;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE
    GetConnectionPointContainer(IConnectionPointContainer **container) override {
        if (container == nullptr) return E_POINTER;
        Container.AddRef();
        *container = &Container;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Advise(IUnknown *sink, DWORD *cookie) override {
        if (cookie == nullptr) return E_POINTER;
        *cookie = 0;
        if (sink == nullptr) return E_POINTER;
        IUnknown *events = nullptr;
        if (FAILED(sink->QueryInterface(Events, (void **)&events)) || events == nullptr)
            return CONNECT_E_CANNOTCONNECT;
        for (size_t i = 0; i < N; ++i)
            if (Sinks[i] == nullptr) {
                Sinks[i] = events;
                *cookie = (DWORD)(i + 1);
                return S_OK;
            }
        events->Release();
        return CONNECT_E_ADVISELIMIT;
    }
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) override {
        if (cookie == 0 || cookie > N || Sinks[cookie - 1] == nullptr)
            return CONNECT_E_NOCONNECTION;
        IUnknown *gone = Sinks[cookie - 1];
        Sinks[cookie - 1] = nullptr;
        gone->Release();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections **connections) override {
        if (connections == nullptr) return E_POINTER;
        CONNECTDATA items[N > 0 ? N : 1];
        ULONG n = 0;
        for (size_t i = 0; i < N; ++i)
            if (Sinks[i] != nullptr) items[n++] = CONNECTDATA{Sinks[i], (DWORD)(i + 1)};
        *connections = TEnumConnections::Create(items, n);
        return *connections != nullptr ? S_OK : E_OUTOFMEMORY;
    }

private:
    IConnectionPointContainer &Container;
    IID Events;
    IUnknown *Sinks[N] = {};
};

// Enumerates the one connection point of a container.
class TEnumOnePoint final : public vxcom::TSingleUnknown<TEnumOnePoint, IEnumConnectionPoints,
                                                         &IID_IEnumConnectionPoints> {
    friend class vxcom::TSingleUnknown<TEnumOnePoint, IEnumConnectionPoints,
                                       &IID_IEnumConnectionPoints>;

public:
    explicit TEnumOnePoint(IConnectionPoint *point) : Point(point) { Point->AddRef(); }
    HRESULT STDMETHODCALLTYPE Next(ULONG count, IConnectionPoint **out, ULONG *fetched) override {
        if (out == nullptr || (count > 1 && fetched == nullptr)) return E_POINTER;
        ULONG n = 0;
        if (count > 0 && !Done) {
            Point->AddRef();
            out[0] = Point;
            Done = true;
            n = 1;
        }
        if (fetched != nullptr) *fetched = n;
        return n == count ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override {
        if (count == 0) return S_OK;
        bool was = Done;
        Done = true;
        return count == 1 && !was ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Reset() override {
        Done = false;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Clone(IEnumConnectionPoints **copy) override {
        if (copy == nullptr) return E_POINTER;
        TEnumOnePoint *e = new (std::nothrow) TEnumOnePoint(Point);
        *copy = e;
        if (e == nullptr) return E_OUTOFMEMORY;
        e->Done = Done;
        return S_OK;
    }

private:
    ~TEnumOnePoint() { Point->Release(); }
    IConnectionPoint *Point;
    bool Done = false;
};

// The container of one connection point with N slots for Events.
template <size_t N> class TConnectionPointContainerImpl : public IConnectionPointContainer {
public:
    HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints **points) override {
        if (points == nullptr) return E_POINTER;
        *points = new (std::nothrow) TEnumOnePoint(&Point);
        return *points != nullptr ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID riid, IConnectionPoint **point) override {
        if (point == nullptr) return E_POINTER;
        IID events;
        Point.GetConnectionInterface(&events);
        if (!IsEqualIID(riid, events)) {
            *point = nullptr;
            return CONNECT_E_NOCONNECTION;
        }
        Point.AddRef();
        *point = &Point;
        return S_OK;
    }

protected:
    explicit TConnectionPointContainerImpl(const IID &events) : Point(*this, events) {}
    // The sinks, for the fire loops.
    TConnectionPoint<N> &ConnectionPoint() { return Point; }

private:
    TConnectionPoint<N> Point;
};

} // namespace vxcom

#endif

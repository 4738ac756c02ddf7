// Udps objects on two threads: the completion events of the second
// thread's object fire on the first thread (the hidden window's), whose
// fire loop holds references on that object and its sinks while the second
// thread takes and drops references of its own; the sinks let go of their
// connection and their object from inside the event. Run under TSan, a
// count that is not atomic shows as a data race.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "support/scoutax_net.h"

namespace {

using namespace scoutaxtest;

// A sink that may be called on any thread. On OnSearch it unadvises itself
// and releases the reference it holds on its object.
class ThreadSink : public IDispatch {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **ppv) override {
        if (ppv == nullptr) return E_POINTER;
        *ppv = nullptr;
        if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IDispatch) &&
            !IsEqualIID(iid, DIID_IUdpsEvents))
            return E_NOINTERFACE;
        *ppv = static_cast<IDispatch *>(this);
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++Refs; }
    ULONG STDMETHODCALLTYPE Release() override { return --Refs; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT *count) override {
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo **) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR *, UINT, LCID, DISPID *) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS *, VARIANT *,
                                     EXCEPINFO *, UINT *) override {
        std::lock_guard<std::mutex> hold(M);
        Seen.push_back({id, std::this_thread::get_id()});
        if (id == 1 && Object != nullptr) {
            Point->Unadvise(Cookie);
            Point->Release();
            Point = nullptr;
            Object->Release();
            Object = nullptr;
            Searched = true;
        }
        return S_OK;
    }

    // Holds a reference on the object and connects to it.
    void Attach(IUdps *object) {
        object->AddRef();
        Object = object;
        IConnectionPointContainer *container = nullptr;
        ASSERT_EQ(object->QueryInterface(IID_IConnectionPointContainer,
                                         reinterpret_cast<void **>(&container)),
                  S_OK);
        ASSERT_EQ(container->FindConnectionPoint(DIID_IUdpsEvents, &Point), S_OK);
        container->Release();
        ASSERT_EQ(Point->Advise(this, &Cookie), S_OK);
    }
    std::thread::id ThreadOf(DISPID id) {
        std::lock_guard<std::mutex> hold(M);
        for (const auto &s : Seen)
            if (s.first == id) return s.second;
        return std::thread::id();
    }

    std::atomic<bool> Searched{false};
    std::atomic<ULONG> Refs{1}; // the test's own

private:
    std::mutex M;
    std::vector<std::pair<DISPID, std::thread::id>> Seen;
    IUdps *Object = nullptr;
    IConnectionPoint *Point = nullptr;
    DWORD Cookie = 0;
};

class UdpsThreadsTest : public NetTest {};

TEST_F(UdpsThreadsTest, ObjectsOfTwoThreadsSearchAndTheirSinksLetGoInsideEvents) {
    StartDevices(2);
    ThreadSink sinkA, sinkB;
    IUdps *a = nullptr;
    ASSERT_EQ(CreateUdps(&a), S_OK); // the first object: its window is this thread's
    sinkA.Attach(a);
    LONG r = -9;
    ASSERT_EQ(a->Search(&r), S_OK);
    ASSERT_EQ(r, 0);

    std::atomic<bool> secondDone{false};
    std::atomic<LONG> secondCount{-9};
    std::thread::id second;
    std::thread other([&] {
        second = std::this_thread::get_id();
        CoInitialize(nullptr);
        IUdps *b = nullptr;
        if (CreateUdps(&b) == S_OK) {
            sinkB.Attach(b);
            // Refused (OnError on this thread) while the first object's
            // search holds the library.
            LONG accepted = -9;
            for (int i = 0; i < 400 && accepted != 0; ++i) {
                b->Search(&accepted);
                if (accepted != 0) Sleep(25);
            }
            // A host taking and dropping references while the events of
            // its object fire on the other thread.
            while (accepted == 0 && !sinkB.Searched) {
                IUdps *again = nullptr;
                if (b->QueryInterface(IID_IUdps, reinterpret_cast<void **>(&again)) == S_OK)
                    again->Release();
                std::this_thread::yield();
            }
            LONG n = -9;
            b->GetCount(&n);
            secondCount = n;
            b->Release(); // the last reference: the sink let go of its own
        }
        CoUninitialize();
        secondDone = true;
    });
    bool pumped = vxtest::pump_until([&] { return secondDone.load(); }, 30000);
    other.join();
    ASSERT_TRUE(pumped);

    EXPECT_TRUE(sinkA.Searched);
    EXPECT_TRUE(sinkB.Searched);
    EXPECT_EQ(sinkB.ThreadOf(1), std::this_thread::get_id()) << "completion on the window's thread";
    EXPECT_EQ(sinkB.ThreadOf(2), second) << "the start event inside the call";
    EXPECT_EQ(secondCount, 2);
    EXPECT_EQ(sinkA.Refs, 1u) << "released by its connection";
    EXPECT_EQ(sinkB.Refs, 1u);
    EXPECT_EQ(Call(a, &IUdps::GetCount), 2);
    EXPECT_EQ(a->Release(), 0u) << "the sink released its reference inside the event";
}

} // namespace

// Class objects, creation plain and aggregated, the interface map and the
// module lock count behind DllCanUnloadNow.
#include <gtest/gtest.h>

#include "support/wiz_library.h"

namespace wiztest {
namespace {

// An outer object that counts the references its inner object hands out.
class TOuter : public IUnknown {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void **ppv) override {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++Refs; }
    ULONG STDMETHODCALLTYPE Release() override { return --Refs; }
    ULONG Refs = 1;
};

IClassFactory *Factory() {
    IClassFactory *f = nullptr;
    EXPECT_EQ(DllGetClassObject(CLSID_InstWiz, IID_IClassFactory, reinterpret_cast<void **>(&f)),
              S_OK);
    return f;
}

class ClassObjectTest : public LibraryTest {};

TEST_F(ClassObjectTest, ClassObjectOnlyForTheTableClass) {
    void *p = reinterpret_cast<void *>(1);
    EXPECT_EQ(DllGetClassObject(IID_IInstWiz, IID_IClassFactory, &p), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(DllGetClassObject(CLSID_InstWiz, IID_IClassFactory, nullptr), E_POINTER);
    p = reinterpret_cast<void *>(1);
    EXPECT_EQ(DllGetClassObject(CLSID_InstWiz, IID_IDispatch, &p), E_NOINTERFACE);
    EXPECT_EQ(p, nullptr);

    // The factory is cached: both requests see the same object.
    IClassFactory *a = Factory(), *b = Factory();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    IUnknown *u = nullptr;
    EXPECT_EQ(DllGetClassObject(CLSID_InstWiz, IID_IUnknown, reinterpret_cast<void **>(&u)), S_OK);
    EXPECT_EQ(u, static_cast<IUnknown *>(a));
    u->Release();
    b->Release();
    a->Release();
}

TEST_F(ClassObjectTest, PlainObjectAnswersItsInterfaceMapWithOnePointer) {
    IClassFactory *f = Factory();
    EXPECT_EQ(f->CreateInstance(nullptr, IID_IInstWiz, nullptr), E_POINTER);
    void *none = reinterpret_cast<void *>(1);
    EXPECT_EQ(f->CreateInstance(nullptr, IID_ISupportErrorInfo, &none), E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(DllCanUnloadNow(), S_OK); // the failed creation left no object

    IInstWiz *wiz = nullptr;
    ASSERT_EQ(f->CreateInstance(nullptr, IID_IInstWiz, reinterpret_cast<void **>(&wiz)), S_OK);
    f->Release();
    for (const IID *iid : {&IID_IUnknown, &IID_IDispatch, &IID_IInstWiz}) {
        void *p = nullptr;
        ASSERT_EQ(wiz->QueryInterface(*iid, &p), S_OK);
        EXPECT_EQ(p, static_cast<void *>(wiz));
        static_cast<IUnknown *>(p)->Release();
    }
    void *p = reinterpret_cast<void *>(1);
    EXPECT_EQ(wiz->QueryInterface(IID_ISupportErrorInfo, &p), E_NOINTERFACE);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(wiz->QueryInterface(IID_IDispatch, nullptr), E_POINTER);
    EXPECT_EQ(wiz->Release(), 0u);
}

TEST_F(ClassObjectTest, AggregatedObjectCountsOnTheOuterObject) {
    IClassFactory *f = Factory();
    TOuter outer;
    void *p = reinterpret_cast<void *>(1);
    EXPECT_EQ(f->CreateInstance(&outer, IID_IInstWiz, &p), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(p, nullptr);

    IUnknown *inner = nullptr;
    ASSERT_EQ(f->CreateInstance(&outer, IID_IUnknown, reinterpret_cast<void **>(&inner)), S_OK);
    f->Release();
    EXPECT_EQ(outer.Refs, 1u);
    EXPECT_EQ(DllCanUnloadNow(), S_FALSE);

    // Interfaces of the inner object hold references of the outer object.
    IInstWiz *wiz = nullptr;
    ASSERT_EQ(inner->QueryInterface(IID_IInstWiz, reinterpret_cast<void **>(&wiz)), S_OK);
    EXPECT_EQ(outer.Refs, 2u);
    void *again = nullptr;
    EXPECT_EQ(wiz->QueryInterface(IID_IDispatch, &again), E_NOINTERFACE); // asks the outer object
    LONG count = -1;
    EXPECT_EQ(wiz->GetCount(&count), S_OK);
    EXPECT_EQ(count, 0);
    wiz->Release();
    EXPECT_EQ(outer.Refs, 1u);

    // The inner IUnknown is its own.
    IUnknown *same = nullptr;
    ASSERT_EQ(inner->QueryInterface(IID_IUnknown, reinterpret_cast<void **>(&same)), S_OK);
    EXPECT_EQ(same, inner);
    same->Release();
    EXPECT_EQ(inner->Release(), 0u);
    EXPECT_EQ(outer.Refs, 1u);
    EXPECT_EQ(DllCanUnloadNow(), S_OK);
}

TEST_F(ClassObjectTest, CanUnloadOnlyWithoutObjectsAndServerLocks) {
    EXPECT_EQ(DllCanUnloadNow(), S_OK);
    IClassFactory *f = Factory();
    EXPECT_EQ(DllCanUnloadNow(), S_OK); // references to the factory hold no lock

    IInstWiz *a = nullptr, *b = nullptr;
    ASSERT_EQ(f->CreateInstance(nullptr, IID_IInstWiz, reinterpret_cast<void **>(&a)), S_OK);
    ASSERT_EQ(f->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void **>(&b)), S_OK);
    EXPECT_NE(a, b);
    a->AddRef();
    a->Release();
    EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
    a->Release();
    EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
    b->Release();
    EXPECT_EQ(DllCanUnloadNow(), S_OK);

    EXPECT_EQ(f->LockServer(TRUE), S_OK);
    EXPECT_EQ(f->LockServer(TRUE), S_OK);
    EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
    f->LockServer(FALSE);
    EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
    f->LockServer(FALSE);
    EXPECT_EQ(DllCanUnloadNow(), S_OK);
    f->Release();
}

TEST_F(ClassObjectTest, UnlockWithoutLockIsIgnored) {
    IClassFactory *f = Factory();
    EXPECT_EQ(f->LockServer(FALSE), S_OK);
    EXPECT_EQ(f->LockServer(FALSE), S_OK);
    EXPECT_EQ(DllCanUnloadNow(), S_OK);
    EXPECT_EQ(f->LockServer(TRUE), S_OK);
    EXPECT_EQ(DllCanUnloadNow(), S_FALSE) << "one lock holds the module after the stray unlocks";
    f->LockServer(FALSE);
    EXPECT_EQ(DllCanUnloadNow(), S_OK);

    // Nor does a stray unlock take the lock that a live object holds.
    IInstWiz *wiz = nullptr;
    ASSERT_EQ(f->CreateInstance(nullptr, IID_IInstWiz, reinterpret_cast<void **>(&wiz)), S_OK);
    f->LockServer(FALSE);
    EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
    wiz->Release();
    EXPECT_EQ(DllCanUnloadNow(), S_OK);
    f->Release();
}

} // namespace
} // namespace wiztest

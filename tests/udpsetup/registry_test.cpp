// The library as an in-process server: its registry tree, unregistration,
// the class object and the module lock.
#include <gtest/gtest.h>
#include <limits.h>
#include <stdlib.h>

#include "support/scoutax_host.h"

namespace {

using namespace scoutaxtest;

typedef HRESULT (*TNoArgs)(void);
typedef HRESULT (*TGetClassObject)(REFCLSID, REFIID, void **);

const char ClassKey[] = "CLSID\\{27DBCE41-0F67-40F3-AD20-AC6CB2583100}";
const char LibId[] = "{84822092-5A18-43C8-A3AB-4D94E0C0A38D}";

// The (default) or named string value of a key; "<none>" when missing.
std::string Value(const std::string &key, const char *name = nullptr) {
    HKEY h = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS)
        return "<none>";
    char data[1024];
    DWORD size = sizeof data, type = 0;
    LONG r = RegQueryValueExA(h, name, nullptr, &type, reinterpret_cast<BYTE *>(data), &size);
    RegCloseKey(h);
    if (r != ERROR_SUCCESS || type != REG_SZ) return "<none>";
    return std::string(data, strnlen(data, size));
}

bool KeyExists(const std::string &key) {
    HKEY h = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS)
        return false;
    RegCloseKey(h);
    return true;
}

bool TypeLibRegistered() {
    ITypeLib *lib = nullptr;
    if (FAILED(LoadRegTypeLib(LIBID_ScoutAx, 1, 0, 0, &lib))) return false;
    lib->Release();
    return true;
}

class UdpsRegistryTest : public HostTest {};

TEST_F(UdpsRegistryTest, RegistrationWritesTheClassAndProgIdTrees) {
    std::string cls = ClassKey;
    std::string path = Value(cls + "\\InprocServer32");
    char real[PATH_MAX], expected[PATH_MAX];
    ASSERT_NE(realpath(path.c_str(), real), nullptr) << path;
    ASSERT_NE(realpath(ScoutAxPath(), expected), nullptr);
    EXPECT_STREQ(real, expected);
    struct Row {
        std::string Key;
        const char *Name;
        std::string Data;
    } rows[] = {
        {cls, nullptr, "UDP Setup COM object"},
        {cls + "\\InprocServer32", "ThreadingModel", "Apartment"},
        {"ScoutAx.Udps", nullptr, "UDP Setup COM object"},
        {"ScoutAx.Udps\\CLSID", nullptr, "{27DBCE41-0F67-40F3-AD20-AC6CB2583100}"},
        {cls + "\\ProgID", nullptr, "ScoutAx.Udps"},
        {cls + "\\Version", nullptr, "1.0"},
        {cls + "\\Typelib", nullptr, LibId},
    };
    for (const Row &r : rows)
        EXPECT_EQ(Value(r.Key, r.Name), r.Data) << r.Key << " " << (r.Name ? r.Name : "");
    EXPECT_TRUE(TypeLibRegistered());
    // Registered a second time with the library's folder as help directory.
    std::string lib = std::string("TypeLib\\") + LibId + "\\1.0";
    EXPECT_EQ(Value(lib), "Vexlo UDP Setup ActiveX Library");
    EXPECT_EQ(Value(lib + "\\HELPDIR"), path.substr(0, path.rfind('/') + 1));

    LPOLESTR progid = nullptr;
    ASSERT_EQ(ProgIDFromCLSID(CLSID_Udps, &progid), S_OK);
    EXPECT_EQ(A(progid, std::char_traits<char16_t>::length(progid)), "ScoutAx.Udps");
    CoTaskMemFree(progid);
}

TEST_F(UdpsRegistryTest, UnregistrationRemovesBothTreesAndKeepsTheTypeLibrary) {
    TNoArgs unregister = Entry<TNoArgs>("DllUnregisterServer");
    TNoArgs reregister = Entry<TNoArgs>("DllRegisterServer");
    ASSERT_NE(unregister, nullptr);
    EXPECT_EQ(unregister(), S_OK);
    EXPECT_FALSE(KeyExists(ClassKey));
    EXPECT_FALSE(KeyExists("ScoutAx.Udps"));
    EXPECT_TRUE(TypeLibRegistered());
    EXPECT_EQ(unregister(), S_OK) << "also with the keys missing";
    Ptr<IUdps> none;
    EXPECT_NE(CreateUdps(none.OutT()), S_OK);

    ASSERT_EQ(reregister(), S_OK);
    ASSERT_EQ(CreateUdps(none.OutT()), S_OK);
}

TEST_F(UdpsRegistryTest, ClassObjectAndModuleLock) {
    TGetClassObject get = Entry<TGetClassObject>("DllGetClassObject");
    TNoArgs canUnload = Entry<TNoArgs>("DllCanUnloadNow");
    ASSERT_NE(get, nullptr);
    ASSERT_NE(canUnload, nullptr);

    void *p = reinterpret_cast<void *>(1);
    EXPECT_EQ(get(IID_IUdps, IID_IClassFactory, &p), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(get(CLSID_Udps, IID_IClassFactory, nullptr), E_POINTER);

    Ptr<IClassFactory> factory, again;
    ASSERT_EQ(get(CLSID_Udps, IID_IClassFactory, factory.Out()), S_OK);
    ASSERT_EQ(get(CLSID_Udps, IID_IUnknown, again.Out()), S_OK);
    EXPECT_EQ(static_cast<IUnknown *>(factory.Get()), static_cast<IUnknown *>(again.Get()))
        << "one cached class object";
    EXPECT_EQ(canUnload(), S_OK) << "references to the class object hold no lock";

    Ptr<IUdps> udps;
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IUdps, nullptr), E_POINTER);
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IClassFactory, udps.Out()), E_NOINTERFACE);
    EXPECT_EQ(canUnload(), S_OK) << "a failed query destroys the new object";
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUdps, udps.Out()), S_OK);
    EXPECT_EQ(canUnload(), S_FALSE);
    udps.Reset();
    EXPECT_EQ(canUnload(), S_OK);

    EXPECT_EQ(factory->LockServer(TRUE), S_OK);
    EXPECT_EQ(canUnload(), S_FALSE);
    EXPECT_EQ(factory->LockServer(FALSE), S_OK);
    EXPECT_EQ(canUnload(), S_OK);

    // An unlock without its lock is ignored: the count never goes below
    // zero, and a live object's lock stays.
    EXPECT_EQ(factory->LockServer(FALSE), S_OK);
    EXPECT_EQ(canUnload(), S_OK);
    EXPECT_EQ(factory->LockServer(TRUE), S_OK);
    EXPECT_EQ(canUnload(), S_FALSE);
    EXPECT_EQ(factory->LockServer(FALSE), S_OK);
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUdps, udps.Out()), S_OK);
    EXPECT_EQ(factory->LockServer(FALSE), S_OK);
    EXPECT_EQ(canUnload(), S_FALSE);
    udps.Reset();
    EXPECT_EQ(canUnload(), S_OK);
}

// An outer object that aggregates a Udps: it answers IUnknown itself and
// hands every other interface to the inner object.
class Outer : public IUnknown {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **ppv) override {
        if (IsEqualIID(iid, IID_IUnknown)) {
            *ppv = this;
            AddRef();
            return S_OK;
        }
        return Inner->QueryInterface(iid, ppv);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++Count; }
    ULONG STDMETHODCALLTYPE Release() override { return --Count; }
    IUnknown *Inner = nullptr;
    ULONG Count = 1;
};

TEST_F(UdpsRegistryTest, AggregatedPartDelegatesToItsOuterObject) {
    Ptr<IClassFactory> factory;
    ASSERT_EQ(
        Entry<TGetClassObject>("DllGetClassObject")(CLSID_Udps, IID_IClassFactory, factory.Out()),
        S_OK);
    Outer outer;
    IUnknown *inner = nullptr;
    EXPECT_EQ(factory->CreateInstance(&outer, IID_IUdps, reinterpret_cast<void **>(&inner)),
              CLASS_E_NOAGGREGATION);
    EXPECT_EQ(inner, nullptr);
    ASSERT_EQ(factory->CreateInstance(&outer, IID_IUnknown, reinterpret_cast<void **>(&inner)),
              S_OK);
    outer.Inner = inner;

    IUdps *udps = nullptr;
    ASSERT_EQ(inner->QueryInterface(IID_IUdps, reinterpret_cast<void **>(&udps)), S_OK);
    EXPECT_EQ(outer.Count, 2u) << "the part's references are the outer object's";
    IUnknown *identity = nullptr;
    ASSERT_EQ(udps->QueryInterface(IID_IUnknown, reinterpret_cast<void **>(&identity)), S_OK);
    EXPECT_EQ(identity, static_cast<IUnknown *>(&outer));
    identity->Release();
    LONG status = -1;
    EXPECT_EQ(udps->GetCount(&status), S_OK);
    udps->Release();
    EXPECT_EQ(outer.Count, 1u);
    EXPECT_EQ(Entry<TNoArgs>("DllCanUnloadNow")(), S_FALSE);
    inner->Release();
    EXPECT_EQ(Entry<TNoArgs>("DllCanUnloadNow")(), S_OK);
}

} // namespace

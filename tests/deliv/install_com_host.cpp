// A COM host built only from what `cmake --install` put in place: the
// servers' headers with the porting layer's COM headers they include, and
// the link flags of pkg-config. It registers both servers (their own
// DllRegisterServer, as a setup program does), then creates one object of
// each through CoCreateInstance and calls it through its interface and
// through IDispatch.
//   install_com_host WIZARD_LIBRARY SCOUTAX_LIBRARY
#include <dlfcn.h>
#include <stdio.h>

#include "ScoutAx.h"
#include "VelKorInstWizAx.h"

namespace {

int Fail(const char *what, HRESULT hr) {
    printf("%s: 0x%08X\n", what, static_cast<unsigned>(hr));
    return 1;
}

HRESULT Register(const char *library) {
    void *lib = dlopen(library, RTLD_NOW);
    if (lib == nullptr) return E_FAIL;
    auto entry = reinterpret_cast<HRESULT (*)()>(dlsym(lib, "DllRegisterServer"));
    HRESULT hr = entry != nullptr ? entry() : E_FAIL;
    dlclose(lib);
    return hr;
}

// GetCount of a dual interface through IDispatch, by its name.
HRESULT CountByName(IDispatch *object, LONG *count) {
    OLECHAR name[] = u"GetCount";
    LPOLESTR names[] = {name};
    DISPID id = 0;
    HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, 0x409, &id);
    if (FAILED(hr)) return hr;
    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    VARIANT result;
    VariantInit(&result);
    hr = object->Invoke(id, IID_NULL, 0x409, DISPATCH_METHOD, &none, &result, nullptr, nullptr);
    if (SUCCEEDED(hr)) hr = VariantChangeType(&result, &result, 0, VT_I4);
    if (SUCCEEDED(hr)) *count = result.lVal;
    VariantClear(&result);
    return hr;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 3) return 2;
    for (int i = 1; i < 3; i++) {
        HRESULT hr = Register(argv[i]);
        if (FAILED(hr)) return Fail(argv[i], hr);
    }
    if (FAILED(CoInitialize(nullptr))) return Fail("CoInitialize", E_FAIL);

    IInstWiz *wizard = nullptr;
    HRESULT hr = CoCreateInstance(CLSID_InstWiz, nullptr, CLSCTX_INPROC_SERVER, IID_IInstWiz,
                                  reinterpret_cast<void **>(&wizard));
    if (FAILED(hr)) return Fail("CoCreateInstance InstWiz", hr);
    LONG wizardCount = -1, wizardByName = -1;
    hr = wizard->GetCount(&wizardCount);
    if (SUCCEEDED(hr)) hr = CountByName(wizard, &wizardByName);
    wizard->Release();
    if (FAILED(hr)) return Fail("InstWiz GetCount", hr);

    CLSID udpsClass;
    hr = CLSIDFromProgID(u"ScoutAx.Udps", &udpsClass);
    if (FAILED(hr) || !IsEqualCLSID(udpsClass, Scoutax_tlb::CLSID_Udps))
        return Fail("CLSIDFromProgID ScoutAx.Udps", hr);
    Scoutax_tlb::IUdps *udps = nullptr;
    hr = CoCreateInstance(udpsClass, nullptr, CLSCTX_INPROC_SERVER, Scoutax_tlb::IID_IUdps,
                          reinterpret_cast<void **>(&udps));
    if (FAILED(hr)) return Fail("CoCreateInstance Udps", hr);
    LONG udpsCount = -1, udpsByName = -1;
    hr = udps->GetCount(&udpsCount);
    if (SUCCEEDED(hr)) hr = CountByName(udps, &udpsByName);
    udps->Release();
    if (FAILED(hr)) return Fail("Udps GetCount", hr);

    CoUninitialize();
    printf("InstWiz %ld %ld, Udps %ld %ld\n", static_cast<long>(wizardCount),
           static_cast<long>(wizardByName), static_cast<long>(udpsCount),
           static_cast<long>(udpsByName));
    return 0;
}

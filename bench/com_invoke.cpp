// IDispatch::Invoke of a property get by DISPID through the type-driven
// dispatcher, against the direct call of the same property through the
// object's function table.
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>

#include "vxcom.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr GUID LIBID_Bench = {0x6B2E0000, 0, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 1}};
constexpr IID IID_IBench = {0x6B2E0000, 0, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 2}};

const char Text[] = "library BenchLib {6B2E0000-0000-4000-8000-000000000001} version 1.0\n"
                    "interface IBench {6B2E0000-0000-4000-8000-000000000002} dual\n"
                    "  propget 1 Value([out, retval] long* Value)\n"
                    "  method 2 Add([in] long a, [in] long b, [out, retval] long* RetVal)\n"
                    "end\n";

struct IBench : IDispatch {
    virtual HRESULT STDMETHODCALLTYPE get_Value(LONG *Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE Add(LONG a, LONG b, LONG *RetVal) = 0;
};

class Bench final : public vxcom::TDispatchImpl<Bench, IBench> {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void **) override { return E_NOINTERFACE; }
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE get_Value(LONG *Value) override {
        *Value = ++Count;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Add(LONG a, LONG b, LONG *RetVal) override {
        *RetVal = a + b;
        return S_OK;
    }
    static const vxcom::DispatchClass &DispatchInfo() {
        static const vxcom::DispatchMember members[] = {VX_DISP_GET(Bench, 1, Value),
                                                        VX_DISP_METHOD(Bench, 2, Add)};
        static const vxcom::DispatchClass info =
            VX_DISP_CLASS(LIBID_Bench, 1, 0, IID_IBench, members);
        return info;
    }
    LONG Count = 0;
};

// Calls per second of f: the best of five windows of 100 ms, so that other
// load on the machine counts as little as it can.
template <class F> double Rate(F f) {
    double best = 0;
    for (int w = 0; w < 5; ++w) {
        long n = 0;
        Clock::time_point start = Clock::now(), end;
        do {
            for (int i = 0; i < 10000; ++i) f();
            n += 10000;
            end = Clock::now();
        } while (end - start < std::chrono::milliseconds(100));
        double rate = n / std::chrono::duration<double>(end - start).count();
        if (rate > best) best = rate;
    }
    return best;
}

} // namespace

int main() {
    char dir[] = "/tmp/vxbench-XXXXXX";
    if (mkdtemp(dir) == nullptr) return 1;
    std::string store = std::string(dir) + "/registry", tlb = std::string(dir) + "/bench.tlb";
    setenv("VX_REGISTRY", store.c_str(), 1);
    std::ofstream(tlb) << Text;
    std::u16string wtlb(tlb.begin(), tlb.end());
    ITypeLib *lib = nullptr;
    if (FAILED(LoadTypeLib(wtlb.c_str(), &lib)) ||
        FAILED(RegisterTypeLib(lib, wtlb.c_str(), nullptr)))
        return 1;
    lib->Release();
    char why[256];
    if (FAILED(Bench::CheckDispatch(why, sizeof why))) {
        fprintf(stderr, "%s\n", why);
        return 1;
    }

    Bench object;
    IBench *volatile through = &object; // no devirtualisation
    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    VARIANT result;
    LONG v = 0;
    // The direct call as a host makes it: the function table's entry
    // (after IUnknown's three and IDispatch's four) called with the object.
    using GetFn = HRESULT (*)(IBench *, LONG *);
    GetFn get = (GetFn)(*(void ***)through)[7];
    GetFn volatile table_entry = get;
    double direct = Rate([&] { table_entry(through, &v); });
    double invoke = Rate([&] {
        through->Invoke(1, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr);
    });
    VARIANT args[2];
    args[0].vt = args[1].vt = VT_I4;
    args[0].lVal = 1, args[1].lVal = 2;
    DISPPARAMS two = {args, nullptr, 2, 0};
    double method = Rate(
        [&] { through->Invoke(2, IID_NULL, 0, DISPATCH_METHOD, &two, &result, nullptr, nullptr); });
    printf("property get, direct call:   %8.1f ns\n", 1e9 / direct);
    printf("property get, Invoke:        %8.1f ns  (%.1fx the direct call; goal: within 10x)\n",
           1e9 / invoke, direct / invoke);
    printf("method of two longs, Invoke: %8.1f ns\n", 1e9 / method);
    unlink(store.c_str());
    unlink((store + ".lock").c_str());
    unlink(tlb.c_str());
    rmdir(dir);
    return 0;
}

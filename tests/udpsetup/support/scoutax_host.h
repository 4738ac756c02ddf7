// A scripting host for the tests of the UDP setup server: it reaches the
// library only through the registry and COM, as any host does.
//
// Every test program of this area runs with a registry store and a debug
// output file of its own (set before main). HostTest registers the
// library once per program and creates Udps objects by ProgID.
#ifndef SCOUTAX_HOST_H
#define SCOUTAX_HOST_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScoutAx.h"
#include "msg_pump.h"

namespace scoutaxtest {

using namespace Scoutax_tlb;
using vxtest::Clock;

// Paths of the two server libraries of this build.
const char *ScoutAxPath();
const char *WizardPath();

// The library's module, loaded once by this process (registered too).
HMODULE ScoutAxModule();

// A typed function of the library, found by name.
template <class TFn> TFn Entry(const char *name) {
    return reinterpret_cast<TFn>(GetProcAddress(ScoutAxModule(), name));
}

// UTF-16 <-> UTF-8 for test texts.
std::u16string W(const std::string &text);
std::string A(const OLECHAR *text, size_t n);
std::string A(BSTR text);

// A BSTR owned by the test.
class Bstr {
public:
    Bstr() = default;
    explicit Bstr(const std::string &text);
    ~Bstr() { SysFreeString(B); }
    Bstr(const Bstr &) = delete;
    Bstr &operator=(const Bstr &) = delete;
    BSTR *Out() {
        SysFreeString(B);
        B = nullptr;
        return &B;
    }
    BSTR Get() const { return B; }
    std::string Text() const { return A(B); }

private:
    BSTR B = nullptr;
};

// An interface pointer owned by the test.
template <class T> class Ptr {
public:
    Ptr() = default;
    explicit Ptr(T *p) : P(p) {}
    ~Ptr() { Reset(); }
    Ptr(const Ptr &) = delete;
    Ptr &operator=(const Ptr &) = delete;
    T *operator->() const { return P; }
    T *Get() const { return P; }
    explicit operator bool() const { return P != nullptr; }
    void **Out() {
        Reset();
        return reinterpret_cast<void **>(&P);
    }
    T **OutT() {
        Reset();
        return &P;
    }
    void Reset() {
        if (P != nullptr) P->Release();
        P = nullptr;
    }
    // Hands the reference over.
    T *Detach() {
        T *p = P;
        P = nullptr;
        return p;
    }

private:
    T *P = nullptr;
};

// The reference count of an object, read by an AddRef/Release pair.
ULONG RefCount(IUnknown *unknown);

// Creates a Udps object by ProgID (CLSIDFromProgID, CoCreateInstance).
HRESULT CreateUdps(IUdps **udps);

// Calls through IDispatch: a member by name (GetIDsOfNames, then Invoke)
// or by DISPID, with arguments in natural order.
struct DispResult {
    HRESULT Hr = E_FAIL;
    VARIANT Value;
    EXCEPINFO Excep;
    UINT ArgErr = 0;
    DispResult();
    ~DispResult();
    DispResult(const DispResult &) = delete;
    DispResult &operator=(const DispResult &) = delete;
};
DISPID DispIdOf(IDispatch *disp, const std::string &name, HRESULT *hr = nullptr);
void CallById(IDispatch *disp, DISPID id, WORD flags, std::vector<VARIANT> args, DispResult &out);
void CallByName(IDispatch *disp, const std::string &name, WORD flags, std::vector<VARIANT> args,
                DispResult &out);
VARIANT I4(LONG value);
VARIANT Str(const std::string &text); // a new BSTR the call frees

// The debug-output lines written since the last ClearDebug().
std::vector<std::string> DebugLines();
void ClearDebug();

// Every test of the area: COM on the test's thread, the library loaded and
// registered in the program's own registry store.
class HostTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
};

} // namespace scoutaxtest

#endif

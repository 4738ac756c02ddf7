// Fixtures of the registry and COM tests: a registry store of the test's
// own, and the test server registered in it and created.
#ifndef COM_FIXTURE_H
#define COM_FIXTURE_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vxcom.h"

namespace porttest {

// A fresh temporary folder with VX_REGISTRY pointing at "registry" in it.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::string Dir, Store;
};

// UTF-16 of an ASCII or UTF-8 text.
std::u16string W(const std::string &text);
std::string U8(const OLECHAR *text);

// Invokes with the arguments in their natural order (the helper reverses
// them); named holds DISPID_PROPERTYPUT for a put.
HRESULT Call(IDispatch *d, DISPID id, WORD flags, std::vector<VARIANT> args, VARIANT *result,
             EXCEPINFO *excep = nullptr, UINT *arg_err = nullptr, bool named_put = false);
VARIANT I4(LONG v);
VARIANT Str(const char *text); // the caller clears it
VARIANT Ref(VARTYPE vt, void *p);

// An IDispatch of a test's own, on the stack: it counts its references
// (and never deletes itself) and answers IUnknown, IDispatch and what
// Offers() adds; it has no type information and no names.
struct StubDispatch : IDispatch {
    ULONG Refs = 1;
    virtual bool Offers(REFIID) { return false; }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void **p) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return ++Refs; }
    ULONG STDMETHODCALLTYPE Release() override { return --Refs; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo **) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR *, UINT, LCID, DISPID *) override {
        return E_NOTIMPL;
    }
};

// The test server registered in the store, COM entered, one object made.
class ServerTest : public StoreTest {
protected:
    void SetUp() override;
    void TearDown() override;
    IDispatch *Obj = nullptr;
};

} // namespace porttest

#endif

#include "scoutax_host.h"

#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

namespace scoutaxtest {

namespace {

// Before main, so that the porting layer finds them from its first call.
struct TestFiles {
    std::string Dir, Registry, Debug;
    TestFiles() {
        char templ[] = "/tmp/vxudpsetup.XXXXXX";
        const char *dir = mkdtemp(templ);
        Dir = dir != nullptr ? dir : "/tmp";
        Registry = Dir + "/registry";
        Debug = Dir + "/debug.txt";
        setenv("VX_REGISTRY", Registry.c_str(), 1);
        setenv("VX_DEBUG_OUTPUT", Debug.c_str(), 1);
    }
    ~TestFiles() {
        unlink(Registry.c_str());
        unlink(Debug.c_str());
        rmdir(Dir.c_str());
    }
};
TestFiles Files;

} // namespace

const char *ScoutAxPath() {
    return VX_SCOUTAX_PATH;
}

const char *WizardPath() {
    return VX_WIZARD_PATH;
}

HMODULE ScoutAxModule() {
    static HMODULE module = LoadLibraryA(ScoutAxPath());
    return module;
}

std::u16string W(const std::string &text) {
    std::u16string out;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = (unsigned char)text[i];
        char32_t cp;
        int n;
        if (c < 0x80) {
            cp = c;
            n = 1;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            n = 2;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            n = 3;
        } else {
            cp = c & 0x07;
            n = 4;
        }
        for (int k = 1; k < n && i + k < text.size(); ++k)
            cp = (cp << 6) | ((unsigned char)text[i + k] & 0x3F);
        i += n;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += (char16_t)(0xD800 + (cp >> 10));
            out += (char16_t)(0xDC00 + (cp & 0x3FF));
        } else {
            out += (char16_t)cp;
        }
    }
    return out;
}

std::string A(const OLECHAR *text, size_t n) {
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        char32_t cp = text[i];
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < n) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        if (cp < 0x80) {
            out += (char)cp;
        } else if (cp < 0x800) {
            out += (char)(0xC0 | (cp >> 6));
            out += (char)(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += (char)(0xE0 | (cp >> 12));
            out += (char)(0x80 | ((cp >> 6) & 0x3F));
            out += (char)(0x80 | (cp & 0x3F));
        } else {
            out += (char)(0xF0 | (cp >> 18));
            out += (char)(0x80 | ((cp >> 12) & 0x3F));
            out += (char)(0x80 | ((cp >> 6) & 0x3F));
            out += (char)(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

std::string A(BSTR text) {
    return text == nullptr ? std::string() : A(text, SysStringLen(text));
}

Bstr::Bstr(const std::string &text) {
    std::u16string w = W(text);
    B = SysAllocStringLen(w.data(), (UINT)w.size());
}

ULONG RefCount(IUnknown *unknown) {
    unknown->AddRef();
    return unknown->Release();
}

HRESULT CreateUdps(IUdps **udps) {
    *udps = nullptr;
    CLSID clsid;
    HRESULT hr = CLSIDFromProgID(W("ScoutAx.Udps").c_str(), &clsid);
    if (FAILED(hr)) return hr;
    return CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUdps,
                            reinterpret_cast<void **>(udps));
}

DispResult::DispResult() {
    VariantInit(&Value);
    Excep = EXCEPINFO{};
}

DispResult::~DispResult() {
    VariantClear(&Value);
    SysFreeString(Excep.bstrSource);
    SysFreeString(Excep.bstrDescription);
    SysFreeString(Excep.bstrHelpFile);
}

DISPID DispIdOf(IDispatch *disp, const std::string &name, HRESULT *hr) {
    std::u16string w = W(name);
    LPOLESTR names[1] = {const_cast<LPOLESTR>(w.c_str())};
    DISPID id = DISPID_UNKNOWN;
    HRESULT r = disp->GetIDsOfNames(IID_NULL, names, 1, 0x409, &id);
    if (hr != nullptr) *hr = r;
    return id;
}

void CallById(IDispatch *disp, DISPID id, WORD flags, std::vector<VARIANT> args, DispResult &out) {
    // Arguments go in reverse order; a put names its value DISPID_PROPERTYPUT.
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    DISPID put = DISPID_PROPERTYPUT;
    DISPPARAMS params = {reversed.empty() ? nullptr : reversed.data(), nullptr,
                         (UINT)reversed.size(), 0};
    if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
        params.rgdispidNamedArgs = &put;
        params.cNamedArgs = 1;
    }
    bool wantResult = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) == 0;
    out.Hr = disp->Invoke(id, IID_NULL, 0x409, flags, &params, wantResult ? &out.Value : nullptr,
                          &out.Excep, &out.ArgErr);
    for (VARIANT &v : reversed) VariantClear(&v);
}

void CallByName(IDispatch *disp, const std::string &name, WORD flags, std::vector<VARIANT> args,
                DispResult &out) {
    HRESULT hr;
    DISPID id = DispIdOf(disp, name, &hr);
    if (FAILED(hr)) {
        for (VARIANT &v : args) VariantClear(&v);
        out.Hr = hr;
        return;
    }
    CallById(disp, id, flags, std::move(args), out);
}

VARIANT I4(LONG value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = value;
    return v;
}

VARIANT Str(const std::string &text) {
    VARIANT v;
    VariantInit(&v);
    std::u16string w = W(text);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocStringLen(w.data(), (UINT)w.size());
    return v;
}

std::vector<std::string> DebugLines() {
    std::ifstream in(Files.Debug);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

void ClearDebug() {
    std::ofstream(Files.Debug, std::ios::trunc);
}

void HostTest::SetUpTestSuite() {
    static bool registered = [] {
        CoInitialize(nullptr);
        typedef HRESULT (*TRegister)(void);
        TRegister reg = Entry<TRegister>("DllRegisterServer");
        return reg != nullptr && reg() == S_OK;
    }();
    ASSERT_TRUE(registered) << "DllRegisterServer of " << ScoutAxPath();
}

void HostTest::SetUp() {
    ClearDebug();
}

} // namespace scoutaxtest

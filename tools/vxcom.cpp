// vxcom PROGID STEP...: a small scripting host. It creates the object of
// the ProgID, connects a sink to its default source interface (printing
// every event with its arguments), and runs the steps in order:
//   Name               a property get (or a method without arguments)
//   Name(a, b, ...)    a method; [out] parameters are filled in by vxcom
//                      and printed after the result
//   Name=value         a property put
//   wait:MS            pumps messages for MS milliseconds
// An argument is a number (long, or double with a point) or a text,
// quoted ("a, b") when it holds a comma or a parenthesis. Messages are
// also pumped for a moment after every call (vxcom --help).
#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <string>
#include <vector>

#include "error_text.h"
#include "tool_usage.h"
#include "vxcom.h"

namespace {

const char Tool[] = "vxcom";

// One UTF-16 unit per byte is room enough, plus one for the terminator. The length -1 makes n
// count the terminator too, so n - 1 units stay; a failed conversion gives an empty string.
std::u16string W(const std::string &s) {
    std::u16string out(s.size() + 1, u'\0');
    int n = MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, &out[0], (int)out.size());
    out.resize(n > 0 ? (size_t)n - 1 : 0);
    return out;
}

std::string A(const OLECHAR *w) {
    if (w == nullptr) return "";
    int n = WideCharToMultiByte(CP_ACP, 0, w, -1, nullptr, 0, nullptr, nullptr);
    // The first call only measures, terminator included, and the second writes into a buffer of
    // that size. When the measuring fails, n is 0 and the one-byte buffer shrinks to an empty
    // string.
    std::string out((size_t)(n > 0 ? n : 1), '\0');
    WideCharToMultiByte(CP_ACP, 0, w, -1, &out[0], n, nullptr, nullptr);
    out.resize(n > 0 ? (size_t)n - 1 : 0);
    return out;
}

// Follows a reference first, so that the switch sees a plain type: a variant by reference is read
// in place, other references are resolved into copy, which is cleared at the end. The caller's
// variant is left as it was.
std::string Show(const VARIANT &v) {
    const VARIANT *p = &v;
    if (v.vt == (VT_BYREF | VT_VARIANT)) p = v.pvarVal;
    VARIANT copy;
    VariantInit(&copy);
    if ((p->vt & VT_BYREF) != 0 && FAILED(VariantCopyInd(&copy, p))) return "?";
    if ((p->vt & VT_BYREF) != 0) p = &copy;
    char buf[64];
    std::string out;
    switch (p->vt) {
    case VT_EMPTY:
        out = "empty";
        break;
    case VT_NULL:
        out = "null";
        break;
    case VT_BSTR:
        out = "\"" + A(p->bstrVal) + "\"";
        break;
    case VT_BOOL:
        out = p->boolVal ? "True" : "False";
        break;
    case VT_DISPATCH:
    case VT_UNKNOWN:
        out = p->punkVal != nullptr ? "(object)" : "(nothing)";
        break;
    case VT_ERROR:
        snprintf(buf, sizeof buf, "error 0x%08X", (unsigned)p->scode);
        out = buf;
        break;
    default: {
        VARIANT t;
        VariantInit(&t);
        if (SUCCEEDED(VariantChangeType(&t, p, 0, VT_BSTR))) out = A(t.bstrVal);
        VariantClear(&t);
        break;
    }
    }
    VariantClear(&copy);
    return out;
}

// Tries the narrowest reading first: 42 becomes a long, 1.5 a double because strtoll stops at the
// point, and 3000000000 a double because it exceeds 32 bits. Anything else, also 42 in quotes,
// becomes a BSTR, which the caller has to free with VariantClear.
VARIANT Parse(const std::string &text) {
    VARIANT v;
    VariantInit(&v);
    std::string t = text;
    while (!t.empty() && isspace((unsigned char)t.front())) t.erase(0, 1);
    while (!t.empty() && isspace((unsigned char)t.back())) t.pop_back();
    char *end = nullptr;
    if (t.size() >= 2 && t.front() == '"' && t.back() == '"') {
        t = t.substr(1, t.size() - 2);
    } else if (!t.empty()) {
        long long n = strtoll(t.c_str(), &end, 10);
        if (*end == '\0' && n >= INT32_MIN && n <= INT32_MAX) {
            v.vt = VT_I4;
            v.lVal = (LONG)n;
            return v;
        }
        double d = strtod(t.c_str(), &end);
        if (*end == '\0') {
            v.vt = VT_R8;
            v.dblVal = d;
            return v;
        }
    }
    std::u16string w = W(t);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocStringLen(w.data(), (UINT)w.size());
    return v;
}

// Splits "a, "b,c", 3" at the commas outside quotes.
std::vector<std::string> SplitArgs(const std::string &s) {
    // The quotes stay in the pieces, because Parse needs them to tell text from a number. Blanks
    // stay too, and Parse trims them.
    std::vector<std::string> out;
    std::string cur;
    bool quoted = false;
    for (char c : s) {
        if (c == '"') quoted = !quoted;
        if (c == ',' && !quoted) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    // Empty input gives no argument at all, so Name() passes none, while "a," gives two, the
    // second one empty.
    if (!cur.empty() || !out.empty()) out.push_back(cur);
    return out;
}

void Pump(DWORD ms) {
    struct timespec start, now;
    clock_gettime(CLOCK_MONOTONIC, &start);
    for (;;) {
        MSG m;
        // The queue is emptied before the clock is read, so even Pump(0) dispatches what is
        // already waiting.
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
        clock_gettime(CLOCK_MONOTONIC, &now);
        // The nanosecond part may be negative and still adds up: from 1.9 s to 2.1 s it is 1000 -
        // 800 = 200 ms.
        long long elapsed =
            (now.tv_sec - start.tv_sec) * 1000LL + (now.tv_nsec - start.tv_nsec) / 1000000LL;
        if (elapsed >= (long long)ms) return;
        Sleep(5);
    }
}

// Prints each event of the source interface with its arguments.
class Sink final : public IDispatch {
public:
    Sink(const IID &iid, ITypeInfo *info) : Iid(iid), Info(info) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void **p) override {
        if (p == nullptr) return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) ||
            IsEqualIID(riid, Iid)) {
            *p = static_cast<IDispatch *>(this);
            AddRef();
            return S_OK;
        }
        *p = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++Refs; }
    // Counts only and never deletes: main owns the sink and deletes it after the connection is
    // gone.
    ULONG STDMETHODCALLTYPE Release() override { return --Refs; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT *n) override {
        if (n != nullptr) *n = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo **) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR *, UINT, LCID, DISPID *) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS *params,
                                     VARIANT *result, EXCEPINFO *, UINT *) override {
        BSTR names[16] = {};
        UINT count = 0;
        // names[0] is the event's own name and its parameters follow. Without a type description
        // count stays 0 and the event prints as # and its id.
        if (Info != nullptr) Info->GetNames(id, names, 16, &count);
        std::string line = "event " + (count > 0 ? A(names[0]) : "#" + std::to_string(id)) + "(";
        UINT args = params != nullptr ? params->cArgs : 0;
        for (UINT i = 0; i < args; ++i) {
            if (i > 0) line += ", ";
            if (i + 1 < count) line += A(names[i + 1]) + "=";
            // rgvarg holds the arguments last to first: of two, i = 0 reads rgvarg[1], the first
            // one declared.
            line += Show(params->rgvarg[args - 1 - i]);
        }
        for (UINT i = 0; i < count; ++i) SysFreeString(names[i]);
        printf("%s)\n", line.c_str());
        if (result != nullptr) VariantInit(result);
        return S_OK;
    }

private:
    IID Iid;
    ITypeInfo *Info;
    ULONG Refs = 1;
};

// The default source interface of the class, from its registered type
// library.
ITypeInfo *SourceOf(REFCLSID clsid, ITypeInfo *iface) {
    // Goes from the object's interface to the type library that contains it, then to the class in
    // it, and stops at the first interface flagged as both default and source. The caller releases
    // the result, which is null when a stage fails.
    ITypeLib *lib = nullptr;
    UINT index;
    if (iface == nullptr || FAILED(iface->GetContainingTypeLib(&lib, &index))) return nullptr;
    ITypeInfo *cls = nullptr, *src = nullptr;
    if (SUCCEEDED(lib->GetTypeInfoOfGuid(clsid, &cls))) {
        TYPEATTR *a = nullptr;
        if (SUCCEEDED(cls->GetTypeAttr(&a))) {
            for (UINT i = 0; i < a->cImplTypes && src == nullptr; ++i) {
                INT flags = 0;
                HREFTYPE ref;
                if (SUCCEEDED(cls->GetImplTypeFlags(i, &flags)) &&
                    (flags & (IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE)) ==
                        (IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE) &&
                    SUCCEEDED(cls->GetRefTypeOfImplType(i, &ref)))
                    cls->GetRefTypeInfo(ref, &src);
            }
            cls->ReleaseTypeAttr(a);
        }
        cls->Release();
    }
    lib->Release();
    return src;
}

// The description of the member of that id and kind, or null.
FUNCDESC *FindFunc(ITypeInfo *info, DISPID id, INVOKEKIND kind) {
    TYPEATTR *a = nullptr;
    if (info == nullptr || FAILED(info->GetTypeAttr(&a))) return nullptr;
    WORD n = a->cFuncs;
    info->ReleaseTypeAttr(a);
    for (UINT i = 0; i < n; ++i) {
        FUNCDESC *f = nullptr;
        // A property's get and put share one id, so the kind has to match too. The description
        // found stays allocated: the caller gives it back with ReleaseFuncDesc on the same info.
        if (SUCCEEDED(info->GetFuncDesc(i, &f)) && f->memid == id && f->invkind == kind) return f;
        if (f != nullptr) info->ReleaseFuncDesc(f);
    }
    return nullptr;
}

// One step; false when it failed.
bool Step(IDispatch *obj, ITypeInfo *info, const std::string &step) {
    if (step.compare(0, 5, "wait:") == 0) {
        Pump((DWORD)atol(step.c_str() + 5));
        return true;
    }
    std::string name = step, argtext;
    bool put = false, call = false;
    // An = counts as a put only when it comes before any parenthesis: Text=f(x) sets Text to
    // "f(x)", while Find(a=b) is a call with the argument a=b.
    size_t eq = step.find('='), paren = step.find('(');
    if (eq != std::string::npos && (paren == std::string::npos || eq < paren)) {
        name = step.substr(0, eq);
        argtext = step.substr(eq + 1);
        put = true;
    } else if (paren != std::string::npos) {
        if (step.back() != ')') {
            fprintf(stderr, "vxcom: %s: \")\" missing\n", step.c_str());
            return false;
        }
        name = step.substr(0, paren);
        // For Add(1, 2) the length is 9 - 3 - 2 = 4, which leaves "1, 2" without the parentheses.
        argtext = step.substr(paren + 1, step.size() - paren - 2);
        call = true;
    }
    std::u16string wname = W(name);
    LPOLESTR names[] = {(LPOLESTR)wname.c_str()};
    DISPID id;
    HRESULT hr = obj->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(hr)) {
        fprintf(stderr, "vxcom: %s: unknown name, %s\n", name.c_str(), HResultText(hr).c_str());
        return false;
    }
    std::vector<std::string> texts = put ? std::vector<std::string>{argtext} : SplitArgs(argtext);
    INVOKEKIND kind = put ? INVOKE_PROPERTYPUT : INVOKE_FUNC;
    // The description serves to place [out] storage and name it. Without one, f is null, outs
    // stays empty and the arguments go out as given.
    FUNCDESC *f = FindFunc(info, id, kind);
    if (f == nullptr && !put && !call) f = FindFunc(info, id, kind = INVOKE_PROPERTYGET);
    if (f == nullptr && !put) f = FindFunc(info, id, kind = INVOKE_PROPERTYGET);
    // Arguments in order: the given ones, storage for each [out] one.
    std::vector<VARIANT> args;
    // [out] values land in variants that vxcom owns, reached by reference.
    std::vector<VARIANT> outs(f != nullptr ? (size_t)f->cParams : 0);
    std::vector<std::pair<std::string, size_t>> outNames;
    BSTR pn[16] = {};
    UINT cn = 0;
    if (f != nullptr) info->GetNames(id, pn, 16, &cn);
    size_t given = 0;
    for (SHORT p = 0; f != nullptr && p < f->cParams; ++p) {
        const ELEMDESC &e = f->lprgelemdescParam[p];
        USHORT flags = e.paramdesc.wParamFlags;
        // A [retval] parameter normally carries the [out] flag too, so it is tested first; its
        // value comes back in result and takes no argument.
        if (flags & PARAMFLAG_FRETVAL) continue;
        if (flags & PARAMFLAG_FOUT) {
            VariantInit(&outs[(size_t)p]);
            VARIANT r;
            VariantInit(&r);
            r.vt = VT_BYREF | VT_VARIANT;
            // This pointer is why outs has its full size from the start: growing it could move the
            // variants.
            r.pvarVal = &outs[(size_t)p];
            args.push_back(r);
            // pn[0] is the member's name, so parameter p is named by pn[p + 1]; past the names
            // that were returned, it prints as out and its number.
            std::string on = (UINT)p + 1 < cn ? A(pn[p + 1]) : "out" + std::to_string(p);
            outNames.emplace_back(on, (size_t)p);
            continue;
        }
        if (given < texts.size()) args.push_back(Parse(texts[given++]));
    }
    for (UINT i = 0; i < cn; ++i) SysFreeString(pn[i]);
    if (f != nullptr) info->ReleaseFuncDesc(f);
    // Texts beyond the described parameters are passed on too, which also covers a member without
    // a description; the object decides whether it accepts them.
    for (; given < texts.size(); ++given) args.push_back(Parse(texts[given]));
    // Automation expects the last argument first. These are bitwise copies that share their
    // strings with args, so only args is cleared afterwards.
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    // Invoke takes the new value of a property as an argument named DISPID_PROPERTYPUT; the other
    // calls pass no named arguments.
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params = {reversed.empty() ? nullptr : reversed.data(), put ? &named : nullptr,
                         (UINT)reversed.size(), put ? 1u : 0u};
    VARIANT result;
    VariantInit(&result);
    EXCEPINFO excep = {};
    UINT arg_err = 0;
    // A bare name may be either a method or a property, so both flags go out; parentheses ask for
    // a method only.
    WORD flags = put ? DISPATCH_PROPERTYPUT
                     : (WORD)(call ? DISPATCH_METHOD : DISPATCH_METHOD | DISPATCH_PROPERTYGET);
    hr = obj->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, put ? nullptr : &result,
                     &excep, &arg_err);
    bool ok = SUCCEEDED(hr);
    if (ok) {
        std::string line = step;
        if (!put) line += " = " + Show(result);
        for (const auto &o : outNames) line += ", " + o.first + "=" + Show(outs[o.second]);
        printf("%s\n", line.c_str());
    } else if (hr == DISP_E_EXCEPTION && SysStringLen(excep.bstrDescription) == 0) {
        printf("%s: exception %s\n", step.c_str(), HResultText(excep.scode).c_str());
    } else if (hr == DISP_E_EXCEPTION) {
        printf("%s: exception 0x%08X: %s\n", step.c_str(), (unsigned)excep.scode,
               A(excep.bstrDescription).c_str());
    } else if (hr == DISP_E_TYPEMISMATCH || hr == DISP_E_PARAMNOTFOUND || hr == DISP_E_OVERFLOW) {
        // arg_err indexes the reversed array: with three arguments, index 2 is argument 1. The
        // number counts [out] arguments as well.
        printf("%s: failed %s, argument %u\n", step.c_str(), HResultText(hr).c_str(),
               (unsigned)(reversed.size() - arg_err));
    } else {
        printf("%s: failed %s\n", step.c_str(), HResultText(hr).c_str());
    }
    // The caller of Invoke owns these strings; those not set are still null from the initializer,
    // which SysFreeString accepts.
    SysFreeString(excep.bstrSource);
    SysFreeString(excep.bstrDescription);
    SysFreeString(excep.bstrHelpFile);
    VariantClear(&result);
    // Slots not used for [out] are zeroed by the vector, which is VT_EMPTY, so clearing all of
    // them works.
    for (VARIANT &o : outs) VariantClear(&o);
    for (VARIANT &a : args)
        if ((a.vt & VT_BYREF) == 0) VariantClear(&a);
    Pump(10);
    return ok;
}

void usage(FILE *to) {
    fprintf(to, "usage: vxcom PROGID [STEP]...\n"
                "A small scripting host: creates the COM object of PROGID (registered in the\n"
                "registry store, see vxregsvr), connects a sink to its default event interface,\n"
                "runs the steps in order and prints each result and every event as it comes:\n"
                "\n"
                "  Name             a property get, or a method without arguments\n"
                "  Name(a, b, ...)  a method call; [out] parameters are filled in by vxcom and\n"
                "                   printed after the result\n"
                "  Name=value       a property put\n"
                "  wait:MS          pumps messages (so events arrive) for MS milliseconds\n"
                "\n"
                "An argument is a number (long, or double with a point) or a text, quoted\n"
                "(\"a, b\") when it holds a comma or a parenthesis. Messages are also pumped\n"
                "for 10 ms after every step.\n"
                "  -h, --help       this text\n"
                "\n"
                "Settings: VX_REGISTRY the store's file; VX_DEBUG_OUTPUT where the servers'\n"
                "debug output goes (a file, - for standard error).\n"
                "Exit status: 0 every step succeeded; 1 the object cannot be created or a step\n"
                "failed; 2 bad usage.\n");
}

} // namespace

int main(int argc, char **argv) {
    // Line buffering makes each result and event appear at once, also when standard output is a
    // pipe or a file.
    setvbuf(stdout, nullptr, _IOLBF, 0);
    if (argc >= 2 && IsHelpOption(argv[1])) {
        usage(stdout);
        return 0;
    }
    if (argc < 2) return BadUsage(Tool, usage, "no PROGID given");
    if (argv[1][0] == '-') return BadUsage(Tool, usage, "unknown option: %s", argv[1]);
    CoInitialize(nullptr);
    std::u16string progid = W(argv[1]);
    CLSID clsid;
    HRESULT hr = CLSIDFromProgID(progid.c_str(), &clsid);
    IDispatch *obj = nullptr;
    if (SUCCEEDED(hr))
        hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, (void **)&obj);
    if (FAILED(hr)) {
        fprintf(stderr, "vxcom: %s cannot be created: %s\n", argv[1], HResultText(hr).c_str());
        return 1;
    }
    // info stays null when the object offers no type information; SourceOf and FindFunc accept
    // that, and steps then run without descriptions.
    ITypeInfo *info = nullptr;
    obj->GetTypeInfo(0, LOCALE_USER_DEFAULT, &info);
    // Events of the default source interface.
    ITypeInfo *source = SourceOf(clsid, info);
    Sink *sink = nullptr;
    IConnectionPoint *point = nullptr;
    DWORD cookie = 0;
    if (source != nullptr) {
        TYPEATTR *a = nullptr;
        IConnectionPointContainer *cpc = nullptr;
        if (SUCCEEDED(source->GetTypeAttr(&a)) &&
            SUCCEEDED(obj->QueryInterface(IID_IConnectionPointContainer, (void **)&cpc))) {
            // The guid is the source interface's IID, which picks the connection point and is what
            // the sink answers to. If connecting fails, the steps still run, only without events.
            sink = new Sink(a->guid, source);
            if (FAILED(cpc->FindConnectionPoint(a->guid, &point)) ||
                FAILED(point->Advise(sink, &cookie)))
                fprintf(stderr, "vxcom: events cannot be connected\n");
            cpc->Release();
        }
        if (a != nullptr) source->ReleaseTypeAttr(a);
    }
    // A failed step doesn't stop the later ones; it only makes the exit status 1.
    int failures = 0;
    for (int i = 2; i < argc; ++i)
        if (!Step(obj, info, argv[i])) ++failures;
    // The sink has to be disconnected before source is released and the sink deleted, because an
    // event would still use both. A cookie of 0 means that no connection was made.
    if (point != nullptr) {
        if (cookie != 0) point->Unadvise(cookie);
        point->Release();
    }
    if (source != nullptr) source->Release();
    if (info != nullptr) info->Release();
    obj->Release();
    delete sink;
    CoUninitialize();
    return failures == 0 ? 0 : 1;
}

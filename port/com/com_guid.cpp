// Identifiers: the system interfaces' IIDs, GUIDs as text, task memory.
#include <stdio.h>
#include <stdlib.h>

#include "com/com_api.h"

extern "C" {
const IID IID_NULL = {0x00000000, 0x0000, 0x0000, {0, 0, 0, 0, 0, 0, 0, 0}};
const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IClassFactory = {0x00000001, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_ITypeInfo = {0x00020401, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_ITypeLib = {0x00020402, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_ITypeComp = {0x00020403, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IErrorInfo = {
    0x1CF2B120, 0x547D, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};
const IID IID_ICreateErrorInfo = {
    0x22F03340, 0x547D, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};
const IID IID_ISupportErrorInfo = {
    0xDF0B3D60, 0x548F, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};
const IID IID_IConnectionPointContainer = {
    0xB196B284, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
const IID IID_IEnumConnectionPoints = {
    0xB196B285, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
const IID IID_IConnectionPoint = {
    0xB196B286, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
const IID IID_IEnumConnections = {
    0xB196B287, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
}

namespace {

int HexDigit(OLECHAR c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads count hex digits at text[*pos].
bool Hex(LPCOLESTR text, int *pos, int count, uint32_t *out) {
    uint32_t v = 0;
    for (int i = 0; i < count; ++i) {
        int d = HexDigit(text[*pos]);
        if (d < 0) return false;
        v = v << 4 | (uint32_t)d;
        ++*pos;
    }
    *out = v;
    return true;
}

bool Expect(LPCOLESTR text, int *pos, char c) {
    if (text[*pos] != (OLECHAR)c) return false;
    ++*pos;
    return true;
}

} // namespace

int StringFromGUID2(REFGUID g, LPOLESTR text, int size) {
    if (text == nullptr || size < 39) return 0;
    char buf[40];
    snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
             (unsigned)g.Data1, g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3],
             g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    for (int i = 0; i < 39; ++i) text[i] = (OLECHAR)(unsigned char)buf[i];
    return 39;
}

HRESULT CLSIDFromString(LPCOLESTR text, CLSID *clsid) {
    if (clsid == nullptr) return E_INVALIDARG;
    if (text == nullptr) {
        *clsid = IID_NULL;
        return S_OK;
    }
    GUID g;
    uint32_t v;
    int pos = 0;
    bool ok = Expect(text, &pos, '{') && Hex(text, &pos, 8, &g.Data1) && Expect(text, &pos, '-');
    if (ok && (ok = Hex(text, &pos, 4, &v) && Expect(text, &pos, '-'))) g.Data2 = (uint16_t)v;
    if (ok && (ok = Hex(text, &pos, 4, &v) && Expect(text, &pos, '-'))) g.Data3 = (uint16_t)v;
    for (int i = 0; ok && i < 8; ++i) {
        if (i == 2) ok = Expect(text, &pos, '-');
        if (ok && (ok = Hex(text, &pos, 2, &v))) g.Data4[i] = (uint8_t)v;
    }
    ok = ok && Expect(text, &pos, '}') && text[pos] == 0;
    if (!ok) return CO_E_CLASSSTRING;
    *clsid = g;
    return S_OK;
}

HRESULT IIDFromString(LPCOLESTR text, IID *iid) {
    HRESULT hr = CLSIDFromString(text, iid);
    return hr == CO_E_CLASSSTRING ? E_INVALIDARG : hr;
}

LPVOID CoTaskMemAlloc(size_t size) {
    return malloc(size > 0 ? size : 1);
}

LPVOID CoTaskMemRealloc(LPVOID block, size_t size) {
    return realloc(block, size > 0 ? size : 1);
}

void CoTaskMemFree(LPVOID block) {
    free(block);
}

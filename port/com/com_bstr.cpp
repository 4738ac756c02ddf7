// BSTR: UTF-16 units after a 32-bit byte length, with a zero unit after
// them. The allocation starts 8 bytes before the first unit (4 bytes unused,
// then the length), so the string is aligned for any use.
#include <stdlib.h>
#include <string.h>

#include "com/com_auto.h"

namespace {

constexpr size_t Header = 8;
constexpr UINT MaxBytes = 0x7FFFFFF0u;

BSTR AllocBytes(const void *data, UINT bytes) {
    if (bytes > MaxBytes) return nullptr;
    // Room for an odd byte count and a whole zero unit after it.
    unsigned char *block = (unsigned char *)malloc(Header + bytes + sizeof(OLECHAR) + 1);
    if (block == nullptr) return nullptr;
    uint32_t len = bytes;
    memset(block, 0, 4);
    memcpy(block + 4, &len, sizeof len);
    if (data != nullptr)
        memcpy(block + Header, data, bytes);
    else
        memset(block + Header, 0, bytes);
    memset(block + Header + bytes, 0, sizeof(OLECHAR) + 1);
    return (BSTR)(void *)(block + Header);
}

} // namespace

BSTR SysAllocString(const OLECHAR *text) {
    if (text == nullptr) return nullptr;
    size_t n = 0;
    while (text[n] != 0) ++n;
    if (n > MaxBytes / sizeof(OLECHAR)) return nullptr;
    return AllocBytes(text, (UINT)(n * sizeof(OLECHAR)));
}

BSTR SysAllocStringLen(const OLECHAR *text, UINT length) {
    if (length > MaxBytes / sizeof(OLECHAR)) return nullptr;
    return AllocBytes(text, length * (UINT)sizeof(OLECHAR));
}

BSTR SysAllocStringByteLen(LPCSTR bytes, UINT length) {
    return AllocBytes(bytes, length);
}

void SysFreeString(BSTR text) {
    if (text != nullptr) free((unsigned char *)(void *)text - Header);
}

UINT SysStringByteLen(BSTR text) {
    if (text == nullptr) return 0;
    uint32_t len;
    memcpy(&len, (unsigned char *)(void *)text - 4, sizeof len);
    return len;
}

UINT SysStringLen(BSTR text) {
    return SysStringByteLen(text) / (UINT)sizeof(OLECHAR);
}

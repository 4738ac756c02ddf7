// Streams over memory and over embedded resources.
#include <cstring>

#include "vcl_classes.h"
#include "vcl_module.h"

// Gives in-memory data and module resources a reading position that Read and Write advance and
// Seek moves. Both Seeks clamp the position to 0..size, which lets Read and Write use it as an
// offset without checking it again. TStream finds its size by seeking to the end and back, so the
// position survives the query.
long long TStream::GetSize() {
    long long here = Seek(0, soCurrent);
    long long end = Seek(0, soEnd);
    Seek(here, soBeginning);
    return end;
}

namespace {
long long Clamp(long long base, long long offset, long long size) {
    long long p = base + offset;
    return p < 0 ? 0 : (p > size ? size : p);
}
} // namespace

long long TMemoryStream::Read(void *buffer, long long count) {
    long long n = (long long)Data.size() - Pos;
    if (count < n) n = count;
    if (n <= 0) return 0;
    memcpy(buffer, Data.data() + Pos, (size_t)n);
    Pos += n;
    return n;
}

long long TMemoryStream::Seek(long long offset, TSeekOrigin origin) {
    long long size = (long long)Data.size();
    long long base = origin == soBeginning ? 0 : (origin == soCurrent ? Pos : size);
    Pos = Clamp(base, offset, size);
    return Pos;
}

long long TMemoryStream::Write(const void *buffer, long long count) {
    if (count <= 0) return 0;
    // Grows only when the write passes the end: with 10 bytes and Pos 8, writing 4 makes 12. A
    // write inside the data keeps the bytes after it.
    if ((size_t)(Pos + count) > Data.size()) Data.resize((size_t)(Pos + count));
    memcpy(Data.data() + Pos, buffer, (size_t)count);
    Pos += count;
    return count;
}

void TMemoryStream::Clear() {
    Data.clear();
    Pos = 0;
}

TResourceStream::TResourceStream(HINSTANCE Instance, const String &ResName, const char *ResType) {
    size_t size = 0;
    const void *data = vxvcl::FindModuleResource(Instance, ResName, ResType ? ResType : "", size);
    if (data == nullptr) throw EResNotFound("Resource " + ResName + " not found");
    // Points at the module's bytes without copying them, so they must outlive the stream.
    Data = static_cast<const unsigned char *>(data);
    Size = (long long)size;
}

long long TResourceStream::Read(void *buffer, long long count) {
    long long n = Size - Pos;
    if (count < n) n = count;
    if (n <= 0) return 0;
    memcpy(buffer, Data + Pos, (size_t)n);
    Pos += n;
    return n;
}

long long TResourceStream::Seek(long long offset, TSeekOrigin origin) {
    long long base = origin == soBeginning ? 0 : (origin == soCurrent ? Pos : Size);
    Pos = Clamp(base, offset, Size);
    return Pos;
}

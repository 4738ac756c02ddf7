// Resources read from a module's file: vx_add_resources puts each one into
// the section "vxres" as a record (8-byte aligned):
//   "VXRS", u32 name length, u32 type length, u32 0, u64 data length,
//   name, 0, type, 0, padding to 8, data, 0
// so the resources are found from the section headers alone.
#include <elf.h>
#include <fcntl.h>
#include <string.h>
#include <strings.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "win_loader.h"

namespace {

struct Mapping {
    const unsigned char *Data = nullptr;
    size_t Size = 0;
    ~Mapping() {
        if (Data != nullptr) munmap((void *)Data, Size);
    }
};

size_t Align8(size_t n) {
    return (n + 7u) & ~(size_t)7u;
}

// The section's bytes, or false.
bool FindSection(const Mapping &m, const char *wanted, size_t *offset, size_t *size) {
    if (m.Size < sizeof(Elf64_Ehdr) || memcmp(m.Data, ELFMAG, SELFMAG) != 0 ||
        m.Data[EI_CLASS] != ELFCLASS64)
        return false;
    Elf64_Ehdr eh;
    memcpy(&eh, m.Data, sizeof eh);
    if (eh.e_shentsize != sizeof(Elf64_Shdr) || eh.e_shoff == 0 || eh.e_shnum == 0 ||
        eh.e_shoff > m.Size || (m.Size - eh.e_shoff) / sizeof(Elf64_Shdr) < eh.e_shnum ||
        eh.e_shstrndx >= eh.e_shnum)
        return false;
    auto section = [&](size_t i) {
        Elf64_Shdr sh;
        memcpy(&sh, m.Data + eh.e_shoff + i * sizeof(Elf64_Shdr), sizeof sh);
        return sh;
    };
    Elf64_Shdr names = section(eh.e_shstrndx);
    if (names.sh_offset > m.Size || names.sh_size > m.Size - names.sh_offset) return false;
    for (size_t i = 0; i < eh.e_shnum; ++i) {
        Elf64_Shdr sh = section(i);
        if (sh.sh_name >= names.sh_size || sh.sh_type != SHT_PROGBITS) continue;
        const char *n = (const char *)m.Data + names.sh_offset + sh.sh_name;
        size_t left = names.sh_size - sh.sh_name;
        if (strnlen(n, left) == left || strcmp(n, wanted) != 0) continue;
        if (sh.sh_offset > m.Size || sh.sh_size > m.Size - sh.sh_offset) return false;
        *offset = sh.sh_offset;
        *size = sh.sh_size;
        return true;
    }
    return false;
}

} // namespace

bool vxwin::ReadResourceFromFile(const char *path, const char *name, const char *type,
                                 std::string *data) {
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    Mapping m;
    if (fstat(fd, &st) == 0 && st.st_size > 0) {
        void *p = mmap(nullptr, (size_t)st.st_size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (p != MAP_FAILED) {
            m.Data = (const unsigned char *)p;
            m.Size = (size_t)st.st_size;
        }
    }
    close(fd);
    size_t off, size;
    if (m.Data == nullptr || !FindSection(m, "vxres", &off, &size)) return false;
    const unsigned char *s = m.Data + off;
    // Records of several objects follow one another, each 8-byte aligned
    // within the section; what is between them is padding.
    for (size_t pos = 0; pos + 24 <= size;) {
        if (memcmp(s + pos, "VXRS", 4) != 0) {
            pos += 8;
            continue;
        }
        uint32_t nlen, tlen;
        uint64_t dlen;
        memcpy(&nlen, s + pos + 4, 4);
        memcpy(&tlen, s + pos + 8, 4);
        memcpy(&dlen, s + pos + 16, 8);
        size_t names = pos + 24;
        if (nlen > size || tlen > size || names + nlen + tlen + 2 > size) return false;
        size_t start = Align8(names + nlen + tlen + 2);
        if (dlen > size || start > size - dlen) return false;
        const char *rn = (const char *)s + names;
        const char *rt = rn + nlen + 1;
        if (strnlen(rn, nlen + 1) == nlen && strnlen(rt, tlen + 1) == tlen &&
            strcasecmp(rn, name) == 0 && strcasecmp(rt, type) == 0) {
            data->assign((const char *)s + start, (size_t)dlen);
            return true;
        }
        pos = Align8(start + (size_t)dlen + 1);
    }
    return false;
}

// The registry store's text: every store the reader accepts is written
// back (as the next change of any value writes it) and must read again as
// the same tree, and be written again as the same text.
#include <stddef.h>
#include <stdint.h>

#include <string>

#include "fuzz_check.h"
#include "reg_store.h"

namespace {

bool SameKey(const vxreg::Key &a, const vxreg::Key &b) {
    if (a.Name != b.Name || a.Values.size() != b.Values.size() ||
        a.Subkeys.size() != b.Subkeys.size())
        return false;
    for (size_t i = 0; i < a.Values.size(); ++i) {
        const vxreg::Value &x = a.Values[i], &y = b.Values[i];
        if (x.Name != y.Name || x.Type != y.Type || x.Data != y.Data) return false;
    }
    for (auto i = a.Subkeys.begin(), j = b.Subkeys.begin(); i != a.Subkeys.end(); ++i, ++j)
        if (i->first != j->first || !SameKey(*i->second, *j->second)) return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string text(reinterpret_cast<const char *>(data), size), why;
    vxreg::Tree first;
    if (!vxreg::Parse(text, &first, &why)) {
        FUZZ_CHECK(why.compare(0, 5, "line ") == 0, "a refusal names its line");
        return 0;
    }
    std::string written = vxreg::Format(first);
    vxreg::Tree second;
    FUZZ_CHECK(vxreg::Parse(written, &second, &why), why.c_str());
    FUZZ_CHECK(second.KeyCount == first.KeyCount, "as many keys read back");
    for (int r = 0; r < vxreg::RootCount; ++r)
        FUZZ_CHECK(SameKey(first.Roots[r], second.Roots[r]), "the same tree read back");
    FUZZ_CHECK(vxreg::Format(second) == written, "written again as the same text");
    return 0;
}

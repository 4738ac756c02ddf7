// Serialise after parse: a setup.xml is parsed, its structure serialised
// (as vxxml_send_setup does), and the serialised text must be well-formed,
// must pass the strict normaliser within its own length (the POST builder's
// room), and must parse and serialise again to itself (as an XML parser
// reads it back).
#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

#include "fuzz_check.h"
#include "fuzz_fields.h"
#include "fuzz_parse.h"
#include "vxxml_internal.h"

using fuzztest::fuzz_check_setup;
using fuzztest::fuzz_parse;
using fuzztest::fuzz_quiet_xml;
using fuzztest::fuzz_xml_well_formed;

namespace {

// The serialised form of the setup cache of FUZZ_SLOT; false when it does
// not fit the POST's 20000 bytes (a refusal the caller reports as 81).
bool serialise(std::string *out) {
    std::vector<char> buf(VXXML_TEXT_ROOM, 0x5A);
    int n = vxxml_setup_to_xml(vxxml_setup_cache[FUZZ_SLOT], vxxml_setup_count_cache[FUZZ_SLOT],
                               buf.data(), (int)buf.size());
    if (n < 0) {
        FUZZ_CHECK(n == -1 && buf[0] == 0, "refused serialisation leaves an empty text");
        return false;
    }
    FUZZ_CHECK(n < (int)buf.size() && buf[n] == 0 && strlen(buf.data()) == (size_t)n,
               "serialised length");
    out->assign(buf.data(), (size_t)n);
    return true;
}

// A text as an XML parser reads it back: CR LF and a lone CR become LF.
// The serialiser writes a carriage return of a field as it is, so a field
// that held one comes back with a line feed in its place.
std::string read_back(const std::string &text) {
    std::string out;
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] != '\r') {
            out += text[i];
        } else {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') i++;
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzz_quiet_xml();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (fuzz_parse(reinterpret_cast<const char *>(data), size, VXXML_DOC_SETUP) != 0) return 0;
    std::string first;
    if (!serialise(&first)) return 0;
    FUZZ_CHECK(fuzz_xml_well_formed(first.data(), (int)first.size()), "serialised text is broken");

    std::vector<char> post(first.begin(), first.end());
    post.push_back(0);
    FUZZ_CHECK(vxxml_normalize_setup_strict(FUZZ_SLOT, post.data(), (int)first.size()) == 0,
               "serialised setup refused by the normaliser");

    FUZZ_CHECK(fuzz_parse(first.data(), first.size(), VXXML_DOC_SETUP) == 0, "reparse");
    fuzz_check_setup(vxxml_setup_cache[FUZZ_SLOT], vxxml_setup_count_cache[FUZZ_SLOT]);
    std::string second;
    FUZZ_CHECK(serialise(&second), "second serialisation does not fit");
    FUZZ_CHECK(second == read_back(first), "second round trip is not a fixed point");
    return 0;
}

// The setup normaliser over any caller's setup text, with the room the POST
// builder gives it (the text's length + 1024). A refusal leaves the buffer
// as it was; a result starts with the declaration, has no empty line, fits
// its room, and (when well-formed) holds no read-only element and no Idx
// after another element of its parent. Normalising a result again
// gives a result that is its own normal form.
#include <libxml/parser.h>
#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

#include "fuzz_check.h"
#include "fuzz_parse.h"
#include "vxxml_internal.h"

using fuzztest::fuzz_parse;
using fuzztest::fuzz_quiet_xml;
using fuzztest::fuzz_slot_code;
using fuzztest::fuzz_xml_well_formed;

namespace {

const char kDecl[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

const char *const kReadOnly[] = {
    "Root_Agent",
    "Root_BinaryInSet_Entry_Value",
    "Root_BinaryInSet_Entry_State",
    "Root_BinaryOutSet_Entry_Type",
    "Root_SenSet_Entry_Value",
    "Root_SenSet_Entry_Units",
    "Root_SenSet_Entry_State",
    "Root_Network_IPAddr",
    "Root_Network_Submask",
    "Root_Network_Gateway",
    "Root_Network_HTTPport",
    "Root_Network_DHCP",
    "Root_Time_TimeShift",
    "Root_Time_Date",
    "Root_Time_Time",
    "Root_MIBIISysGroup_SysName",
    "Root_User_Entry_Name",
    "Root_User_Entry_Pswd",
    // Root_User_Entry_Idx is read-only too, but the Idx the entry had is
    // inserted again in front of it.
};

// A walk over a result: element paths and, per open element, whether an
// element other than Idx was seen in it yet.
struct Walk {
    std::string path;
    std::vector<size_t> cut;
    std::vector<bool> had_child;
    bool bad_readonly = false;
    bool late_idx = false;
};
Walk walk;

void on_start(void *, const xmlChar *xname, const xmlChar **) {
    std::string name = reinterpret_cast<const char *>(xname);
    if (!walk.had_child.empty()) {
        if (name == "Idx" && walk.had_child.back()) walk.late_idx = true;
        if (name != "Idx") walk.had_child.back() = true;
    }
    walk.cut.push_back(walk.path.size());
    walk.path += (walk.path.empty() ? "" : "_") + name;
    walk.had_child.push_back(false);
    for (const char *ro : kReadOnly)
        if (walk.path == ro) walk.bad_readonly = true;
}

void on_end(void *, const xmlChar *) {
    if (walk.cut.empty()) return;
    walk.path.resize(walk.cut.back());
    walk.cut.pop_back();
    walk.had_child.pop_back();
}

// The normaliser as the POST builder calls it: 0 and the result, or -1.
int normalize(const std::string &text, std::string *out) {
    int size = (int)text.size() + 1024;
    std::vector<char> buf(size, 0);
    memcpy(buf.data(), text.data(), text.size());
    std::vector<char> before = buf;
    int rc = vxxml_normalize_setup(FUZZ_SLOT, buf.data(), size);
    if (rc != 0) {
        FUZZ_CHECK(rc == -1, "result");
        FUZZ_CHECK(buf == before, "refusal changed the buffer");
        int code = fuzz_slot_code();
        FUZZ_CHECK(code == VXXML_E_XML_NOT_VALID || code == VXXML_E_MEMORY_NOT_FOUND ||
                       code == VXXML_E_NULL_POINTER || code == VXXML_E_LENGTH_TOO_BIG,
                   "refusal code");
        return -1;
    }
    FUZZ_CHECK(memchr(buf.data(), 0, size) != nullptr, "result not terminated");
    *out = buf.data();
    for (size_t i = out->size(); i < (size_t)size; i++)
        FUZZ_CHECK(buf[i] == 0, "room behind the result not cleared");
    FUZZ_CHECK(out->compare(0, sizeof kDecl - 1, kDecl) == 0, "declaration first");
    FUZZ_CHECK(out->find("\n\n") == std::string::npos, "empty line");
    return 0;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzz_quiet_xml();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string text(reinterpret_cast<const char *>(data), size);
    std::string once;
    if (normalize(text, &once) != 0) return 0;
    if (!fuzz_xml_well_formed(once.data(), (int)once.size())) return 0;

    walk = Walk();
    xmlSAXHandler sax;
    memset(&sax, 0, sizeof sax);
    sax.startElement = on_start;
    sax.endElement = on_end;
    xmlSAXUserParseMemory(&sax, nullptr, once.data(), (int)once.size());
    FUZZ_CHECK(!walk.bad_readonly, "read-only element kept");
    FUZZ_CHECK(!walk.late_idx, "Idx not first in its parent");

    // The 19999 characters of output are counted before runs of line feeds
    // are cut, so a text near that size may be refused (81) although its
    // result would fit: such a refusal proves nothing here.
    std::string twice, thrice;
    if (normalize(once, &twice) != 0) return 0;
    int rc = normalize(twice, &thrice);
    if (rc != 0 && fuzz_slot_code() == VXXML_E_LENGTH_TOO_BIG) return 0;
    FUZZ_CHECK(rc == 0 && thrice == twice, "not a fixed point");
    return 0;
}

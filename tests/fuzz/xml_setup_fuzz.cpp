// setup.xml as any device may send it, or its reply to a setup POST.
#include "fuzz_document.h"

using fuzztest::fuzz_document;
using fuzztest::fuzz_quiet_xml;

namespace {

const char kCutOff[] = "<?xml version=\"1.0\"?>\n<set:Root xmlns:set=\"urn:x\">\n<BinaryInSet>"
                       "<Entry><ID>1</ID></Entry><Entry><Name>in";

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzz_quiet_xml();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    return fuzz_document(data, size, VXXML_DOC_SETUP, vxxml_setup_cache, vxxml_setup_count_cache,
                         kCutOff);
}

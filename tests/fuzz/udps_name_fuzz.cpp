// A device's reply to GET /values.xml as the UDP library reads the device
// name from it: any bytes, terminated as the receive leaves them. The name
// must be terminated, at most 99 bytes, zero-filled behind, and valid UTF-8
// whenever the element's text was; a text without references is taken as
// it is (cut on a character boundary).
#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

#include "fuzz_check.h"
#include "vxudps_internal.h"

using fuzztest::fuzz_utf8_valid;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::vector<char> text(data, data + size);
    text.push_back(0);
    char name[VXUDPS_NAME_SIZE];
    memset(name, 0x5A, sizeof name);
    int rc = vxudps_extract_name(text.data(), name);

    const char *start = strstr(text.data(), "<DeviceName>");
    const char *end = strstr(text.data(), "</DeviceName>");
    bool found = start && end && end >= start + 12;
    FUZZ_CHECK((rc == 0) == found, "tags found or not");
    if (rc != 0) {
        for (char c : name) FUZZ_CHECK(c == 0x5A, "name written on failure");
        return 0;
    }
    size_t n = strnlen(name, sizeof name);
    FUZZ_CHECK(n <= 99, "name not terminated within 100 bytes");
    for (size_t i = n; i < sizeof name; i++) FUZZ_CHECK(name[i] == 0, "name not zero-filled");

    const char *content = start + 12;
    size_t clen = (size_t)(end - content);
    const uint8_t *u = reinterpret_cast<const uint8_t *>(content);
    bool utf8 = fuzz_utf8_valid(u, clen);
    if (utf8)
        FUZZ_CHECK(fuzz_utf8_valid(reinterpret_cast<uint8_t *>(name), n), "cut mid-character");
    if (!memchr(content, '&', clen) && utf8) {
        // Plain text: a prefix of it, whole when it fits, else at most one
        // character shorter than 99 bytes allow.
        FUZZ_CHECK(n <= clen && memcmp(name, content, n) == 0, "plain name changed");
        if (clen <= 99)
            FUZZ_CHECK(n == clen, "plain name cut");
        else
            FUZZ_CHECK(n + 3 >= 99, "plain name cut too short");
    }
    return 0;
}

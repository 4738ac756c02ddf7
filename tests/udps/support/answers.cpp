// Answers as a device would send them.
#include "answers.h"

#include "vxudps_internal.h"

#include <cstring>

namespace udpstest {

const vxudps_tea_key_t kSearchKey = {{0x5658A1C3u, 0x2E4D7B19u, 0xC0DE5EEDu, 0x71F3094Bu},
                                     0x9E3779B9u};

std::vector<uint8_t> build(const Answer &a, const vxudps_tea_key_t &key) {
    std::vector<uint8_t> p(48, 0);
    memcpy(&p[0], a.mac.data(), 6);
    memcpy(&p[6], a.ip.data(), 4);
    memcpy(&p[10], a.mask.data(), 4);
    memcpy(&p[14], a.filter_ip.data(), 4);
    memcpy(&p[18], a.filter_mask.data(), 4);
    p[22] = a.fw_byte;
    p[23] = a.type_byte;
    memcpy(&p[24], a.gateway.data(), 4);
    p[28] = a.options;
    p[29] = a.echo_byte;
    p[30] = (uint8_t)(a.port >> 8);
    p[31] = (uint8_t)a.port;
    memcpy(&p[32], a.echo.data(), 8);
    vxudps_check_value(p.data(), &key, &p[40]);
    p.insert(p.end(), a.tail.begin(), a.tail.end());
    return p;
}

std::vector<uint8_t> text_bytes(const char *s) {
    return std::vector<uint8_t>(s, s + strlen(s));
}

} // namespace udpstest

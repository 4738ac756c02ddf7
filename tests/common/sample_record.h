// A device record whose every field holds a value of its own, for tests that
// copy, send or convert records.
#ifndef TESTS_COMMON_SAMPLE_RECORD_H
#define TESTS_COMMON_SAMPLE_RECORD_H

#include <string.h>

#include "vxudps.h"

namespace vxtest {

// Most number fields have the top bit set, so a field copied from the wrong
// place or sign-extended shows; the texts are a plausible device's.
inline vxudps_record_t sample_record() {
    vxudps_record_t r;
    memset(&r, 0, sizeof r);
    r.port = 0xFF80;
    r.cap_word5 = 0xFFFF;
    strcpy(r.name, "Hall");
    strcpy(r.ip, "10.200.1.1");
    strcpy(r.mask, "255.255.0.0");
    strcpy(r.filter_ip, "10.0.0.0");
    strcpy(r.filter_mask, "255.0.0.0");
    strcpy(r.gateway, "10.200.0.254");
    strcpy(r.firmware, "2.1.5");
    strcpy(r.model, "Model X");
    strcpy(r.mac, "02:00:00:00:00:01");
    r.cap_bit3 = 0x83;
    r.cap_word6 = 0x8006;
    r.cap_bit4 = 0x84;
    r.cap_bit5 = 0x85;
    r.has_name = 0x87;
    r.cap_bit2 = 0x82;
    r.tea_enable = 1;
    r.nvt_enable = 2;
    r.tcp_setup_enable = 3;
    r.dhcp_support = 1;
    r.dhcp_enable = 5;
    r.dev_type_num = 0x8123;
    r.cap_bit1 = 0x81;
    r.setup_tea = 0x88;
    r.cap_word7 = 0x8007;
    r.cap_bit6 = 0x86;
    return r;
}

} // namespace vxtest

#endif

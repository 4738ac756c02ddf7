// Model names and the capability defaults of non-extended device types.
#include "vxudps_internal.h"

namespace {

const char *const kModels[] = {
    "Unspecified device",     // 0
    "Development version",    // 1
    "Korvane model 7420",     // 2
    "Velmora",                // 3
    "Velmora model 5120",     // 4
    "Pulsegard industrial",   // 5
    "Velmora model reserved", // 6
    "Cabrix",                 // 7
    "Pulsegard lite",         // 8
    "Cabrix2",                // 9
    "Velmora model 5130",     // 10
    "Velmora model 5140",     // 11
    "Velmora model 5150",     // 12
    "Velmora model 5160",     // 13
    "Velmora model 5170",     // 14
    "Korvane model MINI",     // 15
    "Korvane",                // 16
    "Korvane model 7430",     // 17
    "I/O Controller",         // 18
    "Tessit",                 // 19
    "Cabrix4",                // 20
    "Olvido MINI",            // 21
    "Voltrane, Orsk a.s.",    // 22
    "Zonalis",                // 23
    "Velmora 5180",           // 24
    "Velmora 5190",           // 25
    "Velmora 5200",           // 26
};
const char kReserved[] = "Reserved for future devices";

// Type-code sets as bit masks (bit n: code n).
constexpr uint32_t bit(unsigned n) {
    return 1u << n;
}
constexpr uint32_t range(unsigned lo, unsigned hi) {
    return (hi >= 31 ? 0xFFFFFFFFu : (bit(hi + 1) - 1)) & ~(bit(lo) - 1);
}

constexpr uint32_t kCapBit1 = range(2, 6) | bit(8) | range(10, 17) | range(20, 26);
constexpr uint32_t kCapBit2 = bit(2) | range(13, 17) | bit(20) | range(22, 26);
constexpr uint32_t kIoTypes = bit(0) | bit(7) | bit(9) | bit(18) | bit(19); // bits 3, 4, 6
constexpr uint32_t kHasName = range(2, 4) | bit(6) | range(10, 17) | range(21, 26);

int in_set(uint32_t set, unsigned code) {
    return code < 32 && (set & bit(code)) ? 1 : 0;
}

} // namespace

extern "C" {

const char *vxudps_model_name(unsigned code) {
    code &= 0xFF;
    return code < sizeof kModels / sizeof kModels[0] ? kModels[code] : kReserved;
}

int vxudps_default_cap_bit1(unsigned code) {
    return in_set(kCapBit1, code);
}
int vxudps_default_cap_bit2(unsigned code) {
    return in_set(kCapBit2, code);
}
int vxudps_default_cap_bit3(unsigned code) {
    return in_set(kIoTypes, code);
}
int vxudps_default_cap_bit4(unsigned code) {
    return in_set(kIoTypes, code);
}
int vxudps_default_cap_bit5(unsigned) {
    return 1;
}
int vxudps_default_has_name(unsigned code) {
    return in_set(kHasName, code);
}
int vxudps_default_cap_bit6(unsigned code) {
    return in_set(kIoTypes, code);
}
int vxudps_type_has_xml_name(unsigned code) {
    return in_set(kHasName, code);
}

} // extern "C"

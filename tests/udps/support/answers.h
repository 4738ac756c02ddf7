// Answers as a device would send them, built byte by byte for the tests.
#ifndef TESTS_UDPS_ANSWERS_H
#define TESTS_UDPS_ANSWERS_H

#include "vxudps.h"

#include <array>
#include <cstdint>
#include <vector>

namespace udpstest {

struct Answer {
    std::array<uint8_t, 6> mac{{0x02, 0x00, 0x00, 0x0A, 0x0B, 0x0C}};
    std::array<uint8_t, 4> ip{{192, 168, 1, 99}};
    std::array<uint8_t, 4> mask{{255, 255, 255, 0}};
    std::array<uint8_t, 4> filter_ip{{10, 0, 0, 0}};
    std::array<uint8_t, 4> filter_mask{{255, 0, 0, 0}};
    std::array<uint8_t, 4> gateway{{192, 168, 1, 1}};
    uint8_t fw_byte = 0x15;   // minor 1, patch 5
    uint8_t type_byte = 0x1A; // type 3, major 2
    uint8_t options = 0x08;
    uint8_t echo_byte = 0x5A;
    uint16_t port = 80;
    std::array<uint8_t, 8> echo{{0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7}};
    std::vector<uint8_t> tail; // bytes after 47 (the option list)

    Answer &type(unsigned code) {
        type_byte = (uint8_t)(code << 3 | (type_byte & 7));
        return *this;
    }
    Answer &option(uint8_t t, const std::vector<uint8_t> &value) {
        tail.push_back(t);
        tail.push_back((uint8_t)value.size());
        tail.insert(tail.end(), value.begin(), value.end());
        return *this;
    }
    Answer &end() {
        tail.push_back(0xFF);
        return *this;
    }
};

extern const vxudps_tea_key_t kSearchKey;

// The answer's bytes with a check value made with key.
std::vector<uint8_t> build(const Answer &a, const vxudps_tea_key_t &key = kSearchKey);

std::vector<uint8_t> text_bytes(const char *s);

} // namespace udpstest

#endif

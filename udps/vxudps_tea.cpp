// Check value of answers and setup packets: a CBC chain of TEA over bytes 0-39.
#include "vxudps_internal.h"

#include <string.h>

namespace {

uint32_t get_be32(const uint8_t *p) {
    return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
}

void put_be32(uint8_t *p, uint32_t v) {
    p[0] = (uint8_t)(v >> 24);
    p[1] = (uint8_t)(v >> 16);
    p[2] = (uint8_t)(v >> 8);
    p[3] = (uint8_t)v;
}

} // namespace

extern "C" {

// The words the devices share with the library.
const vxudps_tea_key_t vxudps_default_search_key = {
    {0x5658A1C3u, 0x2E4D7B19u, 0xC0DE5EEDu, 0x71F3094Bu}, VXUDPS_TEA_DELTA};

void vxudps_tea_encipher(uint32_t v[2], const vxudps_tea_key_t *key) {
    uint32_t y = v[0], z = v[1], sum = 0;
    for (int i = 0; i < 32; i++) {
        sum += key->delta;
        y += ((z << 4) + key->k[0]) ^ (z + sum) ^ ((z >> 5) + key->k[1]);
        z += ((y << 4) + key->k[2]) ^ (y + sum) ^ ((y >> 5) + key->k[3]);
    }
    v[0] = y;
    v[1] = z;
}

void vxudps_check_value(const uint8_t *p, const vxudps_tea_key_t *key, uint8_t out[8]) {
    uint32_t v[2] = {0, 0};
    for (int b = 0; b < VXUDPS_CHECKED_LEN; b += 8) {
        v[0] ^= get_be32(p + b);
        v[1] ^= get_be32(p + b + 4);
        vxudps_tea_encipher(v, key);
    }
    put_be32(out, v[0]);
    put_be32(out + 4, v[1]);
}

int vxudps_check_packet(const uint8_t *p, size_t len, const vxudps_tea_key_t *key) {
    if (!p || len < VXUDPS_PACKET_LEN) return -1;
    uint8_t check[8];
    vxudps_check_value(p, key, check);
    return memcmp(check, p + VXUDPS_CHECKED_LEN, 8) == 0 ? 0 : -1;
}

} // extern "C"

// Check value: TEA against the published vector and the devices' own code.
#include "vxudps_internal.h"

#include "sim_wire.h"
#include "vxsim.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

TEST(Tea, PublishedVectorWithZeroKey) {
    vxudps_tea_key_t key = {{0, 0, 0, 0}, 0x9E3779B9u};
    uint32_t v[2] = {0, 0};
    vxudps_tea_encipher(v, &key);
    EXPECT_EQ(v[0], 0x41EA3A0Au);
    EXPECT_EQ(v[1], 0x94BAA940u);
}

TEST(Tea, DefaultSearchKeyIsTheDevicesKey) {
    EXPECT_EQ(memcmp(vxudps_default_search_key.k, vxsim::kSearchKey.k, 16), 0);
    EXPECT_EQ(vxudps_default_search_key.delta, vxsim::kDelta);
}

// The devices' side is written apart from the library: both must agree on
// the chain over bytes 0-39, for any key words and delta.
TEST(Tea, CheckValueMatchesTheDevicesSide) {
    const vxudps_tea_key_t keys[] = {
        vxudps_default_search_key,
        {{1, 2, 3, 4}, 0x9E3779B9u},
        {{0, 0, 0, 0}, 0}, // a setup key never set
        {{0xFFFFFFFFu, 0x80000000u, 0x7FFFFFFFu, 0x12345678u}, 0x9E3779B9u},
    };
    uint8_t packet[48];
    for (int i = 0; i < 48; i++) packet[i] = (uint8_t)(i * 37 + 11);
    for (const auto &k : keys) {
        vxsim::Key sk;
        memcpy(sk.k, k.k, sizeof sk.k);
        sk.delta = k.delta;
        uint8_t ours[8], theirs[8];
        vxudps_check_value(packet, &k, ours);
        vxsim::wire::check_value(packet, sk, theirs);
        EXPECT_EQ(memcmp(ours, theirs, 8), 0) << "key word 0 " << k.k[0];
    }
}

TEST(Tea, CheckPacketCoversBytes0To39Only) {
    uint8_t p[60];
    for (int i = 0; i < 60; i++) p[i] = (uint8_t)i;
    vxudps_check_value(p, &vxudps_default_search_key, p + 40);
    EXPECT_EQ(vxudps_check_packet(p, 48, &vxudps_default_search_key), 0);
    EXPECT_EQ(vxudps_check_packet(p, 47, &vxudps_default_search_key), -1);
    p[55] ^= 0xFF; // beyond the check value: not covered
    EXPECT_EQ(vxudps_check_packet(p, 60, &vxudps_default_search_key), 0);
    for (int at : {0, 17, 39, 40, 47}) {
        p[at] ^= 0x01;
        EXPECT_EQ(vxudps_check_packet(p, 48, &vxudps_default_search_key), -1) << at;
        p[at] ^= 0x01;
    }
    vxudps_tea_key_t other = vxudps_default_search_key;
    other.k[3] ^= 1;
    EXPECT_EQ(vxudps_check_packet(p, 48, &other), -1);
}

TEST(SearchRequest, FixedBytesAndPrintableMarker) {
    const uint8_t *r = vxudps_search_request;
    for (int i = 0; i < 6; i++) EXPECT_EQ(r[i], 0xFF);
    EXPECT_EQ(memcmp(r + 6, "IIIIMMMMFFFFWWWWUC12345678", 26), 0);
    for (int i = 32; i < 48; i++) EXPECT_TRUE(r[i] >= 0x20 && r[i] < 0x7F) << i;
    EXPECT_TRUE(vxsim::wire::is_search_request(r, 48));
}

} // namespace

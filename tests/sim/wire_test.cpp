// The simulator's own wire code against vectors worked out apart from it:
// the published TEA vectors, and check values computed by an independent
// implementation of the chain over bytes 0-39.
#include "sim_wire.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace vxsim {
namespace {

using Bytes = std::vector<uint8_t>;

std::string hex(const uint8_t *p, size_t n) {
    static const char d[] = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        s += d[p[i] >> 4];
        s += d[p[i] & 15];
    }
    return s;
}

TEST(Tea, PublishedVectors) {
    struct Case {
        Key key;
        uint32_t y, z, ey, ez;
    } cases[] = {
        {{{0, 0, 0, 0}, kDelta}, 0, 0, 0x41EA3A0Au, 0x94BAA940u},
        {{{0x00112233u, 0x44556677u, 0x8899AABBu, 0xCCDDEEFFu}, kDelta},
         0x01234567u,
         0x89ABCDEFu,
         0x126C6B92u,
         0xC0653A3Eu},
    };
    for (const Case &c : cases) {
        uint32_t y = c.y, z = c.z;
        wire::tea_encipher(&y, &z, c.key);
        EXPECT_EQ(y, c.ey);
        EXPECT_EQ(z, c.ez);
    }
}

Bytes counting(size_t n) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = uint8_t(i);
    return b;
}

// The answer of the Part's example device: MAC 02:00:00:0A:0B:0C at
// 192.168.1.99/24, gateway 192.168.1.1, byte 22 0x15, byte 23 0x1A (type 3,
// firmware 2.1.5), options 0x08, echo byte 0x5A, port 80, echo bytes E0..E7.
const uint8_t kExample[40] = {0x02, 0x00, 0x00, 0x0A, 0x0B, 0x0C, 192,  168,  1,    99,
                              255,  255,  255,  0,    0,    0,    0,    0,    0,    0,
                              0,    0,    0x15, 0x1A, 192,  168,  1,    1,    0x08, 0x5A,
                              0,    80,   0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7};

TEST(CheckValue, IndependentVectors) {
    struct Case {
        Bytes packet;
        Key key;
        const char *check;
    } cases[] = {
        {Bytes(40, 0), {{0, 0, 0, 0}, kDelta}, "cfa8474fd7690598"},
        {counting(40), kSearchKey, "74668dd76380be04"},
        {counting(40), kNoSetupKey, "e56cfac49533f524"},
        {Bytes(kExample, kExample + 40), kSearchKey, "467b190ab71bf752"},
    };
    for (const Case &c : cases) {
        uint8_t out[8];
        wire::check_value(c.packet.data(), c.key, out);
        EXPECT_EQ(hex(out, 8), c.check);
    }
}

Bytes signed_packet(size_t len) {
    Bytes p = counting(len);
    wire::check_value(p.data(), kSearchKey, &p[40]);
    return p;
}

TEST(CheckValue, CoversBytesZeroToThirtyNineOnly) {
    Bytes p = signed_packet(60);
    EXPECT_TRUE(wire::check_ok(p.data(), p.size(), kSearchKey));
    EXPECT_FALSE(wire::check_ok(p.data(), p.size(), kNoSetupKey));
    EXPECT_FALSE(wire::check_ok(p.data(), 47, kSearchKey));
    for (size_t i = 0; i < 48; ++i) {
        Bytes q = p;
        q[i] ^= 0x01;
        EXPECT_FALSE(wire::check_ok(q.data(), q.size(), kSearchKey)) << "byte " << i;
    }
    Bytes tail = p;
    tail[55] ^= 0xFF;
    EXPECT_TRUE(wire::check_ok(tail.data(), tail.size(), kSearchKey));
}

Bytes search_request() {
    Bytes r(6, 0xFF);
    const char *text = "IIIIMMMMFFFFWWWWUC12345678";
    r.insert(r.end(), text, text + 26);
    const char *marker = "vx-search-marker";
    r.insert(r.end(), marker, marker + 16);
    return r;
}

TEST(SearchRequest, RecognisedOnlyInItsExactForm) {
    Bytes ok = search_request();
    ASSERT_EQ(ok.size(), 48u);
    EXPECT_TRUE(wire::is_search_request(ok.data(), ok.size()));

    struct Case {
        const char *what;
        size_t at;
        uint8_t value;
    } changes[] = {
        {"MAC byte not 0xFF", 3, 0xFE},
        {"fixed text changed", 10, 'X'},
        {"marker not printable", 40, 0x07},
        {"marker with DEL", 47, 0x7F},
    };
    for (const Case &c : changes) {
        Bytes b = ok;
        b[c.at] = c.value;
        EXPECT_FALSE(wire::is_search_request(b.data(), b.size())) << c.what;
    }
    EXPECT_FALSE(wire::is_search_request(ok.data(), 47));
    Bytes longer = ok;
    longer.push_back('x');
    EXPECT_FALSE(wire::is_search_request(longer.data(), longer.size()));
}

TEST(Addresses, ParseAndFormat) {
    struct Case {
        const char *text;
        uint8_t b[4];
    } cases[] = {
        {"192.168.1.99", {192, 168, 1, 99}},  {"0.0.0.0", {0, 0, 0, 0}},
        {"10.200.1.250", {10, 200, 1, 250}},  {"1.2.3", {255, 255, 255, 255}},
        {"1.2.3.4.5", {255, 255, 255, 255}},  {"256.1.1.1", {255, 255, 255, 255}},
        {"", {255, 255, 255, 255}},           {"a.b.c.d", {255, 255, 255, 255}},
        {"1.2.3.4 ", {255, 255, 255, 255}},   {"1..2.3", {255, 255, 255, 255}},
        {"0001.2.3.4", {255, 255, 255, 255}},
    };
    for (const Case &c : cases) {
        uint8_t out[4] = {1, 1, 1, 1};
        wire::parse_address(c.text, out);
        EXPECT_EQ(0, std::memcmp(out, c.b, 4)) << '"' << c.text << '"';
    }
    const uint8_t a[4] = {192, 168, 1, 99};
    EXPECT_EQ(wire::format_address(a), "192.168.1.99");
    const uint8_t mac[6] = {0x02, 0x00, 0x00, 0x0A, 0x0B, 0x0C};
    EXPECT_EQ(wire::format_mac(mac), "02:00:00:0A:0B:0C");
}

DeviceConfig example_device() {
    DeviceConfig c;
    c.mac = {{0x02, 0x00, 0x00, 0x0A, 0x0B, 0x0C}};
    c.ip = "192.168.1.99";
    c.mask = "255.255.255.0";
    c.gateway = "192.168.1.1";
    c.http_port = 80;
    c.options = kOptDhcpSupport;
    c.type_code = 3;
    c.fw_major = 2;
    c.fw_minor = 1;
    c.fw_patch = 5;
    return c;
}

TEST(Answer, PlainDeviceIsTheFortyEightBytes) {
    Bytes a = wire::build_answer(example_device());
    ASSERT_EQ(a.size(), 48u);
    EXPECT_EQ(hex(a.data(), 40), hex(kExample, 40));
    EXPECT_EQ(hex(a.data() + 40, 8), "467b190ab71bf752");
}

TEST(Answer, PortIsBigEndian) {
    DeviceConfig c = example_device();
    c.http_port = 0x1F90; // 8080
    Bytes a = wire::build_answer(c);
    EXPECT_EQ(a[30], 0x1F);
    EXPECT_EQ(a[31], 0x90);
    EXPECT_TRUE(wire::check_ok(a.data(), a.size(), kSearchKey));
}

TEST(Answer, ExtendedDeviceListsItsOptionsInOrder) {
    DeviceConfig c = example_device();
    c.type_code = 31;
    c.ext_flags = 0x41;
    c.name = "Hall";
    c.model = "M7";
    c.type_number = 0x0102;
    c.cap_word5 = 5;
    c.cap_word6 = 0x0600;
    c.cap_word7 = 7;
    Bytes a = wire::build_answer(c);
    EXPECT_EQ(a[23], (31 << 3) | 2);
    Bytes list(a.begin() + 48, a.end());
    Bytes expect = {1,    1,    0x41, 2, 4, 'H', 'a', 'l', 'l', 3, 2, 'M', '7', 4, 2,
                    0x01, 0x02, 5,    2, 0, 5,   6,   2,   6,   0, 7, 2,   0,   7, 0xFF};
    EXPECT_EQ(list, expect);
    EXPECT_TRUE(wire::check_ok(a.data(), a.size(), kSearchKey));
}

TEST(Answer, ExtendedDeviceOptionsLeftOutOrRaw) {
    DeviceConfig c = example_device();
    c.type_code = 31;
    c.name_option = false;
    Bytes a = wire::build_answer(c);
    EXPECT_EQ(Bytes(a.begin() + 48, a.end()), Bytes{0xFF});

    c.name_option = true;
    c.name = std::string(300, 'n'); // one length byte: at most 255 characters
    a = wire::build_answer(c);
    ASSERT_EQ(a.size(), 48u + 2 + 255 + 1);
    EXPECT_EQ(a[49], 255);

    c.raw_options = {2, 200, 'x'}; // runs past the datagram, as given
    a = wire::build_answer(c);
    EXPECT_EQ(Bytes(a.begin() + 48, a.end()), c.raw_options);
}

Bytes setup_packet(const DeviceConfig &device, uint8_t options, const Key &key) {
    Bytes p(48, 0);
    std::memcpy(p.data(), device.mac.data(), 6);
    const uint8_t ip[4] = {10, 200, 1, 77}, mask[4] = {255, 255, 255, 0}, fip[4] = {10, 0, 0, 0},
                  fmask[4] = {255, 0, 0, 0}, gw[4] = {10, 200, 0, 254};
    std::memcpy(&p[6], ip, 4);
    std::memcpy(&p[10], mask, 4);
    std::memcpy(&p[14], fip, 4);
    std::memcpy(&p[18], fmask, 4);
    std::memcpy(&p[24], gw, 4);
    p[28] = options;
    p[30] = 0x1F;
    p[31] = 0x90;
    wire::check_value(p.data(), key, &p[40]);
    return p;
}

TEST(Setup, AppliesAddressesPortAndSettableBits) {
    DeviceConfig c = example_device();
    c.options = kOptDhcpSupport | 0xC0; // bits 3, 6, 7 are the device's own
    Bytes p = setup_packet(c, kOptTea | kOptDhcp, kSearchKey);
    wire::apply_setup(p.data(), p.size(), &c);
    EXPECT_EQ(c.ip, "10.200.1.77");
    EXPECT_EQ(c.mask, "255.255.255.0");
    EXPECT_EQ(c.filter_ip, "10.0.0.0");
    EXPECT_EQ(c.filter_mask, "255.0.0.0");
    EXPECT_EQ(c.gateway, "10.200.0.254");
    EXPECT_EQ(c.http_port, 8080);
    EXPECT_EQ(c.options, kOptTea | kOptDhcp | kOptDhcpSupport | 0xC0);

    // The packet cannot take away what only the device decides.
    c.options = 0;
    p = setup_packet(c, 0xFF, kSearchKey);
    wire::apply_setup(p.data(), p.size(), &c);
    EXPECT_EQ(c.options, kOptTea | kOptNvt | kOptTcpSetup | kOptDhcp | kOptDefaults);
}

TEST(Setup, NameOptionOnlyForExtendedDevices) {
    struct Case {
        uint8_t type;
        Bytes tail;
        const char *name;
    } cases[] = {
        {31, {2, 3, 'N', 'e', 'w', 0xFF}, "New"},
        {31, {2, 0, 0xFF}, ""},
        {31, {9, 1, 'z', 2, 2, 'O', 'k', 0xFF}, "Ok"},
        {31, {2, 9, 'N', 'o'}, "Old"}, // runs past the datagram: not used
        {31, {0xFF, 2, 2, 'N', 'o'}, "Old"},
        {3, {2, 3, 'N', 'e', 'w', 0xFF}, "Old"},
    };
    for (const Case &k : cases) {
        DeviceConfig c = example_device();
        c.type_code = k.type;
        c.name = "Old";
        Bytes p = setup_packet(c, 0, kSearchKey);
        p.insert(p.end(), k.tail.begin(), k.tail.end());
        wire::apply_setup(p.data(), p.size(), &c);
        EXPECT_EQ(c.name, k.name) << "type " << int(k.type) << ", tail of " << k.tail.size();
    }
}

TEST(Setup, KeyFollowsTheDevicesSetupFlag) {
    DeviceConfig c = example_device();
    c.setup_key = {{1, 2, 3, 4}, kDelta};
    EXPECT_EQ(&wire::setup_key_of(c), &c.search_key);
    c.ext_flags = 1; // not extended: the flag means nothing
    EXPECT_EQ(&wire::setup_key_of(c), &c.search_key);
    c.type_code = 31;
    EXPECT_EQ(&wire::setup_key_of(c), &c.setup_key);
    c.ext_flags = 0x7E;
    EXPECT_EQ(&wire::setup_key_of(c), &c.search_key);
}

} // namespace
} // namespace vxsim

#include "sim_wire.h"

#include <cstdio>
#include <cstring>

namespace vxsim {
namespace wire {

const char kSearchText[27] = "IIIIMMMMFFFFWWWWUC12345678";

namespace {

uint32_t get32(const uint8_t *p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

void put32(uint8_t *p, uint32_t v) {
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

void put_option(std::vector<uint8_t> *out, uint8_t type, const uint8_t *value, size_t len) {
    if (len > 255) len = 255; /* one length byte */
    out->push_back(type);
    out->push_back(uint8_t(len));
    out->insert(out->end(), value, value + len);
}

void put_word_option(std::vector<uint8_t> *out, uint8_t type, int v) {
    if (v < 0) return;
    uint8_t b[2] = {uint8_t((v >> 8) & 0xFF), uint8_t(v & 0xFF)};
    put_option(out, type, b, 2);
}

} // namespace

void tea_encipher(uint32_t *y, uint32_t *z, const Key &key) {
    uint32_t a = *y, b = *z, sum = 0;
    for (int i = 0; i < 32; ++i) {
        sum += key.delta;
        a += ((b << 4) + key.k[0]) ^ (b + sum) ^ ((b >> 5) + key.k[1]);
        b += ((a << 4) + key.k[2]) ^ (a + sum) ^ ((a >> 5) + key.k[3]);
    }
    *y = a;
    *z = b;
}

void check_value(const uint8_t *packet, const Key &key, uint8_t out[8]) {
    uint32_t y = 0, z = 0;
    for (size_t off = 0; off < kCheckedLen; off += 8) {
        y ^= get32(packet + off);
        z ^= get32(packet + off + 4);
        tea_encipher(&y, &z, key);
    }
    put32(out, y);
    put32(out + 4, z);
}

bool check_ok(const uint8_t *packet, size_t len, const Key &key) {
    if (len < kPacketLen) return false;
    uint8_t c[8];
    check_value(packet, key, c);
    return std::memcmp(c, packet + kCheckOffset, 8) == 0;
}

bool is_search_request(const uint8_t *p, size_t len) {
    if (len != kPacketLen) return false;
    for (int i = 0; i < 6; ++i)
        if (p[i] != 0xFF) return false;
    if (std::memcmp(p + 6, kSearchText, 26) != 0) return false;
    for (size_t i = 32; i < kPacketLen; ++i)
        if (p[i] < 0x20 || p[i] > 0x7E) return false;
    return true;
}

namespace {

bool parse_dotted(const std::string &text, uint8_t b[4]) {
    size_t pos = 0;
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (pos >= text.size() || text[pos] != '.') return false;
            ++pos;
        }
        size_t start = pos;
        unsigned v = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && pos - start < 3)
            v = v * 10 + unsigned(text[pos++] - '0');
        if (pos == start || v > 255) return false;
        b[part] = uint8_t(v);
    }
    return pos == text.size();
}

} // namespace

void parse_address(const std::string &text, uint8_t out[4]) {
    uint8_t b[4];
    if (parse_dotted(text, b))
        std::memcpy(out, b, 4);
    else
        std::memset(out, 0xFF, 4);
}

std::string format_address(const uint8_t *b) {
    char t[16];
    std::snprintf(t, sizeof t, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
    return t;
}

std::string format_mac(const uint8_t *b) {
    char t[18];
    std::snprintf(t, sizeof t, "%02X:%02X:%02X:%02X:%02X:%02X", b[0], b[1], b[2], b[3], b[4], b[5]);
    return t;
}

const Key &setup_key_of(const DeviceConfig &c) {
    bool own = c.type_code == 31 && c.ext_flags >= 0 && (c.ext_flags & 1);
    return own ? c.setup_key : c.search_key;
}

std::vector<uint8_t> build_answer(const DeviceConfig &c) {
    std::vector<uint8_t> a;
    a.reserve(kPacketLen + 520 + c.raw_options.size()); /* room for every option */
    a.resize(kPacketLen, 0);
    std::memcpy(a.data(), c.mac.data(), 6);
    parse_address(c.ip, &a[6]);
    parse_address(c.mask, &a[10]);
    parse_address(c.filter_ip, &a[14]);
    parse_address(c.filter_mask, &a[18]);
    a[22] = uint8_t(((c.fw_minor & 15) << 4) | (c.fw_patch & 15));
    a[23] = uint8_t(((c.type_code & 31) << 3) | (c.fw_major & 7));
    parse_address(c.gateway, &a[24]);
    a[28] = c.options;
    a[29] = c.echo_byte;
    a[30] = uint8_t((c.http_port >> 8) & 0xFF);
    a[31] = uint8_t(c.http_port & 0xFF);
    std::memcpy(&a[32], c.echo_bytes.data(), 8);
    check_value(a.data(), c.search_key, &a[kCheckOffset]);
    if ((c.type_code & 31) != 31) return a;
    if (!c.raw_options.empty()) {
        for (uint8_t b : c.raw_options) a.push_back(b);
        return a;
    }
    if (c.ext_flags >= 0) {
        uint8_t f = uint8_t(c.ext_flags & 0xFF);
        put_option(&a, 1, &f, 1);
    }
    if (c.name_option)
        put_option(&a, 2, reinterpret_cast<const uint8_t *>(c.name.data()), c.name.size());
    if (!c.model.empty())
        put_option(&a, 3, reinterpret_cast<const uint8_t *>(c.model.data()), c.model.size());
    put_word_option(&a, 4, c.type_number);
    put_word_option(&a, 5, c.cap_word5);
    put_word_option(&a, 6, c.cap_word6);
    put_word_option(&a, 7, c.cap_word7);
    a.push_back(0xFF);
    return a;
}

void apply_setup(const uint8_t *p, size_t len, DeviceConfig *c) {
    if (len < kPacketLen) return;
    c->ip = format_address(p + 6);
    c->mask = format_address(p + 10);
    c->filter_ip = format_address(p + 14);
    c->filter_mask = format_address(p + 18);
    c->gateway = format_address(p + 24);
    const uint8_t settable = kOptTea | kOptNvt | kOptTcpSetup | kOptDhcp | kOptDefaults;
    c->options = uint8_t((p[28] & settable) | (c->options & ~settable));
    c->http_port = (p[30] << 8) | p[31];
    if ((c->type_code & 31) != 31) return;
    /* The name option of an extended device: type, length, value; a list
       that runs past the datagram ends there. */
    size_t off = kPacketLen;
    while (off + 2 <= len && p[off] != 0xFF) {
        size_t l = p[off + 1];
        if (off + 2 + l > len) break;
        if (p[off] == 2) c->name.assign(reinterpret_cast<const char *>(p + off + 2), l);
        off += 2 + l;
    }
}

} // namespace wire
} // namespace vxsim

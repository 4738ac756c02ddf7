// Search answers as any sender on the network may shape them. Each input is
// decoded twice: as it came (only a correct check value may pass) and with
// its check value made right, as a device holding the key would send it.
// A decoded record must match the answer's bytes field by field, its option
// list as the protocol defines it, and a setup packet built from the
// unchanged record must give the answer's own bytes 0-47 back.
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "fuzz_check.h"
#include "vxudps_internal.h"

namespace {

const size_t kPacket = 48;
const size_t kRecv = 512; // the receive buffer: options past it are never read

std::string mac_text(const uint8_t *p) {
    char t[32];
    snprintf(t, sizeof t, "%02X:%02X:%02X:%02X:%02X:%02X", p[0], p[1], p[2], p[3], p[4], p[5]);
    return t;
}

std::string address(const uint8_t *p) {
    char t[32];
    snprintf(t, sizeof t, "%u.%u.%u.%u", p[0], p[1], p[2], p[3]);
    return t;
}

bool terminated(const char *field, size_t size) {
    return memchr(field, 0, size) != nullptr;
}

// What the option list of an extended answer must leave in a record.
struct Options {
    std::string name, model = "Reserved for future devices";
    int has_name = 0;
    unsigned type = 31, word5 = 0, word6 = 0, word7 = 0;
    int flags = 0; // option 1's flag byte, bits 0-6
};

// Texts are copied with any zero byte in them; the field ends at the first.
std::string text_of(const uint8_t *v, size_t n, size_t max) {
    std::string s((const char *)v, n < max ? n : max);
    return s.substr(0, strnlen(s.c_str(), s.size()));
}

Options walk(const uint8_t *p, size_t len) {
    Options o;
    size_t end = len < kRecv ? len : kRecv;
    for (size_t at = kPacket; at + 2 <= end && at < kRecv - 1;) {
        unsigned type = p[at], n = p[at + 1];
        if (type == 0xFF || at + 2 + n > end) break;
        const uint8_t *v = p + at + 2;
        unsigned word = n >= 2 ? (unsigned)(v[0] << 8 | v[1]) : 0;
        if (type == 1 && n >= 1) o.flags = v[0] & 0x7F;
        if (type == 2) {
            o.name = text_of(v, n, 99);
            o.has_name = 1;
        }
        if (type == 3) o.model = text_of(v, n, 100);
        if (type == 4 && n >= 2) o.type = word;
        if (type == 5 && n >= 2) o.word5 = word;
        if (type == 6 && n >= 2) o.word6 = word;
        if (type == 7 && n >= 2) o.word7 = word;
        at += 2 + n;
    }
    return o;
}

void check_record(const vxudps_record_t &r, const uint8_t *p, size_t len, const uint8_t mac[6]) {
    FUZZ_CHECK(
        terminated(r.name, sizeof r.name) && terminated(r.ip, sizeof r.ip) &&
            terminated(r.mask, sizeof r.mask) && terminated(r.filter_ip, sizeof r.filter_ip) &&
            terminated(r.filter_mask, sizeof r.filter_mask) &&
            terminated(r.gateway, sizeof r.gateway) && terminated(r.firmware, sizeof r.firmware) &&
            terminated(r.model, sizeof r.model) && terminated(r.mac, sizeof r.mac),
        "unterminated text field");
    FUZZ_CHECK(memcmp(mac, p, 6) == 0, "MAC bytes beside the record");
    FUZZ_CHECK(r.mac == mac_text(p), "MAC text");
    FUZZ_CHECK(r.ip == address(p + 6) && r.mask == address(p + 10) &&
                   r.filter_ip == address(p + 14) && r.filter_mask == address(p + 18) &&
                   r.gateway == address(p + 24),
               "address texts");
    FUZZ_CHECK(r.fw_byte == p[22] && r.type_byte == p[23] && r.options == p[28] &&
                   r.echo_byte == p[29] && r.port == (p[30] << 8 | p[31]),
               "raw bytes");
    FUZZ_CHECK(memcmp(r.echo_bytes, p + 32, 8) == 0 && memcmp(r.check, p + 40, 8) == 0,
               "echo bytes and check value");
    FUZZ_CHECK(r.fw_major == (p[23] & 7) && r.fw_minor == (p[22] >> 4) &&
                   r.fw_patch == (p[22] & 15),
               "firmware numbers");
    char fw[32];
    snprintf(fw, sizeof fw, "%u.%u.%u", p[23] & 7u, p[22] >> 4u, p[22] & 15u);
    FUZZ_CHECK(strcmp(r.firmware, fw) == 0, "firmware text");
    const uint8_t flag[] = {r.tea_enable,   r.nvt_enable,  r.tcp_setup_enable,
                            r.dhcp_support, r.dhcp_enable, r.set_defaults};
    for (int bit = 0; bit < 6; bit++) FUZZ_CHECK(flag[bit] == (p[28] >> bit & 1), "option bits");

    const uint8_t caps[] = {r.cap_bit1, r.cap_bit2, r.cap_bit3, r.cap_bit4, r.cap_bit5, r.cap_bit6};
    for (uint8_t c : caps) FUZZ_CHECK(c <= 1, "capability bit not 0 or 1");

    if (p[23] >> 3 != 31) {
        FUZZ_CHECK(r.dev_type_num == p[23] >> 3, "type number");
        FUZZ_CHECK(r.name[0] == 0 && r.setup_tea == 0 && r.model[0] != 0, "plain device");
        FUZZ_CHECK(r.cap_word5 == (r.cap_bit1 ? r.port : 0), "capability word 5");
        FUZZ_CHECK(r.cap_word6 == (r.cap_bit5 ? 99 : 0) && r.cap_word7 == 0, "capability words");
        return;
    }
    Options o = walk(p, len);
    FUZZ_CHECK(r.name == o.name && r.has_name == o.has_name, "name option");
    FUZZ_CHECK(r.model == o.model, "model option");
    FUZZ_CHECK(r.dev_type_num == o.type, "type number option");
    FUZZ_CHECK(r.cap_word5 == o.word5 && r.cap_word6 == o.word6 && r.cap_word7 == o.word7,
               "word options");
    const uint8_t bits[] = {r.setup_tea, r.cap_bit1, r.cap_bit2, r.cap_bit3,
                            r.cap_bit4,  r.cap_bit5, r.cap_bit6};
    for (int bit = 0; bit < 7; bit++) FUZZ_CHECK(bits[bit] == (o.flags >> bit & 1), "flag option");
}

// A setup of the unchanged record is the answer itself: same bytes 0-39,
// and the same check value as long as the setup key is the search key.
void check_setup(vxudps_record_t found, const uint8_t mac[6], const uint8_t *p,
                 const vxudps_tea_key_t *key) {
    const vxudps_record_t input = found;
    uint8_t out[VXUDPS_SETUP_MAX];
    size_t n = vxudps_build_setup(&found, mac, &input, key, key, out);
    size_t want = kPacket;
    if (p[23] >> 3 == 31) want += 3 + strnlen(input.name, 99);
    FUZZ_CHECK(n == want && n <= VXUDPS_SETUP_MAX, "setup packet length");
    FUZZ_CHECK(memcmp(out, p, kPacket) == 0, "setup of an unchanged record differs");
    FUZZ_CHECK(found.options == p[28], "option byte written back");
}

// A caller's record with unterminated texts still gives a bounded packet.
void check_junk_setup(vxudps_record_t found, const uint8_t mac[6], const uint8_t *data, size_t size,
                      const vxudps_tea_key_t *key) {
    vxudps_record_t junk;
    uint8_t *raw = reinterpret_cast<uint8_t *>(&junk);
    for (size_t i = 0; i < sizeof junk; i++) raw[i] = data[i % size];
    uint8_t out[VXUDPS_SETUP_MAX];
    size_t n = vxudps_build_setup(&found, mac, &junk, key, key, out);
    FUZZ_CHECK(n >= kPacket && n <= VXUDPS_SETUP_MAX, "setup packet of a junk record");
    FUZZ_CHECK(vxudps_check_packet(out, n, key) == 0, "setup packet does not verify");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const vxudps_tea_key_t *key = &vxudps_default_search_key;
    vxudps_record_t rec;
    uint8_t mac[6];
    int raw = vxudps_decode_answer(data, size, key, &rec, mac);
    if (size < kPacket) {
        FUZZ_CHECK(raw == -1, "short answer accepted");
        return 0;
    }
    uint8_t check[8];
    vxudps_check_value(data, key, check);
    FUZZ_CHECK((raw == 0) == (memcmp(check, data + 40, 8) == 0), "check value decision");

    std::vector<uint8_t> p(data, data + size);
    memcpy(p.data() + 40, check, 8);
    memset(&rec, 0xA5, sizeof rec);
    FUZZ_CHECK(vxudps_decode_answer(p.data(), size, key, &rec, mac) == 0, "valid answer dropped");
    check_record(rec, p.data(), size, mac);
    check_setup(rec, mac, p.data(), key);
    check_junk_setup(rec, mac, data, size, key);
    return 0;
}

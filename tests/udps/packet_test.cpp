// Decoding answers into records, the option list, address texts, setup packets.
#include "vxudps_internal.h"

#include "support/answers.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using udpstest::Answer;
using udpstest::build;
using udpstest::text_bytes;

// Checks the packet code without any network: answers are built in memory, decoded into records,
// and setup packets are built from records and compared byte by byte. An answer has a fixed part
// of 48 bytes, ending in an 8-byte check value; extended devices (type code 31) may add a list of
// options, each made of type, length and value. The helper decode() carries most decoding tests,
// and the SetupPacket fixture uses it to obtain the record it starts from.
struct Decoded {
    int rc;
    vxudps_record_t rec;
    uint8_t mac[6];
};

// Decodes with the standard search key, so an answer built with another key comes back with rc -1.
// The 0x77 filling makes a field that the decoder forgot show up as a wrong value and not as a
// lucky zero.
Decoded decode(const std::vector<uint8_t> &bytes) {
    Decoded d;
    memset(&d.rec, 0x77, sizeof d.rec); // the decoder must clear the record
    d.rc = vxudps_decode_answer(bytes.data(), bytes.size(), &udpstest::kSearchKey, &d.rec, d.mac);
    return d;
}

TEST(AddressText, MacAndDottedFormsAppend) {
    const uint8_t mac[6] = {0x02, 0x00, 0x00, 0x0A, 0x0B, 0x0C};
    const uint8_t ip[4] = {192, 168, 1, 99};
    // Has to start as a terminated string, because the function appends to what is already there.
    char text[40] = "";
    vxudps_format_address(mac, text, sizeof text, 6);
    EXPECT_STREQ(text, "02:00:00:0A:0B:0C");
    text[0] = '\0';
    vxudps_format_address(ip, text, sizeof text, 4);
    EXPECT_STREQ(text, "192.168.1.99");
    vxudps_format_address(ip, text, sizeof text, 4); // appended, no separator
    EXPECT_STREQ(text, "192.168.1.99192.168.1.99");
    char small[8] = "";
    vxudps_format_address(ip, small, sizeof small, 4); // cut, still terminated
    EXPECT_STREQ(small, "192.168");
}

// Only the bytes the count names are read (ASan watches the exact copies).
TEST(AddressText, CountNamesTheBytes) {
    // The count also selects the form: six bytes give hexadecimal pairs with colons, the other
    // counts here give decimal numbers with dots.
    const struct {
        std::vector<uint8_t> bytes;
        const char *text;
    } cases[] = {
        {{}, ""},
        {{7}, "7"},
        {{10, 200}, "10.200"},
        {{1, 2, 3, 4, 5}, "1.2.3.4.5"},
        {{0xAB, 0, 1, 2, 3, 0xFF}, "AB:00:01:02:03:FF"},
    };
    for (const auto &c : cases) {
        // The copy's storage ends with its last byte, so reading even one byte more is reported.
        // With no bytes at all the text must stay empty.
        std::vector<uint8_t> exact(c.bytes);
        char text[40] = "";
        vxudps_format_address(exact.data(), text, sizeof text, (int)exact.size());
        EXPECT_STREQ(text, c.text) << c.bytes.size();
    }
}

TEST(Decode, PlainDeviceFillsEveryField) {
    Answer a;
    // Sets bits 0 to 5, the six bits that have a flag field of their own.
    a.options = 0x3F;
    a.port = 0x1F90; // 8080
    Decoded d = decode(build(a));
    ASSERT_EQ(d.rc, 0);
    const vxudps_record_t &r = d.rec;
    EXPECT_STREQ(r.mac, "02:00:00:0A:0B:0C");
    EXPECT_EQ(memcmp(d.mac, a.mac.data(), 6), 0);
    EXPECT_STREQ(r.ip, "192.168.1.99");
    EXPECT_STREQ(r.mask, "255.255.255.0");
    EXPECT_STREQ(r.filter_ip, "10.0.0.0");
    EXPECT_STREQ(r.filter_mask, "255.0.0.0");
    EXPECT_STREQ(r.gateway, "192.168.1.1");
    EXPECT_EQ(r.port, 8080);
    // The type byte 0x1A holds the type code in its upper five bits (0x1A >> 3 is 3) and the major
    // version 2 in the lower three. Minor 1 and patch 5 come from 0x15, which gives "2.1.5".
    EXPECT_EQ(r.fw_byte, 0x15);
    EXPECT_EQ(r.type_byte, 0x1A);
    EXPECT_EQ(r.dev_type_num, 3);
    EXPECT_EQ(r.fw_major, 2);
    EXPECT_EQ(r.fw_minor, 1);
    EXPECT_EQ(r.fw_patch, 5);
    EXPECT_STREQ(r.firmware, "2.1.5");
    EXPECT_STREQ(r.model, "Velmora");
    EXPECT_EQ(r.options, 0x3Fu);
    EXPECT_EQ(r.echo_byte, 0x5Au);
    EXPECT_EQ(memcmp(r.echo_bytes, a.echo.data(), 8), 0);
    std::vector<uint8_t> bytes = build(a);
    // The check value is the last eight bytes of the fixed part, offsets 40 to 47.
    EXPECT_EQ(memcmp(r.check, &bytes[40], 8), 0);
    EXPECT_EQ(r.tea_enable + r.nvt_enable + r.tcp_setup_enable + r.dhcp_support + r.dhcp_enable +
                  r.set_defaults,
              6);
    EXPECT_STREQ(r.name, "");
    // Type 3 defaults: bit 1 (word 5 = port), bit 5 (word 6 = 99), a name.
    EXPECT_EQ(r.cap_bit1, 1);
    EXPECT_EQ(r.cap_word5, 8080);
    EXPECT_EQ(r.cap_bit2, 0);
    EXPECT_EQ(r.cap_bit3, 0);
    EXPECT_EQ(r.cap_bit4, 0);
    EXPECT_EQ(r.cap_bit5, 1);
    // The last number of the device's address 192.168.1.99.
    EXPECT_EQ(r.cap_word6, 99);
    EXPECT_EQ(r.has_name, 1);
    EXPECT_EQ(r.cap_bit6, 0);
    EXPECT_EQ(r.cap_word7, 0);
    EXPECT_EQ(r.setup_tea, 0);
}

TEST(Decode, OptionBitsOneByOne) {
    for (int bit = 0; bit < 8; bit++) {
        Answer a;
        a.options = (uint8_t)(1 << bit);
        Decoded d = decode(build(a));
        ASSERT_EQ(d.rc, 0);
        // Ordered by bit number, so flags[f] belongs to bit f. Bits 6 and 7 have no flag: for them
        // all six must be 0, while the option byte still keeps the bit.
        const uint8_t flags[6] = {d.rec.tea_enable,   d.rec.nvt_enable,  d.rec.tcp_setup_enable,
                                  d.rec.dhcp_support, d.rec.dhcp_enable, d.rec.set_defaults};
        for (int f = 0; f < 6; f++) EXPECT_EQ(flags[f], f == bit ? 1 : 0) << bit << "/" << f;
        EXPECT_EQ(d.rec.options, (uint32_t)(1 << bit));
    }
}

TEST(Decode, DroppedAnswers) {
    std::vector<uint8_t> good = build(Answer());
    // One byte short of the fixed part, so it is refused whatever it contains.
    EXPECT_EQ(decode(std::vector<uint8_t>(good.begin(), good.begin() + 47)).rc, -1);
    EXPECT_EQ(decode(std::vector<uint8_t>(good.begin(), good.begin() + 48)).rc, 0);
    std::vector<uint8_t> changed = good;
    changed[9] ^= 1; // the address changed after the check value was made
    EXPECT_EQ(decode(changed).rc, -1);
    vxudps_tea_key_t other = udpstest::kSearchKey;
    // A single key word that is off by one is enough for the answer to be dropped.
    other.k[0]++;
    EXPECT_EQ(decode(build(Answer(), other)).rc, -1);
}

// Defaults of the non-extended types, one row per type code.
TEST(Decode, DefaultTableForEveryPlainType) {
    const std::vector<int> bit1 = {2,  3,  4,  5,  6,  8,  10, 11, 12, 13, 14,
                                   15, 16, 17, 20, 21, 22, 23, 24, 25, 26};
    const std::vector<int> bit2 = {2, 13, 14, 15, 16, 17, 20, 22, 23, 24, 25, 26};
    const std::vector<int> io = {0, 7, 9, 18, 19};
    const std::vector<int> named = {2,  3,  4,  6,  10, 11, 12, 13, 14,
                                    15, 16, 17, 21, 22, 23, 24, 25, 26};
    auto in = [](const std::vector<int> &s, int c) {
        return std::find(s.begin(), s.end(), c) != s.end() ? 1 : 0;
    };
    // Code 31 is left out because it marks an extended device, which gets none of these defaults.
    for (int code = 0; code <= 30; code++) {
        Answer a;
        a.type((unsigned)code);
        a.port = 81;
        Decoded d = decode(build(a));
        ASSERT_EQ(d.rc, 0);
        const vxudps_record_t &r = d.rec;
        EXPECT_EQ(r.dev_type_num, code);
        EXPECT_EQ(r.cap_bit1, in(bit1, code)) << code;
        // Word 5 is the port only where bit 1 is set; otherwise it stays 0 although the answer
        // carries port 81.
        EXPECT_EQ(r.cap_word5, in(bit1, code) ? 81 : 0) << code;
        EXPECT_EQ(r.cap_bit2, in(bit2, code)) << code;
        EXPECT_EQ(r.cap_bit3, in(io, code)) << code;
        EXPECT_EQ(r.cap_bit4, in(io, code)) << code;
        EXPECT_EQ(r.cap_bit6, in(io, code)) << code;
        EXPECT_EQ(r.cap_bit5, 1) << code;
        EXPECT_EQ(r.cap_word6, 99) << code;
        EXPECT_EQ(r.has_name, in(named, code)) << code;
        // The type test used apart from decoding has to agree with has_name in the record.
        EXPECT_EQ(vxudps_type_has_xml_name((unsigned)code), in(named, code)) << code;
        EXPECT_STREQ(r.model, vxudps_model_name((unsigned)code));
    }
    EXPECT_EQ(vxudps_type_has_xml_name(20), 0);
    // An extended device sends its name in the answer itself, so it does not count as a type with
    // an XML name.
    EXPECT_EQ(vxudps_type_has_xml_name(31), 0);
}

TEST(Decode, ExtendedWithoutOptions) {
    Answer a;
    a.type(31);
    // Sent as usual, yet cap_word5 must stay 0: the default that copies the port applies to plain
    // types only.
    a.port = 80;
    Decoded d = decode(build(a));
    ASSERT_EQ(d.rc, 0);
    const vxudps_record_t &r = d.rec;
    EXPECT_EQ(r.dev_type_num, 31);
    EXPECT_STREQ(r.model, "Reserved for future devices");
    // The values are joined with OR, so the result is 0 only if each one of them is 0.
    EXPECT_EQ(r.cap_bit1 | r.cap_bit2 | r.cap_bit3 | r.cap_bit4 | r.cap_bit5 | r.cap_bit6, 0);
    EXPECT_EQ(r.cap_word5 | r.cap_word6 | r.cap_word7, 0);
    EXPECT_EQ(r.has_name, 0);
    EXPECT_EQ(r.setup_tea, 0);
}

TEST(Decode, ExtendedWithEveryOption) {
    Answer a;
    a.type(31);
    // The flag byte is 0xFF: bit 0 becomes setup_tea, bits 1 to 6 become cap_bit1 to cap_bit6, and
    // bit 7 must do no harm.
    a.option(1, {0x7F | 0x80})
        .option(2, text_bytes("Hall"))
        .option(3, text_bytes("Tessit X"))
        .option(4, {0x01, 0x05})
        .option(5, {0x12, 0x34})
        .option(6, {0x00, 0x63})
        .option(7, {0xFF, 0xFE})
        .option(9, {1, 2, 3}) // unknown: skipped
        .end();
    Decoded d = decode(build(a));
    ASSERT_EQ(d.rc, 0);
    const vxudps_record_t &r = d.rec;
    EXPECT_EQ(r.setup_tea, 1);
    EXPECT_EQ(r.cap_bit1 + r.cap_bit2 + r.cap_bit3 + r.cap_bit4 + r.cap_bit5 + r.cap_bit6, 6);
    EXPECT_STREQ(r.name, "Hall");
    EXPECT_EQ(r.has_name, 1);
    EXPECT_STREQ(r.model, "Tessit X");
    // Two-byte values are sent high byte first: 0x01, 0x05 gives 0x0105.
    EXPECT_EQ(r.dev_type_num, 0x0105);
    EXPECT_EQ(r.cap_word5, 0x1234);
    EXPECT_EQ(r.cap_word6, 0x0063);
    EXPECT_EQ(r.cap_word7, 0xFFFE);
}

TEST(Decode, ExtendedTypeNumberKeepsTheDefaultModel) {
    Answer a;
    a.type(31).option(4, {0x00, 0x05}).end();
    Decoded d = decode(build(a));
    ASSERT_EQ(d.rc, 0);
    // Plain type 5 has a model text of its own, but a type number from the option list does not
    // select it; the text still follows type code 31.
    EXPECT_EQ(d.rec.dev_type_num, 5);
    EXPECT_STREQ(d.rec.model, "Reserved for future devices");
}

// One option list and the fields expected from it. A null name stands for the long name cut to 99
// characters, which is compared separately.
struct OptionCase {
    const char *what;
    std::vector<uint8_t> tail;
    const char *name;   // expected name
    uint16_t type_num;  // expected dev_type_num
    uint8_t cap_bit1;   // expected
    uint16_t cap_word5; // expected
};

// Bounds of the list: what is used and what is not.
TEST(Decode, OptionListBounds) {
    const std::string long_name(120, 'n');
    // Type 2, length 120, then 120 letters: the length is honest, only the record's name field is
    // too small.
    std::vector<uint8_t> long_opt(2 + long_name.size(), 'n');
    long_opt[0] = 2;
    long_opt[1] = 120;
    // An option that cannot be used is skipped by its length and the list goes on. In {5, 1, 0x12,
    // 1, 1, 0x02, 0xFF} option 5 has one byte where two are needed, so word 5 stays 0; option 1
    // follows and its 0x02 sets cap_bit1. A value that runs past the datagram is not used at all,
    // not even in part.
    const OptionCase cases[] = {
        {"name cut to 99", long_opt, nullptr, 31, 0, 0},
        {"value runs past the datagram", {2, 10, 'a', 'b', 'c'}, "", 31, 0, 0},
        {"header cut after the type", {4}, "", 31, 0, 0},
        {"list ends at 0xFF", {0xFF, 4, 2, 0, 7}, "", 31, 0, 0},
        {"later option overwrites", {4, 2, 0, 6, 4, 2, 0, 7, 0xFF}, "", 7, 0, 0},
        {"type number too short", {4, 1, 0x09, 0xFF}, "", 31, 0, 0},
        {"type number longer: first two bytes", {4, 3, 0x00, 0x08, 0x77, 0xFF}, "", 8, 0, 0},
        {"flag option empty", {1, 0, 5, 2, 0x12, 0x34, 0xFF}, "", 31, 0, 0x1234},
        {"flag option of two bytes: the first", {1, 2, 0x02, 0xFF, 0xFF}, "", 31, 1, 0},
        {"word option too short, next used", {5, 1, 0x12, 1, 1, 0x02, 0xFF}, "", 31, 1, 0},
        {"no end marker", {2, 3, 'a', 'b', 'c'}, "abc", 31, 0, 0},
    };
    for (const OptionCase &c : cases) {
        Answer a;
        a.type(31);
        // Set directly as raw bytes, so that wrong lengths and missing end markers reach the
        // decoder as written.
        a.tail = c.tail;
        Decoded d = decode(build(a));
        // A damaged option list does not cost the record: the fixed part was valid, so the answer
        // is accepted.
        ASSERT_EQ(d.rc, 0) << c.what;
        if (c.name)
            EXPECT_STREQ(d.rec.name, c.name) << c.what;
        else
            EXPECT_EQ(std::string(d.rec.name), long_name.substr(0, 99)) << c.what;
        EXPECT_EQ(d.rec.dev_type_num, c.type_num) << c.what;
        EXPECT_EQ(d.rec.cap_bit1, c.cap_bit1) << c.what;
        EXPECT_EQ(d.rec.cap_word5, c.cap_word5) << c.what;
    }
}

TEST(Decode, ModelTextCutTo100) {
    Answer a;
    std::vector<uint8_t> model(150, 'm');
    a.type(31).option(3, model).end();
    Decoded d = decode(build(a));
    ASSERT_EQ(d.rc, 0);
    // One character more than a name may have, which is cut to 99.
    EXPECT_EQ(strlen(d.rec.model), 100u);
}

// A full 512-byte datagram whose last option claims more: nothing is read
// past the received bytes (ASan watches the heap copy).
TEST(Decode, NothingReadPastTheDatagram) {
    Answer a;
    a.type(31);
    while (a.tail.size() < 512 - 48 - 2) a.tail.push_back(9), a.tail.push_back(0);
    // The filling before this is 231 empty options of two bytes, 462 in all. This header takes the
    // last two bytes of the 512, so none of the 200 bytes it claims exist.
    a.tail.push_back(2);
    a.tail.push_back(200);
    std::vector<uint8_t> bytes = build(a);
    ASSERT_EQ(bytes.size(), 512u);
    // A fresh copy, because a vector grown by push_back may own spare room in which an overrun
    // would go unnoticed.
    std::vector<uint8_t> exact(bytes);
    Decoded d;
    d.rc = vxudps_decode_answer(exact.data(), exact.size(), &udpstest::kSearchKey, &d.rec, d.mac);
    EXPECT_EQ(d.rc, 0);
    EXPECT_STREQ(d.rec.name, "");
}

TEST(Modules, FindAndNewByExactMac) {
    vxudps_record_t t[3];
    memset(t, 0, sizeof t);
    strcpy(t[0].mac, "02:00:00:00:00:01");
    strcpy(t[1].mac, "02:00:00:00:00:0A");
    strcpy(t[2].mac, "02:00:00:00:00:0A");
    // Entries 1 and 2 have the same MAC; the first match is returned.
    EXPECT_EQ(vxudps_find_module(t, 3, "02:00:00:00:00:0A"), 1);
    EXPECT_EQ(vxudps_find_module(t, 3, "02:00:00:00:00:0a"), -1); // case-sensitive
    EXPECT_EQ(vxudps_find_module(t, 1, "02:00:00:00:00:0A"), -1); // only the first count
    // The answer is 1 for a MAC that is not in the table yet and 0 for a known one.
    EXPECT_EQ(vxudps_is_new_module(t, 3, "02:00:00:00:00:02"), 1);
    EXPECT_EQ(vxudps_is_new_module(t, 3, "02:00:00:00:00:01"), 0);
}

TEST(Models, NamesOfEveryCode) {
    const char *const names[] = {"Unspecified device",
                                 "Development version",
                                 "Korvane model 7420",
                                 "Velmora",
                                 "Velmora model 5120",
                                 "Pulsegard industrial",
                                 "Velmora model reserved",
                                 "Cabrix",
                                 "Pulsegard lite",
                                 "Cabrix2",
                                 "Velmora model 5130",
                                 "Velmora model 5140",
                                 "Velmora model 5150",
                                 "Velmora model 5160",
                                 "Velmora model 5170",
                                 "Korvane model MINI",
                                 "Korvane",
                                 "Korvane model 7430",
                                 "I/O Controller",
                                 "Tessit",
                                 "Cabrix4",
                                 "Olvido MINI",
                                 "Voltrane, Orsk a.s.",
                                 "Zonalis",
                                 "Velmora 5180",
                                 "Velmora 5190",
                                 "Velmora 5200"};
    // The position in the array is the type code, so the order of the names matters.
    for (unsigned c = 0; c < 27; c++) EXPECT_STREQ(vxudps_model_name(c), names[c]) << c;
    for (unsigned c : {27u, 30u, 31u, 255u})
        EXPECT_STREQ(vxudps_model_name(c), "Reserved for future devices") << c;
    // 0x103 & 0xFF is 3, the code of "Velmora".
    EXPECT_STREQ(vxudps_model_name(0x103), "Velmora"); // low 8 bits
}

// ---- Setup packets.

class SetupPacket : public ::testing::Test {
protected:
    // found_ plays the record known from the search and input_ the one passed by the caller. They
    // start out equal, so a test changes only the fields it is about.
    void SetUp() override {
        Answer a;
        a.options = 0xC8; // bits 3, 6, 7 set on the device
        found_ = decode(build(a)).rec;
        memcpy(mac_, a.mac.data(), 6);
        input_ = found_;
        setup_key_ = {{9, 8, 7, 6}, 0x9E3779B9u};
    }
    // Builds the packet into out_ and returns its length. The call also updates found_.options, so
    // a second call in the same test starts from the changed byte.
    size_t make() {
        return vxudps_build_setup(&found_, mac_, &input_, &udpstest::kSearchKey, &setup_key_, out_);
    }
    vxudps_record_t found_, input_;
    uint8_t mac_[6];
    vxudps_tea_key_t setup_key_;
    uint8_t out_[VXUDPS_SETUP_MAX];
};

TEST_F(SetupPacket, PlainDeviceBytes) {
    strcpy(input_.ip, "10.200.1.7");
    strcpy(input_.mask, "255.255.0.0");
    strcpy(input_.filter_ip, "1.2.3.4");
    strcpy(input_.filter_mask, "255.255.255.255");
    strcpy(input_.gateway, "10.200.0.254");
    input_.port = 8081;
    input_.dhcp_enable = 1;
    ASSERT_EQ(make(), 48u);
    EXPECT_EQ(memcmp(out_, mac_, 6), 0);
    const uint8_t ip[4] = {10, 200, 1, 7}, mask[4] = {255, 255, 0, 0}, fip[4] = {1, 2, 3, 4},
                  fmask[4] = {255, 255, 255, 255}, gw[4] = {10, 200, 0, 254};
    EXPECT_EQ(memcmp(out_ + 6, ip, 4), 0);
    EXPECT_EQ(memcmp(out_ + 10, mask, 4), 0);
    EXPECT_EQ(memcmp(out_ + 14, fip, 4), 0);
    EXPECT_EQ(memcmp(out_ + 18, fmask, 4), 0);
    EXPECT_EQ(out_[22], 0x15);
    EXPECT_EQ(out_[23], 0x1A);
    EXPECT_EQ(memcmp(out_ + 24, gw, 4), 0);
    // Only the DHCP bit changes; bits 3, 6, 7 stay the device's.
    EXPECT_EQ(out_[28], 0xC8 | 0x10);
    // The builder writes the byte it sent back into the found record: 0xC8 | 0x10 is 0xD8.
    EXPECT_EQ(found_.options, 0xD8u);
    EXPECT_EQ(found_.dhcp_enable, 0); // flag fields stay as they were
    EXPECT_EQ(out_[29], 0x5A);
    // The port goes high byte first: 8081 is 0x1F91, so 0x1F and then 0x91.
    EXPECT_EQ(out_[30], 8081 >> 8);
    EXPECT_EQ(out_[31], 8081 & 0xFF);
    EXPECT_EQ(memcmp(out_ + 32, found_.echo_bytes, 8), 0);
    // Checked with the search key, which applies as long as the device has not set setup_tea.
    EXPECT_EQ(vxudps_check_packet(out_, 48, &udpstest::kSearchKey), 0);
}

TEST_F(SetupPacket, CallerFlagsReplaceTheirBitsOnly) {
    input_.options = 0; // the caller's option byte is not used
    // Has no effect: bit 3 tells what the device supports, so it is taken from the device and
    // stays set in 0xC8.
    input_.dhcp_support = 0;
    input_.tea_enable = 1;
    // Only the lowest bit counts; 3 therefore sets just 0x02 and does not spill into the
    // neighbouring flag.
    input_.nvt_enable = 3; // bit 0 of each field
    input_.tcp_setup_enable = 0;
    input_.set_defaults = 1;
    make();
    EXPECT_EQ(out_[28], 0xC8 | 0x01 | 0x02 | 0x20);
}

TEST_F(SetupPacket, RejectedAddressTextsGiveAllOnes) {
    strcpy(input_.ip, "not an address");
    // Reading the text must stop at the end of the field, and the row of sevens is then rejected
    // like any other bad address.
    memset(input_.mask, '7', sizeof input_.mask); // no terminator in the field
    make();
    // Bytes 6 to 9 are the address and 10 to 13 the mask.
    for (int i = 6; i < 14; i++) EXPECT_EQ(out_[i], 0xFF) << i;
}

TEST_F(SetupPacket, SetupKeyWhenTheDeviceAsksForIt) {
    // Set on the found record only. input_ was copied earlier and still has 0, so the choice of
    // key follows the device and not the caller.
    found_.setup_tea = 1;
    make();
    EXPECT_EQ(vxudps_check_packet(out_, 48, &setup_key_), 0);
    EXPECT_EQ(vxudps_check_packet(out_, 48, &udpstest::kSearchKey), -1);
}

TEST_F(SetupPacket, ExtendedDeviceCarriesTheName) {
    // Type code 31 in the upper five bits, version bits in the lower three. Again only the found
    // record is changed, so it alone decides that a name is added.
    found_.type_byte = (uint8_t)(31 << 3 | 2);
    strcpy(input_.name, "Lab");
    // 48 fixed bytes, type, length, three letters and the end marker make 54.
    ASSERT_EQ(make(), 54u);
    const uint8_t tail[6] = {2, 3, 'L', 'a', 'b', 0xFF};
    EXPECT_EQ(memcmp(out_ + 48, tail, 6), 0);
    EXPECT_EQ(vxudps_check_packet(out_, 54, &udpstest::kSearchKey), 0);

    // An empty name is still sent, as an option of length 0, so the packet has 48 + 2 + 1 = 51
    // bytes.
    input_.name[0] = '\0';
    ASSERT_EQ(make(), 51u);
    const uint8_t empty[3] = {2, 0, 0xFF};
    EXPECT_EQ(memcmp(out_ + 48, empty, 3), 0);

    memset(input_.name, 'z', sizeof input_.name); // no terminator: 99 characters
    ASSERT_EQ(make(), 48u + 3 + 99);
    EXPECT_EQ(out_[49], 99);
    // The option header is at 48 and 49, the name fills 50 to 148, and the end marker follows at
    // 149.
    EXPECT_EQ(out_[48 + 2 + 99], 0xFF);
}

} // namespace

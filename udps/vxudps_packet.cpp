// The search request, decoding of answers into records, and setup packets.
#include "vxudps_internal.h"

#include <arpa/inet.h>
#include <stdio.h>
#include <string.h>

namespace {

// Copies at most max bytes of src (not terminated) into a cleared field.
void put_text(char *field, size_t field_size, const uint8_t *src, size_t len, size_t max) {
    memset(field, 0, field_size);
    if (len > max) len = max;
    if (len > field_size - 1) len = field_size - 1;
    memcpy(field, src, len);
}

void put_address(char *field, size_t size, const uint8_t *bytes) {
    field[0] = '\0';
    vxudps_format_address(bytes, field, size, 4);
}

uint16_t get_be16(const uint8_t *p) {
    return (uint16_t)(p[0] << 8 | p[1]);
}

// Four wire bytes of a dotted text of a caller's field; a text the parser
// rejects gives 255.255.255.255, as the devices expect.
void parse_address(const char *field, uint8_t out[4]) {
    char text[VXUDPS_ADDR_SIZE];
    memcpy(text, field, sizeof text);
    text[sizeof text - 1] = '\0';
    in_addr_t a = inet_addr(text);
    memcpy(out, &a, 4); // network order: first byte is the first number
}

// Bounded length of a text field that may lack its terminator.
size_t field_len(const char *field, size_t size) {
    return strnlen(field, size);
}

} // namespace

extern "C" {

// Bytes 0-5 all 0xFF, the fixed text, then the marker the devices look for.
const uint8_t vxudps_search_request[VXUDPS_PACKET_LEN] = {
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'I', 'I', 'I', 'I', 'M', 'M', 'M', 'M', 'F', 'F',
    'F',  'F',  'W',  'W',  'W',  'W',  'U', 'C', '1', '2', '3', '4', '5', '6', '7', '8',
    'V',  'X',  '-',  'S',  'E',  'A',  'R', 'C', 'H', '-', 'D', 'E', 'V', 'I', 'C', 'E'};

void vxudps_format_address(const uint8_t *bytes, char *text, size_t size, int count) {
    if (!text || size == 0) return;
    size_t used = strnlen(text, size);
    if (used >= size) {
        text[size - 1] = '\0';
        return;
    }
    // The count bytes given, no more: the MAC form for 6, else the dotted form.
    for (int i = 0; i < count; i++) {
        char part[8];
        if (count == 6)
            snprintf(part, sizeof part, i ? ":%02X" : "%02X", bytes[i]);
        else
            snprintf(part, sizeof part, i ? ".%i" : "%i", bytes[i]);
        size_t len = strlen(part);
        if (used + len >= size) len = size - 1 - used;
        memcpy(text + used, part, len);
        used += len;
        text[used] = '\0';
    }
}

void vxudps_read_options(const uint8_t *p, size_t len, vxudps_record_t *rec) {
    if (len > VXUDPS_RECV_SIZE) len = VXUDPS_RECV_SIZE;
    size_t at = VXUDPS_PACKET_LEN;
    // An option whose header or value would run past the datagram ends the list.
    while (at + 2 <= len && at < VXUDPS_RECV_SIZE - 1) {
        uint8_t type = p[at];
        if (type == 0xFF) break;
        size_t l = p[at + 1];
        const uint8_t *v = p + at + 2;
        if (at + 2 + l > len) break;
        switch (type) {
        case 1: // flag byte
            if (l >= 1) {
                rec->setup_tea = v[0] & 1;
                rec->cap_bit1 = v[0] >> 1 & 1;
                rec->cap_bit2 = v[0] >> 2 & 1;
                rec->cap_bit3 = v[0] >> 3 & 1;
                rec->cap_bit4 = v[0] >> 4 & 1;
                rec->cap_bit5 = v[0] >> 5 & 1;
                rec->cap_bit6 = v[0] >> 6 & 1;
            }
            break;
        case 2:
            put_text(rec->name, sizeof rec->name, v, l, VXUDPS_NAME_MAX);
            rec->has_name = 1;
            break;
        case 3:
            put_text(rec->model, sizeof rec->model, v, l, VXUDPS_MODEL_MAX);
            break;
        // 16-bit values: an option too short for its value is not used.
        case 4:
            if (l >= 2) rec->dev_type_num = get_be16(v);
            break;
        case 5:
            if (l >= 2) rec->cap_word5 = get_be16(v);
            break;
        case 6:
            if (l >= 2) rec->cap_word6 = get_be16(v);
            break;
        case 7:
            if (l >= 2) rec->cap_word7 = get_be16(v);
            break;
        default:
            break;
        }
        at += 2 + l;
    }
}

int vxudps_decode_answer(const uint8_t *p, size_t len, const vxudps_tea_key_t *key,
                         vxudps_record_t *rec, uint8_t mac[6]) {
    if (!p || !rec || len < VXUDPS_PACKET_LEN) return -1;
    if (vxudps_check_packet(p, len, key) != 0) return -1;
    memset(rec, 0, sizeof *rec);

    vxudps_format_address(p, rec->mac, sizeof rec->mac, 6);
    put_address(rec->ip, sizeof rec->ip, p + 6);
    put_address(rec->mask, sizeof rec->mask, p + 10);
    put_address(rec->filter_ip, sizeof rec->filter_ip, p + 14);
    put_address(rec->filter_mask, sizeof rec->filter_mask, p + 18);
    put_address(rec->gateway, sizeof rec->gateway, p + 24);
    rec->options = p[28];
    rec->echo_byte = p[29];
    rec->fw_byte = p[22];
    rec->type_byte = p[23];
    memcpy(rec->echo_bytes, p + 32, 8);
    memcpy(rec->check, p + 40, 8);
    if (mac) memcpy(mac, p, 6);
    rec->tea_enable = p[28] & 1;
    rec->nvt_enable = p[28] >> 1 & 1;
    rec->tcp_setup_enable = p[28] >> 2 & 1;
    rec->dhcp_support = p[28] >> 3 & 1;
    rec->dhcp_enable = p[28] >> 4 & 1;
    rec->set_defaults = p[28] >> 5 & 1;
    rec->fw_major = p[23] & 7;
    rec->fw_minor = p[22] >> 4;
    rec->fw_patch = p[22] & 15;
    rec->dev_type_num = p[23] >> 3;
    snprintf(rec->model, sizeof rec->model, "%s", vxudps_model_name(rec->dev_type_num & 0xFF));
    snprintf(rec->firmware, sizeof rec->firmware, "%i.%i.%i", rec->fw_major, rec->fw_minor,
             rec->fw_patch);
    rec->port = get_be16(p + 30);

    if (rec->dev_type_num == VXUDPS_EXTENDED_TYPE) {
        vxudps_read_options(p, len, rec);
        return 0;
    }
    unsigned code = rec->dev_type_num & 0xFF;
    rec->cap_bit1 = (uint8_t)vxudps_default_cap_bit1(code);
    if (rec->cap_bit1) rec->cap_word5 = rec->port;
    rec->cap_bit2 = (uint8_t)vxudps_default_cap_bit2(code);
    rec->cap_bit3 = (uint8_t)vxudps_default_cap_bit3(code);
    rec->cap_bit4 = (uint8_t)vxudps_default_cap_bit4(code);
    rec->cap_bit5 = (uint8_t)vxudps_default_cap_bit5(code);
    if (rec->cap_bit5) rec->cap_word6 = 99;
    rec->has_name = (uint8_t)vxudps_default_has_name(code);
    rec->cap_bit6 = (uint8_t)vxudps_default_cap_bit6(code);
    rec->cap_word7 = 0;
    return 0;
}

int vxudps_find_module(const vxudps_record_t *table, int count, const char *mac) {
    if (!table || !mac) return -1;
    for (int i = 0; i < count; i++) {
        if (strncmp(table[i].mac, mac, VXUDPS_MAC_SIZE) == 0) return i;
    }
    return -1;
}

int vxudps_is_new_module(const vxudps_record_t *table, int count, const char *mac) {
    return vxudps_find_module(table, count, mac) < 0 ? 1 : 0;
}

size_t vxudps_build_setup(vxudps_record_t *found, const uint8_t mac[6],
                          const vxudps_record_t *input, const vxudps_tea_key_t *search_key,
                          const vxudps_tea_key_t *setup_key, uint8_t out[VXUDPS_SETUP_MAX]) {
    memset(out, 0, VXUDPS_SETUP_MAX);
    memcpy(out, mac, 6);
    parse_address(input->ip, out + 6);
    parse_address(input->mask, out + 10);
    parse_address(input->filter_ip, out + 14);
    parse_address(input->filter_mask, out + 18);
    out[22] = found->fw_byte;
    out[23] = found->type_byte;
    parse_address(input->gateway, out + 24);

    // Bits 3, 6 and 7 stay the device's; the others are the caller's flags.
    uint8_t opt = (uint8_t)(found->options & 0xC8);
    opt |= (uint8_t)(input->tea_enable & 1);
    opt |= (uint8_t)((input->nvt_enable & 1) << 1);
    opt |= (uint8_t)((input->tcp_setup_enable & 1) << 2);
    opt |= (uint8_t)((input->dhcp_enable & 1) << 4);
    opt |= (uint8_t)((input->set_defaults & 1) << 5);
    out[28] = opt;
    found->options = opt;

    out[29] = (uint8_t)found->echo_byte;
    out[30] = (uint8_t)(input->port >> 8);
    out[31] = (uint8_t)input->port;
    memcpy(out + 32, found->echo_bytes, 8);
    vxudps_check_value(out, found->setup_tea ? setup_key : search_key, out + 40);

    size_t len = VXUDPS_PACKET_LEN;
    if ((found->type_byte >> 3) == VXUDPS_EXTENDED_TYPE) {
        size_t l = field_len(input->name, VXUDPS_NAME_MAX);
        out[len++] = 2;
        out[len++] = (uint8_t)l;
        memcpy(out + len, input->name, l);
        len += l;
        out[len++] = 0xFF;
    }
    return len;
}

} // extern "C"

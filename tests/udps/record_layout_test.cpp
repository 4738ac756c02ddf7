// The record and error layouts that callers copy as blocks.
#include "vxudps.h"

#include <cstddef>

namespace {

#define AT(field, offset) static_assert(offsetof(vxudps_record_t, field) == offset, #field)
static_assert(sizeof(vxudps_record_t) == 368, "device record size");
AT(port, 0);
AT(cap_word5, 2);
AT(name, 4);
AT(ip, 104);
AT(mask, 120);
AT(filter_ip, 136);
AT(filter_mask, 152);
AT(gateway, 168);
AT(firmware, 184);
AT(echo_bytes, 196);
AT(check, 204);
AT(model, 212);
AT(cap_bit3, 313);
AT(cap_word6, 314);
AT(fw_byte, 316);
AT(type_byte, 317);
AT(cap_bit4, 318);
AT(cap_bit5, 319);
AT(mac, 320);
AT(has_name, 338);
AT(cap_bit2, 339);
AT(tea_enable, 340);
AT(nvt_enable, 341);
AT(tcp_setup_enable, 342);
AT(dhcp_support, 343);
AT(dhcp_enable, 344);
AT(set_defaults, 345);
AT(fw_major, 346);
AT(fw_minor, 347);
AT(fw_patch, 348);
AT(dev_type_num, 350);
AT(cap_bit1, 352);
AT(setup_tea, 353);
AT(options, 356);
AT(echo_byte, 360);
AT(cap_word7, 364);
AT(cap_bit6, 366);
#undef AT

static_assert(sizeof(vx_error_t) == 216, "error record size");
static_assert(offsetof(vx_error_t, sys_code) == 0, "sys_code");
static_assert(offsetof(vx_error_t, sdk_code) == 4, "sdk_code");
static_assert(offsetof(vx_error_t, sys_desc) == 8, "sys_desc");
static_assert(offsetof(vx_error_t, sdk_desc) == 112, "sdk_desc");

static_assert(sizeof(vxudps_tea_key_t) == 20, "key: four words and delta");
static_assert(sizeof(vxudps_callback_t) == 4 * sizeof(void (*)()), "four callbacks");

// Text widths, terminator included.
static_assert(sizeof(vxudps_record_t::name) == 100, "name");
static_assert(sizeof(vxudps_record_t::ip) == 16, "ip");
static_assert(sizeof(vxudps_record_t::firmware) == 12, "firmware");
static_assert(sizeof(vxudps_record_t::model) == 101, "model");
static_assert(sizeof(vxudps_record_t::mac) == 18, "mac");

} // namespace

#include "udps_device.h"

#include <string.h>

#include "vx_field_text.h"

namespace vxlapi {

namespace {

// Up to N - 1 characters of the text (it ends at its first zero byte),
// then zero bytes to the field's end, so the field always ends inside.
template <size_t N> void WriteField(char (&field)[N], const std::string &text) {
    size_t n = strnlen(text.c_str(), N - 1);
    memcpy(field, text.c_str(), n);
    memset(field + n, 0, N - n);
}

} // namespace

void UdpsDeviceFromRecord(TUdpsDevice &d, const vxudps_record_t &r) {
    d.Name = vx_field_text(r.name);
    d.MAC = vx_field_text(r.mac);
    d.IP = vx_field_text(r.ip);
    d.Port = r.port;
    d.Mask = vx_field_text(r.mask);
    d.Gateway = vx_field_text(r.gateway);
    d.FilterIP = vx_field_text(r.filter_ip);
    d.FilterMask = vx_field_text(r.filter_mask);
    d.NvtEnable = r.nvt_enable;
    d.TcpSetupEnable = r.tcp_setup_enable;
    d.TeaEnable = r.tea_enable;
    d.DhcpEnable = r.dhcp_enable;
    d.DhcpSupport = r.dhcp_support;
    d.DevType = vx_field_text(r.model);
    d.DevTypeNum = r.dev_type_num;
    d.Firmware = vx_field_text(r.firmware);
    d.CapWord5 = r.cap_word5;
    d.CapWord6 = r.cap_word6;
    d.SetupTea = r.setup_tea;
    d.CapBit1 = r.cap_bit1;
    d.CapBit2 = r.cap_bit2;
    d.CapBit3 = r.cap_bit3;
    d.CapBit4 = r.cap_bit4;
    d.CapBit5 = r.cap_bit5;
    d.HasName = r.has_name;
    d.CapBit6 = r.cap_bit6;
    d.CapWord7 = r.cap_word7;
}

void UdpsDeviceToRecord(vxudps_record_t &r, const TUdpsDevice &d) {
    WriteField(r.name, d.Name);
    WriteField(r.ip, d.IP);
    r.port = (uint16_t)(d.Port & 0xFFFF);
    WriteField(r.mask, d.Mask);
    WriteField(r.gateway, d.Gateway);
    WriteField(r.filter_ip, d.FilterIP);
    WriteField(r.filter_mask, d.FilterMask);
    r.nvt_enable = (uint8_t)(d.NvtEnable & 0xFF);
    r.tcp_setup_enable = (uint8_t)(d.TcpSetupEnable & 0xFF);
    r.tea_enable = (uint8_t)(d.TeaEnable & 0xFF);
    r.dhcp_enable = (uint8_t)(d.DhcpEnable & 0xFF);
}

} // namespace vxlapi

// Copies between the library's device record and TUdpsDevice.
#include <gtest/gtest.h>
#include <string.h>

#include "sample_record.h"
#include "udps_device.h"

namespace {

using vxlapi::TUdpsDevice;

TEST(UdpsDevice, CopiesEveryFieldWithZeroExtension) {
    vxudps_record_t r = vxtest::sample_record();
    TUdpsDevice d;
    vxlapi::UdpsDeviceFromRecord(d, r);
    EXPECT_EQ(d.Name, "Hall");
    EXPECT_EQ(d.MAC, "02:00:00:00:00:01");
    EXPECT_EQ(d.IP, "10.200.1.1");
    EXPECT_EQ(d.Port, 0xFF80) << "unsigned, not sign-extended";
    EXPECT_EQ(d.Mask, "255.255.0.0");
    EXPECT_EQ(d.Gateway, "10.200.0.254");
    EXPECT_EQ(d.FilterIP, "10.0.0.0");
    EXPECT_EQ(d.FilterMask, "255.0.0.0");
    EXPECT_EQ(d.NvtEnable, 2);
    EXPECT_EQ(d.TcpSetupEnable, 3);
    EXPECT_EQ(d.TeaEnable, 1);
    EXPECT_EQ(d.DhcpEnable, 5);
    EXPECT_EQ(d.DhcpSupport, 1);
    EXPECT_EQ(d.DevType, "Model X");
    EXPECT_EQ(d.DevTypeNum, 0x8123);
    EXPECT_EQ(d.Firmware, "2.1.5");
    EXPECT_EQ(d.CapWord5, 0xFFFF);
    EXPECT_EQ(d.CapWord6, 0x8006);
    EXPECT_EQ(d.SetupTea, 0x88);
    EXPECT_EQ(d.CapBit1, 0x81);
    EXPECT_EQ(d.CapBit2, 0x82);
    EXPECT_EQ(d.CapBit3, 0x83);
    EXPECT_EQ(d.CapBit4, 0x84);
    EXPECT_EQ(d.CapBit5, 0x85);
    EXPECT_EQ(d.HasName, 0x87);
    EXPECT_EQ(d.CapBit6, 0x86);
    EXPECT_EQ(d.CapWord7, 0x8007);
}

TEST(UdpsDevice, UnterminatedTextsStayInsideTheirFields) {
    vxudps_record_t r;
    memset(&r, 'Z', sizeof r);
    TUdpsDevice d;
    vxlapi::UdpsDeviceFromRecord(d, r);
    EXPECT_EQ(d.Name.size(), sizeof r.name);
    EXPECT_EQ(d.IP.size(), sizeof r.ip);
    EXPECT_EQ(d.DevType.size(), sizeof r.model);
}

TEST(UdpsDevice, WriteBackCutsTextsAndNumbers) {
    struct Case {
        const char *what;
        std::string name, ip;
        int32_t port, nvt;
        size_t nameLen, ipLen;
        uint16_t portOut;
        uint8_t nvtOut;
    } cases[] = {
        {"fits", "Lab", "10.200.1.9", 8080, 3, 3, 10, 8080, 3},
        {"too long", std::string(120, 'n'), std::string(20, '1'), 0x12345, 256, 99, 15, 0x2345, 0},
        {"empty", "", "", -1, -1, 0, 0, 0xFFFF, 0xFF},
    };
    for (const Case &c : cases) {
        vxudps_record_t r = vxtest::sample_record();
        memset(r.name, 'q', sizeof r.name);
        TUdpsDevice d;
        vxlapi::UdpsDeviceFromRecord(d, r);
        d.Name = c.name;
        d.IP = c.ip;
        d.Port = c.port;
        d.NvtEnable = c.nvt;
        d.MAC = "FF:FF:FF:FF:FF:FF"; // read-only
        d.DevTypeNum = 1;            // read-only
        d.Firmware = "9.9.9";        // read-only
        vxlapi::UdpsDeviceToRecord(r, d);
        EXPECT_EQ(strnlen(r.name, sizeof r.name), c.nameLen) << c.what;
        EXPECT_EQ(std::string(r.name), c.name.substr(0, c.nameLen)) << c.what;
        for (size_t i = c.nameLen; i < sizeof r.name; ++i)
            ASSERT_EQ(r.name[i], 0) << c.what << ": byte " << i << " of the name field";
        EXPECT_EQ(strnlen(r.ip, sizeof r.ip), c.ipLen) << c.what;
        EXPECT_EQ(r.ip[sizeof r.ip - 1], 0) << c.what;
        EXPECT_EQ(r.port, c.portOut) << c.what;
        EXPECT_EQ(r.nvt_enable, c.nvtOut) << c.what;
        EXPECT_STREQ(r.mac, "02:00:00:00:00:01") << c.what;
        EXPECT_EQ(r.dev_type_num, 0x8123) << c.what;
        EXPECT_STREQ(r.firmware, "2.1.5") << c.what;
    }
}

TEST(UdpsDevice, AllWritableFieldsAreWritten) {
    vxudps_record_t r = vxtest::sample_record();
    TUdpsDevice d;
    d.Mask = "255.255.255.0";
    d.Gateway = "10.1.1.1";
    d.FilterIP = "10.2.0.0";
    d.FilterMask = "255.255.0.0";
    d.TcpSetupEnable = 1;
    d.TeaEnable = 0;
    d.DhcpEnable = 1;
    d.DhcpSupport = 0; // read-only
    vxlapi::UdpsDeviceToRecord(r, d);
    EXPECT_STREQ(r.mask, "255.255.255.0");
    EXPECT_STREQ(r.gateway, "10.1.1.1");
    EXPECT_STREQ(r.filter_ip, "10.2.0.0");
    EXPECT_STREQ(r.filter_mask, "255.255.0.0");
    EXPECT_EQ(r.tcp_setup_enable, 1);
    EXPECT_EQ(r.tea_enable, 0);
    EXPECT_EQ(r.dhcp_enable, 1);
    EXPECT_EQ(r.dhcp_support, 1);
}

} // namespace

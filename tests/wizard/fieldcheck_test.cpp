// The port rule of the setup dialog and the "Remote IP:" field at its
// edges: what is a port, which texts are numbers but no port, and which
// are no number at all (those keep the class library's message).
#include <gtest/gtest.h>

#include "Fieldcheck.h"

namespace {

TEST(PortRule, DecimalDigitsFrom0To65535AndNothingElse) {
    const std::string range = " is not a valid port number (0 to 65535)";
    const std::string integer = " is not a valid integer value";
    const struct {
        const char *Text;
        TPortCheck Result;
        int Port;        // for PortValid
        std::string Why; // otherwise
    } cases[] = {
        {"0", PortValid, 0, ""},
        {"80", PortValid, 80, ""},
        {"65535", PortValid, 65535, ""},
        {"00080", PortValid, 80, ""},
        {"0000000000000000000080", PortValid, 80, ""},
        {"00000", PortValid, 0, ""},
        {" 8081 ", PortValid, 8081, ""},
        {"\t443\r\n", PortValid, 443, ""},
        {"65536", PortOutOfRange, 0, "'65536'" + range},
        {"0065536", PortOutOfRange, 0, "'0065536'" + range},
        {"2147483647", PortOutOfRange, 0, "'2147483647'" + range},
        {"2147483648", PortOutOfRange, 0, "'2147483648'" + range},
        {"99999999999999999999999", PortOutOfRange, 0, "'99999999999999999999999'" + range},
        {"-1", PortOutOfRange, 0, "'-1'" + range},
        {"-0", PortOutOfRange, 0, "'-0'" + range},
        {"+80", PortOutOfRange, 0, "'+80'" + range},
        {"$50", PortOutOfRange, 0, "'$50'" + range},
        {"0x50", PortOutOfRange, 0, "'0x50'" + range},
        {" -1 ", PortOutOfRange, 0, "' -1 '" + range},
        {"", PortNotANumber, 0, "''" + integer},
        {"   ", PortNotANumber, 0, "'   '" + integer},
        {"web", PortNotANumber, 0, "'web'" + integer},
        {"8 0", PortNotANumber, 0, "'8 0'" + integer},
        {"1:2", PortNotANumber, 0, "'1:2'" + integer},
        {"80a", PortNotANumber, 0, "'80a'" + integer},
        {"-99999999999", PortNotANumber, 0, "'-99999999999'" + integer},
        {"\t-1", PortNotANumber, 0, "'\t-1'" + integer},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string("\"") + c.Text + "\"");
        int port = -7;
        String why = "stale";
        EXPECT_EQ(CheckPort(c.Text, port, why), c.Result);
        EXPECT_EQ(why, c.Why);
        EXPECT_EQ(port, c.Result == PortValid ? c.Port : -7) << "written only for a port";
    }
}

} // namespace

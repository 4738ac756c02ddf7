/* The devices' side of the UDP protocol: check value, search request,
   answers and setup packets. Written on its own, apart from the UDP
   library, so that a fault in one is not mirrored in the other. */
#ifndef VXSIM_SIM_WIRE_H
#define VXSIM_SIM_WIRE_H

#include "vxsim.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vxsim {
namespace wire {

constexpr size_t kPacketLen = 48;
constexpr size_t kCheckedLen = 40;  /* bytes covered by the check value */
constexpr size_t kCheckOffset = 40; /* where the 8 check bytes sit */
extern const char kSearchText[27];  /* bytes 6-31 of the search request */

/* TEA encipher of (y, z) with the key's words and delta, 32 cycles. */
void tea_encipher(uint32_t *y, uint32_t *z, const Key &key);

/* Check value over bytes 0-39: CBC chain of TEA from zero, y then z big-endian. */
void check_value(const uint8_t *packet, const Key &key, uint8_t out[8]);
bool check_ok(const uint8_t *packet, size_t len, const Key &key);

/* A search request: exactly 48 bytes, six 0xFF, the fixed text, then 16
   printable characters. */
bool is_search_request(const uint8_t *p, size_t len);

/* Dotted text to the four wire bytes; a text that is not four decimal
   numbers 0-255 joined by "." gives 255.255.255.255. */
void parse_address(const std::string &text, uint8_t out[4]);
std::string format_address(const uint8_t *b); /* "10.200.1.1" */
std::string format_mac(const uint8_t *b);     /* "02:00:00:0A:0B:0C" */

/* The answer a device sends to a search: 48 bytes, then for type 31 its
   option list ended by 0xFF (or the raw list of the configuration). */
std::vector<uint8_t> build_answer(const DeviceConfig &c);

/* The key a device checks setup packets with: its setup key when it is
   extended (type 31) and announces option 1 with bit 0, else its search key. */
const Key &setup_key_of(const DeviceConfig &c);

/* Applies a verified setup packet to the configuration: addresses, option
   bits 0, 1, 2, 4, 5 (3, 6, 7 stay), port and, for type 31, a name option
   (type 2) after byte 47. The packet must be at least 48 bytes. */
void apply_setup(const uint8_t *p, size_t len, DeviceConfig *c);

} // namespace wire
} // namespace vxsim

#endif

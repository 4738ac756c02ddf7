// Decoders of the short textual codes that device documents carry.
#ifndef XMLREAD_DECODE_H
#define XMLREAD_DECODE_H

#include <stdint.h>

namespace vxlapi {

// Unit code of a global unit text ("C" 0, "%RH" 3, "V" 4, "mA" 5, "s" 6,
// "DP C" 9, "kPa" 10); any other text, the empty one included, gives 8.
void DecodeUnits(const char *text, uint8_t &code);

// Alarm-action code: family 0 knows the texts "0" to "3" (codes 0 to 3);
// every other text, and every text of another family, gives 4.
void DecodeAlarmAction(uint8_t family, const char *text, uint8_t &code);

} // namespace vxlapi

#endif

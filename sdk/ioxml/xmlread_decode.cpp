#include "xmlread_decode.h"

#include <string.h>

namespace vxlapi {

namespace {

struct TCodeText {
    const char *Text;
    uint8_t Code;
};

// Whole-text, case-sensitive comparisons; the first match wins.
const TCodeText UnitCodes[] = {
    {"C", 0}, {"%RH", 3}, {"V", 4}, {"mA", 5}, {"s", 6}, {"DP C", 9}, {"kPa", 10},
};
const uint8_t UnknownUnit = 8;

const TCodeText AlarmActionCodes[] = {{"0", 0}, {"1", 1}, {"2", 2}, {"3", 3}};
const uint8_t OtherAlarmAction = 4;

} // namespace

void DecodeUnits(const char *text, uint8_t &code) {
    code = UnknownUnit;
    if (text == nullptr) return;
    for (const TCodeText &u : UnitCodes) {
        if (strcmp(text, u.Text) == 0) {
            code = u.Code;
            return;
        }
    }
}

void DecodeAlarmAction(uint8_t family, const char *text, uint8_t &code) {
    code = OtherAlarmAction;
    // Only the first family numbers its alarm actions.
    if (family != 0 || text == nullptr) return;
    for (const TCodeText &a : AlarmActionCodes) {
        if (strcmp(text, a.Text) == 0) {
            code = a.Code;
            return;
        }
    }
}

} // namespace vxlapi

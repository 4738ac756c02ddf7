// System colours and colours as text.
#include <cstdio>

#include "vcl_types.h"

TColor ColorToRGB(TColor c) {
    if ((uint32_t)c & 0x80000000u) {
        switch ((uint32_t)c & 0xFFu) {
        case 0x05:
            return 0xFFFFFF; // window
        case 0x08:
            return 0x000000; // window text
        case 0x0D:
            return 0x6A240A; // highlight #0A246A
        case 0x0E:
            return 0xFFFFFF; // highlight text
        case 0x0F:
            return 0xC8D0D4; // button face #D4D0C8
        case 0x10:
            return 0x808080; // button shadow
        case 0x12:
            return 0x000000; // button text
        case 0x14:
            return 0xFFFFFF; // button highlight
        default:
            return 0xC8D0D4;
        }
    }
    return c & 0xFFFFFF;
}

String ColorToText(TColor c) {
    uint32_t v = (uint32_t)ColorToRGB(c);
    char buf[8];
    snprintf(buf, sizeof buf, "%02X%02X%02X", v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
    return buf;
}

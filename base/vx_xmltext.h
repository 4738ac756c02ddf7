/* Writing text into an XML document as character data. */
#ifndef VX_XMLTEXT_H
#define VX_XMLTEXT_H

/* The reference that stands for c in character data, or null when c stands
   for itself: the three predefined entities, and a carriage return, which a
   reader would otherwise take for a line feed. */
static inline const char *vx_xml_char_ref(char c) {
    switch (c) {
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '\r':
        return "&#13;";
    default:
        return 0;
    }
}

#endif

// A device's name over HTTP/1.0: read from /values.xml, set by POST /setup.xml.
#include "vx_xmltext.h"
#include "vxudps_internal.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {

// One reply at a time, on the worker thread only.
char reply[UDPS_XML_FILE_SIZE];

const char kGetValues[] = "GET /values.xml HTTP/1.0\r\n\r\n";
const char kStartTag[] = "<DeviceName>";
const char kEndTag[] = "</DeviceName>";
const char kBodyFormat[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Root>\n<Network>\n"
                           "<Name>%s</Name>\n</Network>\n</Root>";
const char kPostFormat[] = "POST /setup.xml HTTP/1.0\r\nContent-Type: text/xml\r\n"
                           "Content-Length: %i\r\n\r\n%s";

// Escaped name (at most 5 bytes per character) plus the document around it.
constexpr size_t kBodySize = 5 * VXUDPS_NAME_MAX + sizeof kBodyFormat;
constexpr size_t kRequestSize = kBodySize + sizeof kPostFormat + 16;

// Writes code point cp as UTF-8; the byte count, 0 when it does not fit.
size_t put_utf8(unsigned long cp, char *out, size_t room) {
    size_t n = cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
    if (n > room) return 0;
    if (n == 1) {
        out[0] = (char)cp;
    } else if (n == 2) {
        out[0] = (char)(0xC0 | cp >> 6);
        out[1] = (char)(0x80 | (cp & 0x3F));
    } else if (n == 3) {
        out[0] = (char)(0xE0 | cp >> 12);
        out[1] = (char)(0x80 | (cp >> 6 & 0x3F));
        out[2] = (char)(0x80 | (cp & 0x3F));
    } else {
        out[0] = (char)(0xF0 | cp >> 18);
        out[1] = (char)(0x80 | (cp >> 12 & 0x3F));
        out[2] = (char)(0x80 | (cp >> 6 & 0x3F));
        out[3] = (char)(0x80 | (cp & 0x3F));
    }
    return n;
}

// Decodes one reference at src (which starts with '&'); the code point and
// the reference's length in *used, or -1 when it is not a valid reference.
long decode_ref(const char *src, size_t len, size_t *used) {
    static const struct {
        const char *name;
        char ch;
    } named[] = {{"amp;", '&'}, {"lt;", '<'}, {"gt;", '>'}, {"quot;", '"'}, {"apos;", '\''}};
    for (const auto &e : named) {
        size_t n = strlen(e.name);
        if (len >= 1 + n && memcmp(src + 1, e.name, n) == 0) {
            *used = 1 + n;
            return (unsigned char)e.ch;
        }
    }
    if (len < 4 || src[1] != '#') return -1;
    size_t i = 2;
    int base = 10;
    if (src[i] == 'x') {
        base = 16;
        i++;
    }
    unsigned long cp = 0;
    size_t digits = 0;
    for (; i < len && digits < 8; i++, digits++) {
        char c = src[i];
        int d = c >= '0' && c <= '9'                 ? c - '0'
                : base == 16 && c >= 'a' && c <= 'f' ? c - 'a' + 10
                : base == 16 && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
        if (d < 0) break;
        cp = cp * (unsigned long)base + (unsigned long)d;
    }
    if (digits == 0 || i >= len || src[i] != ';') return -1;
    // Only characters XML allows: no NUL, no surrogates, nothing past U+10FFFF.
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
    *used = i + 1;
    return (long)cp;
}

} // namespace

extern "C" {

void vxudps_xml_decode(const char *src, size_t len, char *dst, size_t size) {
    if (size == 0) return;
    size_t o = 0;
    size_t i = 0;
    while (i < len && o + 1 < size) {
        size_t used = 0;
        long cp = src[i] == '&' ? decode_ref(src + i, len - i, &used) : -1;
        if (cp < 0) {
            dst[o++] = src[i++];
            continue;
        }
        size_t n = put_utf8((unsigned long)cp, dst + o, size - 1 - o);
        if (n == 0) break;
        o += n;
        i += used;
    }
    dst[o] = '\0';
}

int vxudps_xml_escape(const char *src, char *dst, size_t size) {
    if (size == 0) return -1;
    size_t o = 0;
    for (const char *p = src; *p; p++) {
        const char *rep = vx_xml_char_ref(*p);
        size_t n = rep ? strlen(rep) : 1;
        if (o + n >= size) {
            dst[0] = '\0';
            return -1;
        }
        if (rep)
            memcpy(dst + o, rep, n);
        else
            dst[o] = *p;
        o += n;
    }
    dst[o] = '\0';
    return 0;
}

int vxudps_extract_name(const char *text, char name[VXUDPS_NAME_SIZE]) {
    const char *start = strstr(text, kStartTag);
    const char *end = strstr(text, kEndTag);
    if (!start || !end || end < start + strlen(kStartTag)) return -1;
    start += strlen(kStartTag);
    char decoded[VXUDPS_NAME_SIZE];
    vxudps_xml_decode(start, (size_t)(end - start), decoded, sizeof decoded);
    // The cut may not split a multi-byte character.
    size_t n = strlen(decoded);
    if (n == VXUDPS_NAME_MAX) {
        size_t k = n;
        while (k > 0 && ((unsigned char)decoded[k - 1] & 0xC0) == 0x80) k--;
        if (k > 0 && (unsigned char)decoded[k - 1] >= 0xC0) {
            unsigned char lead = (unsigned char)decoded[k - 1];
            size_t want = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
            if (n - (k - 1) < want) decoded[k - 1] = '\0';
        }
    }
    memset(name, 0, VXUDPS_NAME_SIZE);
    memcpy(name, decoded, strlen(decoded));
    return 0;
}

int vxudps_get_name(const char *ip, int port, char name[VXUDPS_NAME_SIZE], unsigned type) {
    (void)type;
    if (vxudps_tcp_connect(ip, port) != 0) return -1;
    vxudps_tcp_send(kGetValues, sizeof kGetValues - 1); // a failure is recorded; read anyway
    size_t kept = 0;
    vxudps_tcp_recv(reply, sizeof reply, &kept);
    vxudps_tcp_close();
    if (kept == 0) {
        vxudps_set_error_code(VXUDPS_MSG_XML_NOT_FOUND, ENOENT);
        return -1;
    }
    if (vxudps_extract_name(reply, name) != 0) {
        vxudps_set_error_code(VXUDPS_MSG_NAME_NOT_FOUND, ENOENT);
        return -1;
    }
    return 0;
}

int vxudps_set_name(const char *ip, int port, const char *name, unsigned type) {
    if (!vxudps_type_has_xml_name(type)) {
        vxudps_set_error_code(VXUDPS_MSG_NAME_NOT_SUPPORTED, ENOTSUP);
        return -1;
    }
    // The caller's field may lack its terminator: at most 99 characters.
    char plain[VXUDPS_NAME_SIZE];
    memset(plain, 0, sizeof plain);
    if (name) memcpy(plain, name, strnlen(name, VXUDPS_NAME_MAX));
    char escaped[5 * VXUDPS_NAME_MAX + 1];
    vxudps_xml_escape(plain, escaped, sizeof escaped); // always fits
    char body[kBodySize];
    int body_len = snprintf(body, sizeof body, kBodyFormat, escaped);
    static char request[kRequestSize];
    int req_len = snprintf(request, sizeof request, kPostFormat, body_len, body);
    if (body_len < 0 || req_len < 0 || (size_t)req_len >= sizeof request) return -1;

    if (vxudps_tcp_connect(ip, port) != 0) return -1;
    // A request that was not sent is a failed rename.
    int sent = vxudps_tcp_send(request, (size_t)req_len);
    size_t kept = 0;
    if (sent == 0) vxudps_tcp_recv(reply, sizeof reply, &kept);
    vxudps_tcp_close();
    return sent == 0 ? 0 : -1;
}

} // extern "C"

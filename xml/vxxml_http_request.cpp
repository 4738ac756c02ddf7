// Request texts of the HTTP exchange: the two GETs, the setup POST with
// optional Basic authorisation, and the SNMP-manager body.
#include "vx_xmltext.h"
#include "vxxml_http.h"

#include <stdio.h>
#include <string.h>

#include "b64.h"

namespace {

// A credential is a text of at most 99 characters in a 100-byte field; a
// field that lacks its terminator is read no further than its end.
const size_t kCredentialMax = 100;

const char kValuesGet[] = "GET /values.xml HTTP/1.0\r\n\r\n";
const char kSetupGet[] = "GET /setup.xml HTTP/1.0\r\n\r\n";
const char kSetupGetAuth[] = "GET /setup.xml HTTP/1.0\r\nAuthorization: Basic %s\r\n\r\n";
const char kPostHead[] = "POST /setup.xml HTTP/1.0\r\n%sContent-Type: text/xml\r\n"
                         "Content-Length: %i\r\n\r\n";
const char kAuthLine[] = "Authorization: Basic %s\r\n";
const char kSnmpBody[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Root>\n<SnmpTraps>\n<Entry>\n"
    "<Idx>1</Idx>\n<Community>public</Community>\n<IPaddr>%s</IPaddr>\n"
    "<Port>%i</Port>\n<E>1</E>\n</Entry>\n</SnmpTraps>\n</Root>";

size_t credential_len(const char *s) {
    return s ? strnlen(s, kCredentialMax) : 0;
}

// Base64 of "user:password" into a cleared 300-byte buffer.
void basic_token(char token[VXXML_HTTP_B64_ROOM], const char *user, const char *password) {
    char plain[2 * kCredentialMax + 2];
    size_t ul = credential_len(user), pl = credential_len(password);
    memcpy(plain, user, ul);
    plain[ul] = ':';
    if (pl) memcpy(plain + ul + 1, password, pl);
    memset(token, 0, VXXML_HTTP_B64_ROOM);
    // 201 bytes at most give 268 characters: the buffer always suffices.
    b64_encode(reinterpret_cast<const unsigned char *>(plain), (unsigned)(ul + 1 + pl), token,
               VXXML_HTTP_B64_ROOM);
}

// snprintf that reports "did not fit" as -1 and leaves out empty then.
int format_into(char *out, int room, int n) {
    if (n < 0 || n >= room) {
        if (room > 0) out[0] = 0;
        return -1;
    }
    return n;
}

} // namespace

extern "C" {

int vxxml_http_auth_line(char *out, int room, const char *user, const char *password) {
    if (!out || room <= 0) return -1;
    if (credential_len(user) == 0) {
        out[0] = 0;
        return 0;
    }
    char token[VXXML_HTTP_B64_ROOM];
    basic_token(token, user, password);
    return format_into(out, room, snprintf(out, (size_t)room, kAuthLine, token));
}

int vxxml_http_get_text(char *out, int room, int kind, const char *user, const char *password) {
    if (!out || room <= 0) return -1;
    if (kind == VXXML_DOC_VALUES)
        return format_into(out, room, snprintf(out, (size_t)room, "%s", kValuesGet));
    if (credential_len(user) == 0)
        return format_into(out, room, snprintf(out, (size_t)room, "%s", kSetupGet));
    char token[VXXML_HTTP_B64_ROOM];
    basic_token(token, user, password);
    return format_into(out, room, snprintf(out, (size_t)room, kSetupGetAuth, token));
}

int vxxml_http_post_length(const char *user, const char *password, int body_len) {
    if (body_len < 0) return -1;
    char auth[VXXML_HTTP_B64_ROOM + 32];
    if (vxxml_http_auth_line(auth, (int)sizeof auth, user, password) < 0) return -1;
    int head = snprintf(nullptr, 0, kPostHead, auth, body_len);
    if (head < 0 || body_len > 0x7fffffff - head) return -1;
    return head + body_len;
}

int vxxml_http_post_text(char *out, int room, const char *user, const char *password,
                         const char *body, int body_len) {
    if (!out || room <= 0 || !body) return -1;
    int total = vxxml_http_post_length(user, password, body_len);
    if (total < 0 || total >= room) {
        out[0] = 0;
        return -1;
    }
    char auth[VXXML_HTTP_B64_ROOM + 32];
    vxxml_http_auth_line(auth, (int)sizeof auth, user, password);
    memset(out, 0, (size_t)room);
    int head = snprintf(out, (size_t)room, kPostHead, auth, body_len);
    memcpy(out + head, body, (size_t)body_len);
    return total;
}

int vxxml_http_xml_escape(char *out, int room, int *len, const char *text) {
    for (const char *p = text; *p; p++) {
        char one[2] = {*p, 0};
        const char *piece = vx_xml_char_ref(*p);
        if (!piece) piece = one;
        size_t n = strlen(piece);
        if ((size_t)*len + n >= (size_t)room) return -1;
        memcpy(out + *len, piece, n);
        *len += (int)n;
        out[*len] = 0;
    }
    return 0;
}

int vxxml_http_snmp_body(char *out, int room, const char *ip, int port) {
    if (!out || room <= 0 || !ip) return -1;
    // The address is character data of the document; 15 characters escape to
    // at most 75.
    char escaped[128] = "";
    int n = 0;
    if (vxxml_http_xml_escape(escaped, (int)sizeof escaped, &n, ip) < 0) {
        out[0] = 0;
        return -1;
    }
    return format_into(out, room, snprintf(out, (size_t)room, kSnmpBody, escaped, port));
}

} // extern "C"

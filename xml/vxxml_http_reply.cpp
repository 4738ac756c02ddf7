// Reading a device's reply: the header recogniser, the status check and the
// body limit. The recogniser's state lives in vxxml_reply_t, so a header
// that arrives in several chunks is still found.
#include "vxxml_http.h"

#include <string.h>

namespace {

// Next state by character class (0 other, 1 CR, 2 LF) and state 0..3; the
// end state 4 is reached at the LF of the first CR LF CR LF.
const int kNext[3][4] = {
    {0, 0, 0, 0},
    {1, 0, 3, 0},
    {0, 2, 0, 4},
};

// Bytes 0..13 of a reply are never examined: the shortest status line
// ("HTTP/1.0 200 X") fills them.
const int kHeadSkip = 14;

const char kHttp[] = "HTTP/";
const int kHttpLen = 5;

struct StatusRow {
    int status;
    int code;
};

#define VXXML_STATUS_ROW(status)                                                                   \
    { status, VXXML_E_HTTP_##status }
const StatusRow kStatusTable[] = {
    VXXML_STATUS_ROW(400), VXXML_STATUS_ROW(401), VXXML_STATUS_ROW(402), VXXML_STATUS_ROW(403),
    VXXML_STATUS_ROW(404), VXXML_STATUS_ROW(405), VXXML_STATUS_ROW(406), VXXML_STATUS_ROW(407),
    VXXML_STATUS_ROW(408), VXXML_STATUS_ROW(409), VXXML_STATUS_ROW(410), VXXML_STATUS_ROW(411),
    VXXML_STATUS_ROW(412), VXXML_STATUS_ROW(413), VXXML_STATUS_ROW(414), VXXML_STATUS_ROW(415),
    VXXML_STATUS_ROW(416), VXXML_STATUS_ROW(417), VXXML_STATUS_ROW(500), VXXML_STATUS_ROW(501),
    VXXML_STATUS_ROW(502), VXXML_STATUS_ROW(503), VXXML_STATUS_ROW(504), VXXML_STATUS_ROW(505),
};
#undef VXXML_STATUS_ROW

int append(const char *from, int n, char *buf, int room, int *len) {
    if (n <= 0) return 0;
    if (*len + n >= room) return VXXML_E_FILE_TOO_BIG;
    memcpy(buf + *len, from, (size_t)n);
    *len += n;
    buf[*len] = 0;
    return 0;
}

} // namespace

extern "C" {

int vxxml_http_head_step(int state, unsigned char c) {
    int cls = c == 13 ? 1 : c == 10 ? 2 : 0;
    if (state < 0 || state > 3) return state;
    return kNext[cls][state];
}

int vxxml_http_status_code(int status) {
    for (const StatusRow &row : kStatusTable)
        if (row.status == status) return row.code;
    return 0;
}

int vxxml_http_status_of(const char *line, int n) {
    int status = 0;
    for (int i = 9; i < 12 && i < n && line[i] >= '0' && line[i] <= '9'; i++)
        status = status * 10 + (line[i] - '0');
    return status;
}

void vxxml_reply_start(vxxml_reply_t *r) {
    memset(r, 0, sizeof *r);
}

int vxxml_reply_feed(vxxml_reply_t *r, const char *chunk, int n, char *buf, int room, int *len) {
    if (n <= 0) return 0;
    if (r->body) return append(chunk, n, buf, room, len);

    int first = r->seen == 0;
    for (int i = 0; i < n && r->head_len < (int)sizeof r->head; i++)
        r->head[r->head_len++] = chunk[i];

    if (r->mode == 0) {
        int k = r->head_len < kHttpLen ? r->head_len : kHttpLen;
        if (memcmp(r->head, kHttp, (size_t)k) != 0)
            r->mode = 2;
        else if (r->head_len >= kHttpLen)
            r->mode = 1;
        else {
            // Too short to tell yet; the bytes are all kept in head.
            r->seen += n;
            return 0;
        }
    }

    // Any other reply is checked in its first chunk only, as the devices'
    // replies always were; bytes held while undecided are body then.
    if (r->mode == 2 && !first) {
        r->body = 1;
        int rc = append(r->head, r->seen, buf, room, len);
        return rc ? rc : append(chunk, n, buf, room, len);
    }

    for (int i = 0; i < n; i++) {
        if (r->seen + i < kHeadSkip) continue;
        r->state = vxxml_http_head_step(r->state, (unsigned char)chunk[i]);
        if (r->state != VXXML_HEAD_END) continue;
        r->seen += n;
        int code = vxxml_http_status_code(vxxml_http_status_of(r->head, r->head_len));
        if (code) return code;
        r->body = 1;
        return append(chunk + i + 1, n - i - 1, buf, room, len);
    }
    r->seen += n;
    if (r->mode == 2) {
        // No header end in the first chunk: the whole reply is body.
        r->body = 1;
        return append(chunk, n, buf, room, len);
    }
    // A header that outgrows every buffer never counts as a reply.
    if (r->seen >= room) return VXXML_E_FILE_TOO_BIG;
    return 0;
}

int vxxml_reply_end(vxxml_reply_t *r, char *buf, int room, int *len) {
    if (r->body) return 0;
    if (r->mode == 1) return VXXML_E_XML_NOT_VALID; // the header never ended
    // Fewer than five bytes that began like "HTTP/": they are the body.
    r->body = 1;
    return append(r->head, r->seen, buf, room, len);
}

} // extern "C"

// The XML library's reply reader fed a device's reply in arbitrary chunks,
// against a model of what it must make of the whole reply:
// - a reply that starts with "HTTP/" has its header end (CR LF CR LF from
//   offset 14 on) found wherever it lies; its status (offsets
//   9-11) may refuse the reply; the body is everything after the header;
// - any other reply is checked in its first chunk only, else it is all body;
// - the body must stay below the room; a header that never ends fails.
// Input: byte 0 chooses the room, byte 1 the chunk sizes, the rest is the reply.
#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

#include "fuzz_check.h"
#include "vxxml_http.h"

namespace {

struct Outcome {
    int code = 0;
    std::string body;
};

int status_code(const std::string &r) {
    int status = 0;
    for (size_t i = 9; i < 12 && i < r.size() && r[i] >= '0' && r[i] <= '9'; i++)
        status = status * 10 + (r[i] - '0');
    // 400..417 and 500..505 have codes of their own, in order.
    if (status >= 400 && status <= 417) return VXXML_E_HTTP_400 + status - 400;
    if (status >= 500 && status <= 505) return VXXML_E_HTTP_500 + status - 500;
    return 0;
}

// Offset of the byte that brings the header recogniser to its end state,
// run over r[from .. to-1]; npos when it never gets there. The recogniser
// is the table of the protocol: CR LF CR LF, where a CR in the middle of a
// half-seen line end starts over rather than matching again.
size_t header_end(const std::string &r, size_t from, size_t to) {
    static const int kNext[3][4] = {{0, 0, 0, 0}, {1, 0, 3, 0}, {0, 2, 0, 4}};
    int state = 0;
    for (size_t i = from; i < to; i++) {
        int cls = r[i] == '\r' ? 1 : r[i] == '\n' ? 2 : 0;
        state = kNext[cls][state];
        if (state == 4) return i;
    }
    return std::string::npos;
}

Outcome body_or_full(const std::string &body, int room) {
    Outcome o;
    if ((int)body.size() >= room)
        o.code = VXXML_E_FILE_TOO_BIG;
    else
        o.body = body;
    return o;
}

Outcome model(const std::string &r, const std::vector<size_t> &ends, int room) {
    const std::string http = "HTTP/";
    // The chunk in which the kind of reply becomes known.
    size_t decided = ends.size();
    for (size_t k = 0; k < ends.size(); k++) {
        size_t seen = ends[k];
        if (seen >= 5 || r.compare(0, seen, http, 0, seen) != 0) {
            decided = k;
            break;
        }
    }
    if (decided == ends.size()) return body_or_full(r, room); // "HTTP" or shorter
    Outcome o;
    if (r.compare(0, 5, http) != 0) {
        if (decided > 0) return body_or_full(r, room);
        size_t e = header_end(r, 14, ends[0]);
        if (e == std::string::npos) return body_or_full(r, room);
        if ((o.code = status_code(r)) != 0) return o;
        return body_or_full(r.substr(e + 1), room);
    }
    size_t e = header_end(r, 14, r.size());
    // A header still open when the bytes seen reach the room fails there.
    for (size_t k = decided; k < ends.size(); k++) {
        if (e != std::string::npos && e < ends[k]) break;
        if ((int)ends[k] >= room) {
            o.code = VXXML_E_FILE_TOO_BIG;
            return o;
        }
    }
    if (e == std::string::npos) {
        o.code = VXXML_E_XML_NOT_VALID;
        return o;
    }
    if ((o.code = status_code(r)) != 0) return o;
    return body_or_full(r.substr(e + 1), room);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 2) return 0;
    int room = data[0] == 0 ? VXXML_TEXT_ROOM : 16 + data[0] * 8;
    unsigned pattern = data[1];
    std::string reply(reinterpret_cast<const char *>(data) + 2, size - 2);

    // Chunk sizes from 1 to 1024 bytes, as a receive may deliver them.
    std::vector<size_t> ends;
    unsigned x = pattern * 2654435761u + 1;
    for (size_t at = 0; at < reply.size();) {
        x = x * 1103515245u + 12345u;
        size_t n = (pattern & 1) ? 1 + (x >> 16) % 1024 : 1 + (x >> 16) % 24;
        if (at + n > reply.size()) n = reply.size() - at;
        at += n;
        ends.push_back(at);
    }

    std::vector<char> buf(room + 1, 0x5A);
    buf[0] = 0; // the caller hands over an empty, terminated buffer
    int len = 0;
    vxxml_reply_t r;
    vxxml_reply_start(&r);
    int code = 0;
    size_t at = 0;
    for (size_t end : ends) {
        code = vxxml_reply_feed(&r, reply.data() + at, (int)(end - at), buf.data(), room, &len);
        at = end;
        FUZZ_CHECK(len >= 0 && len < room && buf[len] == 0, "body not kept below the room");
        if (code) break;
    }
    if (!code) code = vxxml_reply_end(&r, buf.data(), room, &len);
    FUZZ_CHECK(buf[room] == 0x5A, "written past the room");

    Outcome want = model(reply, ends, room);
    FUZZ_CHECK(code == want.code, "outcome code");
    if (code == 0) {
        FUZZ_CHECK(len == (int)want.body.size() && buf[len] == 0, "body length");
        FUZZ_CHECK(memcmp(buf.data(), want.body.data(), want.body.size()) == 0, "body bytes");
    }
    return 0;
}

/* HTTP/1.0 of a simulated device: reading a request, choosing the reply. */
#ifndef VXSIM_SIM_HTTP_H
#define VXSIM_SIM_HTTP_H

#include "vxsim.h"

#include <cstddef>
#include <string>

namespace vxsim {
namespace http {

constexpr size_t kMaxRequest = 1 << 20; /* a longer request is cut here */

/* Offset just past the first CR LF CR LF, or std::string::npos. */
size_t header_end(const std::string &buf);

/* Fills method, path, version and headers from the text before the blank
   line; false when the request line is not "METHOD PATH VERSION". */
bool parse_head(const std::string &head, HttpRequest *req);

/* Value of the first header of that name (any case); empty when missing. */
std::string header(const HttpRequest &req, const std::string &name);

/* Content-Length of the request; 0 when absent, -1 when not a number. */
long content_length(const HttpRequest &req);

/* Standard Base64 (with or without padding); false on any other character. */
bool base64_decode(const std::string &in, std::string *out);

/* True when user is empty, or the request carries Basic user:password. */
bool authorised(const HttpRequest &req, const std::string &user, const std::string &password);

const char *reason(int status);

struct Reply {
    int status = 200;
    std::string head; /* status line and headers, through the blank line */
    std::string body;
};

/* A reply with the usual headers; 401 adds the Basic challenge. */
Reply make_reply(int status, const std::string &body, const char *type);

/* The device's answer to a request. A POST /setup.xml that is allowed
   stores its body in *posted, takes a Network/Name into the configuration
   and answers with the new setup document. The fault's status, malformed
   and huge bodies are applied here; cuts, resets and stalls are the
   connection's business. */
Reply answer(const HttpRequest &req, const Faults &faults, DeviceConfig *config,
             std::string *posted);

/* The body of a malformed document: its first half, then "<</>&". */
std::string malformed(const std::string &doc);

/* The document padded after its end with one XML comment to size bytes. */
std::string padded(const std::string &doc, size_t size);

} // namespace http
} // namespace vxsim

#endif

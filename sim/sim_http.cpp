#include "sim_http.h"

#include "sim_docs.h"

#include <cctype>
#include <cstdlib>

namespace vxsim {
namespace http {

namespace {

bool same_text(const std::string &a, const std::string &b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string trim(const std::string &s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return std::string();
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

int b64_value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

} // namespace

size_t header_end(const std::string &buf) {
    size_t p = buf.find("\r\n\r\n");
    return p == std::string::npos ? p : p + 4;
}

bool parse_head(const std::string &head, HttpRequest *req) {
    size_t eol = head.find("\r\n");
    std::string line = head.substr(0, eol);
    size_t s1 = line.find(' ');
    size_t s2 = s1 == std::string::npos ? s1 : line.find(' ', s1 + 1);
    if (s1 == std::string::npos || s2 == std::string::npos || s1 == 0 || s2 == s1 + 1) return false;
    req->method = line.substr(0, s1);
    req->path = line.substr(s1 + 1, s2 - s1 - 1);
    req->version = line.substr(s2 + 1);
    req->headers.clear();
    size_t pos = eol == std::string::npos ? head.size() : eol + 2;
    while (pos < head.size()) {
        size_t e = head.find("\r\n", pos);
        if (e == std::string::npos) e = head.size();
        std::string h = head.substr(pos, e - pos);
        pos = e + 2;
        if (h.empty()) break;
        size_t colon = h.find(':');
        if (colon == std::string::npos) continue;
        req->headers.emplace_back(h.substr(0, colon), trim(h.substr(colon + 1)));
    }
    return true;
}

std::string header(const HttpRequest &req, const std::string &name) {
    for (const auto &h : req.headers)
        if (same_text(h.first, name)) return h.second;
    return std::string();
}

long content_length(const HttpRequest &req) {
    std::string v = header(req, "Content-Length");
    if (v.empty()) return 0;
    char *end = nullptr;
    long n = std::strtol(v.c_str(), &end, 10);
    if (!end || *end || n < 0) return -1;
    return n;
}

bool base64_decode(const std::string &in, std::string *out) {
    out->clear();
    unsigned acc = 0;
    int bits = 0;
    size_t i = 0;
    for (; i < in.size() && in[i] != '='; ++i) {
        int v = b64_value(in[i]);
        if (v < 0) return false;
        acc = (acc << 6) | unsigned(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            *out += char((acc >> bits) & 0xFF);
        }
    }
    for (; i < in.size(); ++i)
        if (in[i] != '=') return false;
    return true;
}

bool authorised(const HttpRequest &req, const std::string &user, const std::string &password) {
    if (user.empty()) return true;
    std::string v = header(req, "Authorization");
    if (v.size() < 6 || !same_text(v.substr(0, 6), "Basic ")) return false;
    std::string cred;
    if (!base64_decode(trim(v.substr(6)), &cred)) return false;
    return cred == user + ":" + password;
}

const char *reason(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 302:
        return "Found";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 418:
        return "I'm a teapot";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    case 505:
        return "HTTP Version Not Supported";
    default:
        return "Status";
    }
}

Reply make_reply(int status, const std::string &body, const char *type) {
    Reply r;
    r.status = status;
    r.body = body;
    r.head = "HTTP/1.0 " + std::to_string(status) + " " + reason(status) + "\r\n";
    if (status == 401) r.head += "WWW-Authenticate: Basic realm=\"device\"\r\n";
    r.head += std::string("Content-Type: ") + type + "\r\n";
    r.head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    r.head += "Connection: close\r\n\r\n";
    return r;
}

namespace {

Reply status_reply(int status) {
    std::string text = std::to_string(status) + " " + reason(status);
    return make_reply(status, "<html><body>" + text + "</body></html>\n", "text/html");
}

Reply document(const std::string &doc, const Faults &f) {
    std::string body = doc;
    if (f.malformed_body) body = malformed(body);
    if (f.huge_body > 0) body = padded(body, size_t(f.huge_body));
    return make_reply(200, body, "text/xml");
}

} // namespace

Reply answer(const HttpRequest &req, const Faults &faults, DeviceConfig *config,
             std::string *posted) {
    if (faults.http_status > 0) return status_reply(faults.http_status);
    bool values = req.path == "/values.xml";
    bool setup = req.path == "/setup.xml";
    if (!values && !setup) return status_reply(404);
    if (req.method == "GET") {
        if (values) return document(docs::values_xml(*config), faults);
        if (!authorised(req, config->get_user, config->get_password)) return status_reply(401);
        return document(docs::setup_xml(*config), faults);
    }
    if (req.method == "POST" && setup) {
        if (!authorised(req, config->set_user, config->set_password)) return status_reply(401);
        *posted = req.body;
        std::string name;
        if (docs::posted_name(req.body, &name)) config->name = name;
        return document(docs::setup_xml(*config), faults);
    }
    return status_reply(405);
}

std::string malformed(const std::string &doc) {
    return doc.substr(0, doc.size() / 2) + "<</>&";
}

std::string padded(const std::string &doc, size_t size) {
    const size_t frame = 7; /* "<!--" and "-->" */
    if (doc.size() + frame >= size) return doc;
    return doc + "<!--" + std::string(size - doc.size() - frame, 'x') + "-->";
}

} // namespace http
} // namespace vxsim

/* HTTP/1.0 exchange of the XML library with a device: request texts, the
   reply reader, the socket steps and the job runners the workers call.
   Internal to the library. */
#ifndef VXXML_HTTP_H
#define VXXML_HTTP_H

#include "vx_socket.h"
#include "vxxml_internal.h"

VX_EXTERN_C_BEGIN

/* Sizes of the exchange. */
#define VXXML_HTTP_CHUNK 1024      /* one receive */
#define VXXML_HTTP_CONNECT_WAITS 5 /* one-second waits for a connect */
#define VXXML_HTTP_SEND_WAITS 5    /* one-second waits before each send */
#define VXXML_HTTP_RECV_WAITS 10   /* one-second waits without data end a reply */
#define VXXML_HTTP_B64_ROOM 300    /* Base64 text of "user:password" */
#define VXXML_HTTP_GET_ROOM 320    /* the longest GET request (318) and its terminator */

/* ---- Request texts (vxxml_http_request.cpp). Each returns the length
   written (a terminator follows it), or -1 when the text does not fit into
   `room` bytes with its terminator; out is then left empty. Credentials are
   read to their terminator, at most 100 bytes each. */

/* "Authorization: Basic ...\r\n" for user:password, or "" for an empty user. */
int vxxml_http_auth_line(char *out, int room, const char *user, const char *password);

/* GET of /values.xml (VXXML_DOC_VALUES) or /setup.xml (VXXML_DOC_SETUP); only the setup GET
   carries the Authorization line, and only when user is not empty. */
int vxxml_http_get_text(char *out, int room, int kind, const char *user, const char *password);

/* Length of the setup POST of `body` (body_len bytes) with the Authorization
   line of user:password (none for an empty user), without terminator. */
int vxxml_http_post_length(const char *user, const char *password, int body_len);

/* The setup POST itself; out is cleared to `room` bytes first. */
int vxxml_http_post_text(char *out, int room, const char *user, const char *password,
                         const char *body, int body_len);

/* Body of the SNMP-manager POST for ip (XML character data) and port. */
int vxxml_http_snmp_body(char *out, int room, const char *ip, int port);

/* Appends text as XML character data (&, <, > as entity references) to
   out, which holds *len characters; -1 when it does not fit into room. */
int vxxml_http_xml_escape(char *out, int room, int *len, const char *text);

/* ---- Reply reader (vxxml_http_reply.cpp). The header recogniser's state is
   carried from chunk to chunk of one reply: a reply that starts with "HTTP/"
   has its header recognised wherever it ends; any other reply is checked in
   its first chunk only and is otherwise taken whole as body. */

/* Recogniser states 0..3 and the end state. */
#define VXXML_HEAD_END 4
/* Next state of the header recogniser for one byte. */
int vxxml_http_head_step(int state, unsigned char c);

/* Table code of an HTTP status (47..70), 0 for an accepted status. */
int vxxml_http_status_code(int status);

/* The status at offsets 9..11 of a status line (leading digits; none
   gives 0); n is how many bytes of line are there. */
int vxxml_http_status_of(const char *line, int n);

typedef struct vxxml_reply {
    int seen;     /* bytes of the reply seen so far */
    int state;    /* recogniser state; VXXML_HEAD_END once the header ended */
    int mode;     /* 0 not yet known, 1 "HTTP/" reply, 2 any other reply */
    int body;     /* 1 once every further byte is body */
    int head_len; /* bytes kept in head */
    char head[12];
} vxxml_reply_t;

void vxxml_reply_start(vxxml_reply_t *r);

/* Takes one received chunk: appends its body bytes to buf (room bytes, *len
   of them in use, always terminated). 0, or the table code of the failure:
   12 the body would not stay below room, 47..70 a refused status. */
int vxxml_reply_feed(vxxml_reply_t *r, const char *chunk, int n, char *buf, int room, int *len);

/* The reply has ended (closed or silent): 0, or 45 for an "HTTP/" reply
   whose header never ended, 12 when held bytes do not fit. */
int vxxml_reply_end(vxxml_reply_t *r, char *buf, int room, int *len);

/* ---- Socket steps over a plain socket (vxxml_http_socket.cpp). `running`
   is the flag vx_socket_select reads: when it turns 0 the calling thread
   ends inside the wait. Each returns 0 or the table code of the failure. */

/* Non-blocking connect to host:port with at most five one-second waits;
   writes the resolved address into ip_out (emptied when it does not
   resolve). *s receives the socket as soon as it exists and stays
   VX_INVALID_SOCKET on failure (the socket is closed again). */
int vxxml_net_connect(vx_socket_t *s, char ip_out[16], const char *host, int port,
                      volatile int *running);

/* Sends the whole text: 30 when the socket does not become writable in five
   waits, 35 when the send fails. Never raises SIGPIPE. */
int vxxml_net_send(vx_socket_t s, const char *text, int length, volatile int *running);

/* Receives a reply in chunks of 1024 bytes until the peer closes or ten
   seconds pass without data; the body goes to buf (room bytes), its length
   to *len. 34 a failed receive, 12 too long, 45 no header end, 47..70. */
int vxxml_net_recv(vx_socket_t s, char *buf, int room, int *len, volatile int *running);

/* ---- The exchange on a connection slot (vxxml_http.cpp): the slot's
   socket, its state as running flag, codes recorded on the connection.
   vxxml_connect, vxxml_disconnect, vxxml_http_get and vxxml_http_post are
   declared with the worker's hooks in vxxml_internal.h. */

/* 0 sent; -1 with 30 or 35. */
int vxxml_send_request(int id, const char *text, int length);
/* *length: room in buf on entry, body length after. 0, or -1 with 34, 12,
   45 or 47..70; a failed reply leaves buf empty and *length 0. */
int vxxml_recv_response(int id, char *buf, int *length);

/* ---- POST preparation (vxxml_http_post.cpp). Each writes the whole POST
   into request (VXXML_TEXT_ROOM bytes) or returns -1 with the code on
   connection id and request unchanged. */
int vxxml_prepare_post_xml(int id, const char *xml, int length, const vxxml_settings_t *settings,
                           char *request);
int vxxml_prepare_post_setup(int id, const vxxml_setup_t *setup, const vxxml_setup_count_t *counts,
                             const vxxml_settings_t *settings, char *request);

VX_EXTERN_C_END

#endif

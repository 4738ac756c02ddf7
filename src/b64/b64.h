/* Base64 encoder (RFC 4648 alphabet, "=" padding, no line breaks). */
#ifndef B64_H
#define B64_H

#ifdef __cplusplus
extern "C" {
#endif

extern const char b64_chars[65];

/* Encodes len bytes of src into dst without a terminator. dst null: the
   needed length ((len + 2) / 3 * 4). size smaller than that: 0, dst untouched.
   Else the number of characters written. */
unsigned b64_encode(const unsigned char *src, unsigned len, char *dst, unsigned size);

#ifdef __cplusplus
}
#endif

#endif

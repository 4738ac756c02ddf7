// Screenshots written as PNG files.
#include <png.h>

#include <cstdio>

#include "vcl_peer.h"

namespace vxvcl {

// Encodes a tightly packed 8-bit RGB buffer as a PNG file through libpng, handing the reason for a
// failure back in why.
bool WritePng(const String &file, const unsigned char *rgb, int w, int h, String &why) {
    FILE *out = fopen(file.c_str(), "wb");
    if (out == nullptr) return why = "cannot write " + file, false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports a later error by jumping back here, so this one branch frees the structs and
    // closes the file for the libpng calls below as well.
    if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        fclose(out);
        why = "PNG error writing " + file;
        return false;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, (png_uint_32)w, (png_uint_32)h, 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; y++)
        png_write_row(png, const_cast<png_bytep>(rgb + (size_t)y * (size_t)w * 3u));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may reach the disk only at fclose, so a full disk can first show here.
    if (fclose(out) != 0) {
        why = "cannot write " + file;
        return false;
    }
    return true;
}

} // namespace vxvcl

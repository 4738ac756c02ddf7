// JPEG decoding with libjpeg into an RGB bitmap.
#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

#include "vcl_graphics.h"

namespace {

// Decodes the rest of a stream into an RGB bitmap. libjpeg's error_exit must not return, so
// OnError stores the message and jumps back into Decode, which cleans up and returns false;
// LoadFromStream then throws, outside the library's calls. Mgr must stay the first member, because
// OnError casts its address back to the whole trap.
struct ErrorTrap {
    jpeg_error_mgr Mgr;
    jmp_buf Jump;
    char Message[JMSG_LENGTH_MAX];
};

void OnError(j_common_ptr info) {
    ErrorTrap *trap = reinterpret_cast<ErrorTrap *>(info->err);
    (*info->err->format_message)(info, trap->Message);
    longjmp(trap->Jump, 1);
}

void OnMessage(j_common_ptr, int) {}

// Decodes into out; false with the library's message. Nothing with a
// destructor lives across the setjmp.
bool Decode(const unsigned char *data, size_t size, TBitmap &out, char *why, size_t whyLen) {
    jpeg_decompress_struct info;
    ErrorTrap trap;
    info.err = jpeg_std_error(&trap.Mgr);
    trap.Mgr.error_exit = OnError;
    trap.Mgr.emit_message = OnMessage;
    // Set before the first library call that can fail, since OnError needs a place to jump to.
    if (setjmp(trap.Jump)) {
        snprintf(why, whyLen, "%s", trap.Message);
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, const_cast<unsigned char *>(data), (unsigned long)size);
    jpeg_read_header(&info, TRUE);
    // Must follow jpeg_read_header, which sets its own default, and precede jpeg_start_decompress.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    out.SetSize((int)info.output_width, (int)info.output_height);
    unsigned char *pixels = out.GetPixels();
    size_t stride = (size_t)info.output_width * 3u;
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels + (size_t)info.output_scanline * stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

void TJPEGImage::LoadFromStream(TStream *stream) {
    if (stream == nullptr) throw EInvalidGraphic("JPEG error: no stream");
    long long size = stream->GetSize() - stream->GetPosition();
    if (size <= 0) throw EInvalidGraphic("JPEG error: empty data");
    std::vector<unsigned char> data((size_t)size);
    if (stream->Read(data.data(), size) != size) throw EInvalidGraphic("JPEG error: short read");
    TBitmap bmp;
    char why[JMSG_LENGTH_MAX + 1] = "";
    if (!Decode(data.data(), data.size(), bmp, why, sizeof why))
        throw EInvalidGraphic(String("JPEG error: ") + why);
    // Reached only after a full decode, so a failed load keeps the earlier picture.
    Decoded = std::move(bmp);
}

/*
 * Encodes an RgbImage to JPEG bytes in memory and decodes JPEG bytes back into an RgbImage with
 * libjpeg. Two internal helpers run libjpeg under an error manager that formats the library's
 * message and longjmps back, so a libjpeg failure becomes a false return with text. The public
 * functions check their input, call these helpers, and turn a false return into
 * std::runtime_error. Decoding makes two passes over the same bytes: the first reads only the
 * header to check and size the pixel buffer, the second decodes into it.
 */
#include "jpeg_codec.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include <jpeglib.h>

namespace datatools {
namespace {

// jpeg_error_mgr is the first member, so the pointer libjpeg keeps in info->err can be cast back
// to the whole struct in jumpOnError.
struct ErrorJump {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    // Filled by jumpOnError before the jump and copied out by the helper that set the jump.
    char message[JMSG_LENGTH_MAX];
};

// Replaces libjpeg's error_exit, which would otherwise end the process, and returns control to the
// setjmp in compress or decompress.
void jumpOnError(j_common_ptr info) {
    auto* error = reinterpret_cast<ErrorJump*>(info->err);
    (*info->err->format_message)(info, error->message);
    std::longjmp(error->jump, 1);
}

// Installed as emit_message while decoding, so libjpeg's warnings and trace messages are dropped
// instead of printed.
void silence(j_common_ptr, int) {}

// libjpeg reports fatal errors through longjmp; keep every C++ object with a
// destructor out of the frames it jumps across.
bool compress(const RgbImage& image, int quality, unsigned char** out, unsigned long* outSize, char* message) {
    jpeg_compress_struct info;
    ErrorJump error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jumpOnError;
    // setjmp returns 0 when first called; it returns again, nonzero, if any libjpeg call below
    // fails, and then the message is handed out and the struct released.
    if (setjmp(error.jump)) {
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", error.message);
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    // With *out null, libjpeg allocates the output buffer itself and stores its address and final
    // size through out and outSize; encodeJpeg frees it.
    jpeg_mem_dest(&info, out, outSize);
    info.image_width = static_cast<JDIMENSION>(image.width);
    info.image_height = static_cast<JDIMENSION>(image.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // jpeg_set_defaults reads in_color_space, so the colour space must be set before it.
    jpeg_set_defaults(&info);
    // TRUE limits the quantization tables to baseline-compatible values.
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // Rows are packed width*3 bytes apart, e.g. width 100 and scanline 2 start at byte 600.
        // The const_cast only satisfies libjpeg's non-const row type.
        JSAMPROW row = const_cast<JSAMPROW>(&image.rgb[static_cast<std::size_t>(info.next_scanline) * image.width * 3]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

// pixels may be null when headerOnly is true; otherwise it must hold width*height*3 bytes for the
// size the header gives.
bool decompress(const Bytes& data, int* width, int* height, int* components, unsigned char* pixels, bool headerOnly,
                char* message) {
    jpeg_decompress_struct info;
    ErrorJump error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jumpOnError;
    error.manager.emit_message = silence;
    if (setjmp(error.jump)) {
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", error.message);
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
    // TRUE makes a stream without an image an error rather than a quiet return.
    jpeg_read_header(&info, TRUE);
    *width = static_cast<int>(info.image_width);
    *height = static_cast<int>(info.image_height);
    *components = info.num_components;
    if (!headerOnly) {
        // Asking for RGB output makes every decoded row output_width*3 bytes, matching the buffer
        // decodeJpeg allocates.
        info.out_color_space = JCS_RGB;
        jpeg_start_decompress(&info);
        while (info.output_scanline < info.output_height) {
            JSAMPROW row = pixels + static_cast<std::size_t>(info.output_scanline) * info.output_width * 3;
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
    }
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

// Throws std::runtime_error when the picture is empty, its buffer size disagrees with
// width*height*3, or libjpeg fails.
Bytes encodeJpeg(const RgbImage& image, int quality) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgb.size() != static_cast<std::size_t>(image.width) * image.height * 3)
        throw std::runtime_error("picture has no pixels");
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    char message[JMSG_LENGTH_MAX] = {};
    const bool ok = compress(image, quality, &buffer, &size, message);
    Bytes out;
    // The bytes are copied out before the libjpeg buffer is released.
    if (ok) out.assign(buffer, buffer + size);
    // Freed on both paths, since libjpeg may have allocated the buffer before failing; freeing
    // null does nothing.
    std::free(buffer);
    if (!ok) throw std::runtime_error(std::string("JPEG encoding failed: ") + message);
    return out;
}

RgbImage decodeJpeg(const Bytes& data) {
    char message[JMSG_LENGTH_MAX] = {};
    RgbImage image;
    int components = 0;
    // First pass, header only: fills width, height and component count without touching any pixel
    // memory.
    if (data.empty() || !decompress(data, &image.width, &image.height, &components, nullptr, true, message))
        throw std::runtime_error(std::string("not a readable JPEG: ") + (data.empty() ? "empty" : message));
    // Refuse absurd headers before allocating by them.
    if (image.width <= 0 || image.height <= 0 || image.width > 16384 || image.height > 16384)
        throw std::runtime_error("JPEG size out of range");
    // Allocation is bounded by the range check: at most 16384*16384*3 bytes, about 805 MB.
    image.rgb.assign(static_cast<std::size_t>(image.width) * image.height * 3, 0);
    // Second pass over the same bytes, now writing pixels into the sized buffer.
    if (!decompress(data, &image.width, &image.height, &components, image.rgb.data(), false, message))
        throw std::runtime_error(std::string("not a readable JPEG: ") + message);
    // The component count comes from the file, so a greyscale JPEG (1 component) is refused even
    // though libjpeg has already converted it to RGB.
    if (components != 3) {
        throw std::runtime_error("JPEG has " + std::to_string(components) + " colour " +
                                 (components == 1 ? "component" : "components") + ", needs 3 (RGB)");
    }
    return image;
}

}  // namespace datatools

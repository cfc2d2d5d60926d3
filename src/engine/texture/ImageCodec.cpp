/*
 * Converts between encoded JPEG or PNG bytes and tightly packed 8-bit pixel rows, top row first.
 * Decode picks a decoder by the leading bytes, and both decoders check the size in the header
 * before they allocate the pixels. The PNG side uses libpng's simplified API, which reports
 * failure by return value. The JPEG side uses libjpeg, whose fatal errors longjmp back into the
 * function that called it, so pixel and row buffers belong to that function's caller. Failed
 * decodes give nullopt and failed encodes an empty vector.
 */
#include "engine/texture/ImageCodec.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>
#include <png.h>

namespace Engine::ImageCodec {
namespace {

// Both sides are bounded before they are multiplied, and the 64-bit product keeps the area test
// from wrapping.
bool SizeAllowed(uint64_t width, uint64_t height) {
    return width > 0 && height > 0 && width <= MaxSide && height <= MaxSide &&
           width * height <= uint64_t(MaxPixels);
}

std::string SizeError(const char* kind, uint64_t width, uint64_t height) {
    return std::string(kind) + ": unsupported size " + std::to_string(width) + " x " + std::to_string(height);
}

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// base has to stay the first member: libjpeg holds a pointer to it, and the callbacks cast that
// pointer back to the whole struct.
struct JpegErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool corrupt; // libjpeg warned about damaged data (e.g. a file cut short) and patched over it
};

// libjpeg does not expect error_exit to return. The text is formatted before the jump, while cinfo
// still holds the details of the error.
void JpegErrorExit(j_common_ptr cinfo) {
    auto* mgr = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, mgr->message);
    std::longjmp(mgr->jump, 1);
}

// Level -1 is a warning about corrupt data; the decoder would fill in grey, we refuse instead.
void JpegWarning(j_common_ptr cinfo, int level) {
    auto* mgr = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    if (level < 0 && !mgr->corrupt) {
        mgr->corrupt = true;
        (*cinfo->err->format_message)(cinfo, mgr->message);
    }
}

// Kept free of C++ objects with destructors between setjmp and longjmp.
bool DecodeJpegInto(std::span<const uint8_t> bytes, DecodedImage& out, std::string* error) {
    jpeg_decompress_struct cinfo;
    JpegErrorManager mgr;
    cinfo.err = jpeg_std_error(&mgr.base);
    mgr.base.error_exit = JpegErrorExit;
    mgr.base.emit_message = JpegWarning;
    mgr.message[0] = 0;
    mgr.corrupt = false;
    // setjmp gives 0 when set and 1 after a jump from JpegErrorExit, so a fatal error in the calls
    // below lands in this branch. It has to come before the first of them.
    if (setjmp(mgr.jump)) {
        jpeg_destroy_decompress(&cinfo);
        SetError(error, std::string("JPEG: ") + mgr.message);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    // Checked before decompression starts: a progressive file allocates its whole picture there.
    if (!SizeAllowed(cinfo.image_width, cinfo.image_height)) {
        SetError(error, SizeError("JPEG", cinfo.image_width, cinfo.image_height));
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // Set after the header, which picks the default output space, and before decompression starts.
    // It makes grey files come out with three bytes a pixel too, which rowBytes relies on.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    out.width = static_cast<int>(cinfo.output_width);
    out.height = static_cast<int>(cinfo.output_height);
    out.format = TextureFormat::RGB24;
    const size_t rowBytes = size_t(out.width) * 3;
    out.pixels.resize(rowBytes * size_t(out.height));
    // Stops at the first sign of damage: a file cut short would otherwise fill every remaining row.
    while (cinfo.output_scanline < cinfo.output_height && !mgr.corrupt) {
        JSAMPROW row = out.pixels.data() + size_t(cinfo.output_scanline) * rowBytes;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    // Finishing with rows unread is itself a libjpeg error, so a stopped decode goes straight to
    // destroy. Finishing reads on to the end marker and can still raise a warning, hence the
    // second test of corrupt after it.
    if (!mgr.corrupt) jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    if (mgr.corrupt) {
        SetError(error, std::string("JPEG: ") + mgr.message);
        return false;
    }
    return true;
}

std::optional<DecodedImage> DecodePng(std::span<const uint8_t> bytes, std::string* error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        SetError(error, std::string("PNG: ") + image.message);
        return std::nullopt;
    }
    if (!SizeAllowed(image.width, image.height)) {
        SetError(error, SizeError("PNG", image.width, image.height));
        // After a successful begin the image holds read state, which has to be released when the
        // finish call is not reached.
        png_image_free(&image);
        return std::nullopt;
    }
    // A one-channel (grey, no alpha) PNG is a mask: its grey level is kept as alpha, one byte a pixel.
    const bool mask =
        (image.format & (PNG_FORMAT_FLAG_COLOR | PNG_FORMAT_FLAG_ALPHA | PNG_FORMAT_FLAG_COLORMAP)) == 0;
    // The size and stride macros below read this format, so it is set first: a 5 x 2 picture takes
    // 10 bytes as a mask and 40 as RGBA. Palette and grey-with-alpha files take the RGBA way.
    image.format = mask ? PNG_FORMAT_GRAY : PNG_FORMAT_RGBA;
    DecodedImage out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.format = mask ? TextureFormat::Alpha8 : TextureFormat::RGBA32;
    out.pixels.resize(PNG_IMAGE_SIZE(image));
    const auto stride = static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), stride, nullptr)) {
        SetError(error, std::string("PNG: ") + image.message);
        png_image_free(&image);
        return std::nullopt;
    }
    return out;
}

// Kept free of C++ objects with destructors between setjmp and longjmp.
bool EncodeJpegInto(int width, int height, int bpp, const uint8_t* pixels, int quality, unsigned char** out,
                    unsigned long* outSize, JSAMPLE* row) {
    jpeg_compress_struct cinfo;
    JpegErrorManager mgr;
    cinfo.err = jpeg_std_error(&mgr.base);
    mgr.base.error_exit = JpegErrorExit;
    mgr.base.emit_message = JpegWarning;
    mgr.corrupt = false;
    if (setjmp(mgr.jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, out, outSize);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space and include a quality of their own, so this call comes
    // after the one and before the other.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        const uint8_t* src = pixels + size_t(cinfo.next_scanline) * size_t(width) * bpp;
        // Copies three bytes a pixel and skips a fourth: with bpp 4, pixel 2 goes from src[8..10]
        // to row[6..8].
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                row[x * 3 + c] = src[x * bpp + c];
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

} // namespace

ImageKind Sniff(std::span<const uint8_t> bytes) {
    static constexpr uint8_t kPng[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // Lengths are tested before bytes are read, so short or empty input falls through to Unknown.
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return ImageKind::Jpeg;
    if (bytes.size() >= sizeof kPng && std::memcmp(bytes.data(), kPng, sizeof kPng) == 0)
        return ImageKind::Png;
    return ImageKind::Unknown;
}

std::optional<DecodedImage> Decode(std::span<const uint8_t> bytes, std::string* error) {
    switch (Sniff(bytes)) {
    case ImageKind::Jpeg: {
        DecodedImage out;
        if (!DecodeJpegInto(bytes, out, error)) return std::nullopt;
        return out;
    }
    case ImageKind::Png:
        return DecodePng(bytes, error);
    case ImageKind::Unknown:
        break;
    }
    SetError(error, bytes.empty() ? "empty image data" : "not a JPEG or PNG image");
    return std::nullopt;
}

std::vector<uint8_t> EncodePng(int width, int height, TextureFormat format, std::span<const uint8_t> pixels) {
    const int bpp = Texture2D::BytesPerPixel(format);
    if (width <= 0 || height <= 0 || pixels.size() < size_t(width) * size_t(height) * size_t(bpp)) return {};
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    // Alpha8 is written as plain grey, which DecodePng reads back as Alpha8; RGB24 comes back as
    // RGBA32.
    image.format = format == TextureFormat::RGBA32  ? PNG_FORMAT_RGBA
                   : format == TextureFormat::RGB24 ? PNG_FORMAT_RGB
                                                    : PNG_FORMAT_GRAY;
    const auto stride = static_cast<png_int_32>(width * bpp);
    png_alloc_size_t size = 0;
    // With a null buffer libpng only reports the size needed. The second call fills the buffer,
    // and size becomes the count written.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), stride, nullptr)) return {};
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), stride, nullptr)) return {};
    out.resize(size);
    return out;
}

std::vector<uint8_t> EncodeJpeg(int width, int height, TextureFormat format, std::span<const uint8_t> pixels,
                                int quality) {
    const int bpp = Texture2D::BytesPerPixel(format);
    // Alpha8 is refused because the row copy reads three colour bytes from each pixel.
    if (format == TextureFormat::Alpha8 || width <= 0 || height <= 0 ||
        pixels.size() < size_t(width) * size_t(height) * size_t(bpp))
        return {};
    std::vector<JSAMPLE> row(size_t(width) * 3);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    std::vector<uint8_t> out;
    if (EncodeJpegInto(width, height, bpp, pixels.data(), std::clamp(quality, 1, 100), &buffer, &size,
                       row.data()))
        out.assign(buffer, buffer + size);
    // jpeg_mem_dest allocates with malloc when it is given a null buffer, so free is the matching
    // release; it also accepts null.
    std::free(buffer);
    return out;
}

} // namespace Engine::ImageCodec

/*
 * Encodes canvases as PNG or JPEG files and decodes such files into 8-bit pixels, using libpng and
 * libjpeg. Both libraries report errors by a longjmp back to the setjmp in the calling function;
 * the writers turn that into an exception, the readers into false with an emptied image. A longjmp
 * runs no destructors, so vectors and file handles are created before the setjmp and released by
 * the normal return or throw after it.
 */
#include "ImageFiles.h"

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include <jpeglib.h>
#include <png.h>

namespace Quiltra::Gen {

namespace {

struct FileCloser {
    void operator()(FILE* f) const {
        if (f) std::fclose(f);
    }
};
using File = std::unique_ptr<FILE, FileCloser>;

// Write modes create missing parent folders first. A failed open gives an empty File, which the
// callers test for.
File Open(const std::filesystem::path& file, const char* mode) {
    if (mode[0] == 'w') std::filesystem::create_directories(file.parent_path());
    return File(std::fopen(file.c_str(), mode));
}

// mgr must stay the first member: libjpeg only knows the address of mgr, and JpegFail casts it
// back to the whole struct to reach jump.
struct JpegError {
    jpeg_error_mgr mgr;
    jmp_buf jump;
};

// Replaces libjpeg's default handler, which would end the process. It must not return, as libjpeg
// cannot continue after a fatal error.
void JpegFail(j_common_ptr info) {
    longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

} // namespace

namespace {
// Writes 8-bit rows of `channels` samples (1: grey, 4: RGBA), first row at the top.
void WritePngRows(const std::filesystem::path& file, int width, int height, int channels,
                  const std::vector<uint8_t>& rows) {
    File f = Open(file, "wb");
    if (!f) throw std::runtime_error("cannot write " + file.string());
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Catches a failed setup as well as later errors: if either struct is missing, info is null
    // and setjmp is never reached.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("cannot encode " + file.string());
    }
    png_init_io(png, f.get());
    png_set_IHDR(png, info, width, height, 8, channels == 1 ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    // Rows are tightly packed, so rows must hold width * height * channels bytes.
    for (int y = 0; y < height; ++y)
        png_write_row(png, rows.data() + static_cast<size_t>(y) * width * channels);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
}

} // namespace

void WritePng(const std::filesystem::path& file, const Canvas& canvas) {
    WritePngRows(file, canvas.Width(), canvas.Height(), 4, canvas.ToRgba8());
}

// Keeps only the alpha of each pixel as a grey value; the colours are dropped.
void WriteMaskPng(const std::filesystem::path& file, const Canvas& canvas) {
    const std::vector<uint8_t> rgba = canvas.ToRgba8();
    std::vector<uint8_t> alpha(rgba.size() / 4);
    for (size_t i = 0; i < alpha.size(); ++i)
        alpha[i] = rgba[i * 4 + 3];
    WritePngRows(file, canvas.Width(), canvas.Height(), 1, alpha);
}

void WriteJpeg(const std::filesystem::path& file, const Canvas& canvas, int quality) {
    File f = Open(file, "wb");
    if (!f) throw std::runtime_error("cannot write " + file.string());
    // Converted before the setjmp, so the buffer is freed properly when an encoding error throws.
    std::vector<uint8_t> rgb = canvas.ToRgb8();
    // Zeroed so that the destroy call in the error branch is harmless even if creating the
    // compressor is what failed.
    jpeg_compress_struct info{};
    JpegError err{};
    info.err = jpeg_std_error(&err.mgr);
    // Set after jpeg_std_error, which fills in every handler and would overwrite this one.
    err.mgr.error_exit = JpegFail;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&info);
        throw std::runtime_error("cannot encode " + file.string());
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, f.get());
    info.image_width = canvas.Width();
    info.image_height = canvas.Height();
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Needs the input colour space set above, and must precede the quality and coding settings
    // because it resets them.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    info.optimize_coding = TRUE;
    jpeg_start_compress(&info, TRUE);
    // libjpeg advances next_scanline itself with each row written.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = rgb.data() + static_cast<size_t>(info.next_scanline) * canvas.Width() * 3;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
}

bool ReadPng(const std::filesystem::path& file, DecodedImage& image) {
    image = {};
    File f = Open(file, "rb");
    if (!f) return false;
    // Declared before the setjmp so that it is still destroyed when decoding fails.
    std::vector<png_bytep> rows;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        image = {};
        return false;
    }
    png_init_io(png, f.get());
    png_read_info(png, info);
    // These four steps bring every PNG kind to 8-bit RGBA: palettes and low bit depths are
    // expanded, 16-bit samples cut to 8, grey spread to RGB, and opaque alpha added where there is
    // none.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    // Makes info describe the converted rows; it must follow the transformations and precede the
    // reading.
    png_read_update_info(png, info);
    image.width = static_cast<int>(png_get_image_width(png, info));
    image.height = static_cast<int>(png_get_image_height(png, info));
    image.channels = 4;
    image.pixels.resize(static_cast<size_t>(image.width) * image.height * 4);
    rows.resize(image.height);
    for (int y = 0; y < image.height; ++y)
        rows[y] = image.pixels.data() + static_cast<size_t>(y) * image.width * 4;
    // Reading through a table of row pointers lets libpng make all the passes an interlaced file
    // needs.
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

bool ReadJpeg(const std::filesystem::path& file, DecodedImage& image) {
    image = {};
    File f = Open(file, "rb");
    if (!f) return false;
    jpeg_decompress_struct info{};
    JpegError err{};
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JpegFail;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        image = {};
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, f.get());
    jpeg_read_header(&info, TRUE);
    // Must be set after the header is read, which chooses a default, and before decompression
    // starts. A colour space libjpeg cannot convert to RGB, such as CMYK, ends in the error
    // branch.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    // The output size is settled only once decompression has started.
    image.width = static_cast<int>(info.output_width);
    image.height = static_cast<int>(info.output_height);
    image.channels = 3;
    image.pixels.resize(static_cast<size_t>(image.width) * image.height * 3);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image.pixels.data() + static_cast<size_t>(info.output_scanline) * image.width * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace Quiltra::Gen

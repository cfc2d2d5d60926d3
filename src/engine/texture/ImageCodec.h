#pragma once
// JPEG and PNG decoding into bottom-row-first pixels, and PNG and JPEG encoding. Pure functions, safe to
// call from any thread.
#include "engine/texture/Texture2D.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Engine::ImageCodec {

struct DecodedImage {
    int width = 0;
    int height = 0;
    TextureFormat format = TextureFormat::RGBA32; // RGB24 for JPEG, RGBA32 for PNG, Alpha8 for grey PNG masks
    std::vector<uint8_t> pixels;                  // first row at the top, tightly packed
};

// The largest picture decoded, on a side and in all. The game's own are at most 2048 on a side
// (the shape atlas) and 720 x 960 (puzzle pictures); anything larger is refused as soon as its
// header is read, before any pixel memory is taken.
inline constexpr int MaxSide = 8192;
inline constexpr int64_t MaxPixels = 4096 * 4096;

enum class ImageKind { Unknown, Jpeg, Png };
ImageKind Sniff(std::span<const uint8_t> bytes);

// Decodes a JPEG or PNG; nullopt with a reason in *error on anything undecodable or too large.
std::optional<DecodedImage> Decode(std::span<const uint8_t> bytes, std::string* error = nullptr);

// Encodes tightly packed top-row-first RGBA32, RGB24 or Alpha8 pixels as PNG.
std::vector<uint8_t> EncodePng(int width, int height, TextureFormat format, std::span<const uint8_t> pixels);

// Encodes tightly packed top-row-first RGB24 or RGBA32 pixels (alpha dropped) as JPEG.
std::vector<uint8_t> EncodeJpeg(int width, int height, TextureFormat format, std::span<const uint8_t> pixels,
                                int quality = 90);

} // namespace Engine::ImageCodec

#pragma once
// PNG and JPEG files of the generated content (writing) and their checks (reading back).

#include "Canvas.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Quiltra::Gen {

struct DecodedImage {
    int width = 0, height = 0, channels = 0; // channels: 3 (RGB) or 4 (RGBA)
    std::vector<uint8_t> pixels;             // rows top first
};

// Writers throw std::runtime_error naming the file on failure.
void WritePng(const std::filesystem::path& file, const Canvas& canvas);
// A mask as a one-channel (8-bit grey) PNG holding the canvas's alpha; the game decodes it alpha only.
void WriteMaskPng(const std::filesystem::path& file, const Canvas& canvas);
void WriteJpeg(const std::filesystem::path& file, const Canvas& canvas, int quality);

// Readers return false (and leave image empty) when the file is missing or not a valid picture.
bool ReadPng(const std::filesystem::path& file, DecodedImage& image);
bool ReadJpeg(const std::filesystem::path& file, DecodedImage& image);

} // namespace Quiltra::Gen

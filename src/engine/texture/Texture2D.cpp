/*
 * Keeps a texture's whole mip chain in one byte buffer, level 0 first, and tracks its changes with
 * revision numbers. Pixel writes touch only level 0 in memory; Apply then rebuilds the smaller
 * levels and takes a new revision, which is how others notice the change. LoadImage replaces size,
 * format and pixels together and ends in the same Apply. ReleasePixels and RestorePixels move the
 * bytes out and back without a new revision, because the content stays the same.
 */
#include "engine/texture/Texture2D.h"

#include "engine/core/Log.h"
#include "engine/texture/ImageCodec.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>

namespace Engine {
namespace {

// Counts the levels down to 1 x 1, so a 720 x 960 picture gets bit_width(960) = 10.
int MipLevelsFor(int width, int height) {
    const auto side = static_cast<unsigned>(std::max({width, height, 1}));
    return std::bit_width(side); // floor(log2(side)) + 1
}

// One counter serves all textures, which keeps revisions unique between them. It is atomic because
// TextureDecoder builds textures on worker threads.
uint64_t NextRevision() {
    static std::atomic<uint64_t> counter{1};
    return counter++;
}

// Each side halves rounding down but stops at 1: a 5 x 3 RGB24 texture has 2 x 1 pixels at level
// 1, which is 6 bytes.
size_t LevelBytes(int width, int height, int level, int bpp) {
    const int w = std::max(1, width >> level);
    const int h = std::max(1, height >> level);
    return size_t(w) * size_t(h) * size_t(bpp);
}

// Box-filters one level into the next smaller one.
void Downsample(const uint8_t* src, int sw, int sh, uint8_t* dst, int bpp) {
    const int dw = std::max(1, sw >> 1), dh = std::max(1, sh >> 1);
    for (int y = 0; y < dh; ++y) {
        // The clamp matters when a side is already 1: both samples then come from the same row or
        // column, and the sum still has four terms.
        const int y0 = std::min(sh - 1, y * 2), y1 = std::min(sh - 1, y * 2 + 1);
        for (int x = 0; x < dw; ++x) {
            const int x0 = std::min(sw - 1, x * 2), x1 = std::min(sw - 1, x * 2 + 1);
            for (int c = 0; c < bpp; ++c) {
                const int sum = src[(size_t(y0) * sw + x0) * bpp + c] +
                                src[(size_t(y0) * sw + x1) * bpp + c] +
                                src[(size_t(y1) * sw + x0) * bpp + c] + src[(size_t(y1) * sw + x1) * bpp + c];
                // Adding 2 rounds to nearest instead of down: a sum of 6 gives 2, a sum of 5 gives
                // 1.
                dst[(size_t(y) * dw + x) * bpp + c] = static_cast<uint8_t>((sum + 2) / 4);
            }
        }
    }
}

} // namespace

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain)
    : width_(std::max(1, width)), height_(std::max(1, height)), format_(format), mipChain_(mipChain),
      revision_(NextRevision()), contentRevision_(revision_) {
    Allocate();
}

int Texture2D::BytesPerPixel(TextureFormat format) {
    switch (format) {
    case TextureFormat::RGBA32:
        return 4;
    case TextureFormat::RGB24:
        return 3;
    case TextureFormat::Alpha8:
        return 1;
    }
    return 4;
}

// The level count has to be set first, since rawDataSize sums over it.
void Texture2D::Allocate() {
    mipLevels_ = mipChain_ ? MipLevelsFor(width_, height_) : 1;
    pixels_.assign(rawDataSize(), 0);
}

// Worked out from the dimensions and not from the buffer, so the answer holds after ReleasePixels
// has emptied it.
size_t Texture2D::rawDataSize() const {
    if (destroyed_) return 0;
    const int bpp = BytesPerPixel(format_);
    size_t total = 0;
    for (int level = 0; level < mipLevels_; ++level)
        total += LevelBytes(width_, height_, level, bpp);
    return total;
}

// Readable textures keep their bytes because GetPixel and SetPixel index the buffer directly.
void Texture2D::ReleasePixels() {
    if (readable_ || destroyed_) return;
    pixels_.clear();
    pixels_.shrink_to_fit();
}

// Does nothing if the texture already has pixels, or if the byte count no longer fits its size and
// format.
void Texture2D::RestorePixels(const std::vector<uint8_t>& level0) {
    if (destroyed_ || hasPixels() || level0.size() != LevelBytes(width_, height_, 0, BytesPerPixel(format_)))
        return;
    pixels_.assign(rawDataSize(), 0);
    std::memcpy(pixels_.data(), level0.data(), level0.size());
    BuildMipmaps();
}

// Needs a filled buffer. For a 4 x 4 RGBA32 texture, level 0 takes bytes 0 to 63, level 1 starts
// at 64 and level 2 at 80.
void Texture2D::BuildMipmaps() {
    const int bpp = BytesPerPixel(format_);
    size_t offset = 0;
    for (int level = 0; level + 1 < mipLevels_; ++level) {
        const size_t size = LevelBytes(width_, height_, level, bpp);
        Downsample(pixels_.data() + offset, std::max(1, width_ >> level), std::max(1, height_ >> level),
                   pixels_.data() + offset + size, bpp);
        offset += size;
    }
}

// Coordinates outside the texture read the nearest edge pixel, whereas SetPixel ignores them. An
// unreadable texture gives the default colour, opaque black.
Color32 Texture2D::GetPixel(int x, int y) const {
    if (!readable_ || destroyed_) {
        Debug::LogError("Texture '" + name + "' is not readable");
        return {};
    }
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const int bpp = BytesPerPixel(format_);
    // Flips y, as rows are stored from the top: with height 4, y = 0 reads stored row 3.
    const uint8_t* p = pixels_.data() + (size_t(height_ - 1 - y) * width_ + x) * bpp;
    switch (format_) {
    case TextureFormat::RGBA32:
        return {p[0], p[1], p[2], p[3]};
    case TextureFormat::RGB24:
        return {p[0], p[1], p[2], 255};
    case TextureFormat::Alpha8:
        return {255, 255, 255, p[0]};
    }
    return {};
}

// Changes level 0 only; the mipmaps and the revision stay as they were until Apply.
void Texture2D::SetPixel(int x, int y, Color32 c) {
    if (!readable_ || destroyed_ || x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const int bpp = BytesPerPixel(format_);
    uint8_t* p = pixels_.data() + (size_t(height_ - 1 - y) * width_ + x) * bpp;
    switch (format_) {
    case TextureFormat::RGBA32:
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        break;
    case TextureFormat::RGB24:
        p[0] = c.r, p[1] = c.g, p[2] = c.b;
        break;
    case TextureFormat::Alpha8:
        p[0] = c.a;
        break;
    }
}

// The result runs from the bottom row up, the same order SetPixels32 takes.
std::vector<Color32> Texture2D::GetPixels32() const {
    std::vector<Color32> out;
    if (!readable_ || destroyed_) {
        Debug::LogError("Texture '" + name + "' is not readable");
        return out;
    }
    out.reserve(size_t(width_) * height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            out.push_back(GetPixel(x, y));
    return out;
}

void Texture2D::SetPixels32(const std::vector<Color32>& pixels) {
    if (pixels.size() != size_t(width_) * height_) {
        Debug::LogError("SetPixels32: pixel count does not match the texture size");
        return;
    }
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            SetPixel(x, y, pixels[size_t(y) * width_ + x]);
}

void Texture2D::Apply(bool updateMipmaps, bool makeNoLongerReadable) {
    if (destroyed_) return;
    // Without pixels here, BuildMipmaps would read and write an empty buffer.
    if (updateMipmaps && hasPixels()) BuildMipmaps();
    if (makeNoLongerReadable) readable_ = false;
    revision_ = contentRevision_ = NextRevision();
}

void Texture2D::ApplyAddition() {
    if (destroyed_) return;
    revision_ = NextRevision(); // no mipmaps: their texels would mix the new pixels with their neighbours
}

// Undecodable bytes leave the old size, pixels and revision untouched, because nothing is assigned
// before decoding succeeds.
bool Texture2D::LoadImage(std::span<const uint8_t> bytes, bool markNonReadable) {
    if (destroyed_) return false;
    std::string error;
    auto decoded = ImageCodec::Decode(bytes, &error);
    if (!decoded) return false;
    width_ = decoded->width;
    height_ = decoded->height;
    format_ = decoded->format;
    // With a mip chain, the buffer must be larger than the decoded picture, so level 0 is copied
    // in and Apply fills the rest. Otherwise the decoded buffer is taken over without a copy.
    if (mipChain_) {
        Allocate();
        std::memcpy(pixels_.data(), decoded->pixels.data(), decoded->pixels.size());
    } else {
        mipLevels_ = 1;
        pixels_ = std::move(decoded->pixels);
    }
    readable_ = true;
    Apply(true, markNonReadable);
    return true;
}

// The new revision tells caches that the old content is gone; width and height keep their values.
void Texture2D::Destroy() {
    destroyed_ = true;
    readable_ = false;
    pixels_.clear();
    pixels_.shrink_to_fit();
    revision_ = contentRevision_ = NextRevision();
}

} // namespace Engine

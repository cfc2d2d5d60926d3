/*
 * Samples a shape's alpha from the atlas into a coverage map, measures how deep each covered pixel
 * lies inside the shape, and derives the outline and the relief light from that depth. The maps
 * share one size and run bottom row first, while atlas data is stored top row first and flipped on
 * reading.
 */
#include "gameplay/render/ShapeShade.h"

#include <algorithm>
#include <cmath>

namespace Kestrim::Pazzim::Gameplay::Render {

namespace {

float AlphaAt(const Engine::Texture2D& t, int x, int y) {
    // Texels beyond the atlas count as empty, so sampling at its border fades out instead of
    // reading outside the data.
    if (x < 0 || y < 0 || x >= t.width() || y >= t.height()) return 0;
    const auto data = t.GetRawTextureData();
    const int bpp = Engine::Texture2D::BytesPerPixel(t.format());
    const size_t i = (static_cast<size_t>(t.height() - 1 - y) * t.width() + x) * bpp; // rows top first
    switch (t.format()) {
    case Engine::TextureFormat::RGBA32:
        return data[i + 3] / 255.f;
    case Engine::TextureFormat::Alpha8:
        return data[i] / 255.f;
    case Engine::TextureFormat::RGB24:
        return 1.f;
    }
    return 0;
}

// Blends the four nearest texels. Texel centres lie at half units, so u = 10.5 reads texel 10
// alone. Floor is needed for u below 0.5: at 0.25 the left neighbour must be -1, where a plain
// cast would give 0.
float SampleAlpha(const Engine::Texture2D& t, float u, float v) {
    const float fx = u - 0.5f, fy = v - 0.5f;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - x0, ty = fy - y0;
    const float a = AlphaAt(t, x0, y0) * (1 - tx) + AlphaAt(t, x0 + 1, y0) * tx;
    const float b = AlphaAt(t, x0, y0 + 1) * (1 - tx) + AlphaAt(t, x0 + 1, y0 + 1) * tx;
    return a * (1 - ty) + b * ty;
}

// Distance of every inside pixel to the nearest outside pixel (chamfer 1 / sqrt 2, two passes).
std::vector<float> InsideDistance(const std::vector<uint8_t>& coverage, int w, int h) {
    constexpr float kInf = 1e9f, kDiag = 1.41421356f;
    std::vector<float> d(coverage.size());
    for (size_t i = 0; i < d.size(); ++i)
        d[i] = coverage[i] >= 128 ? kInf : 0;
    // Beyond the map counts as outside, so a shape touching the border gets an edge there too.
    auto at = [&](int x, int y) { return x < 0 || y < 0 || x >= w || y >= h ? 0.f : d[y * w + x]; };
    // This pass carries distances from the left and from the row below in index order; the second
    // brings them from the opposite sides. Both are needed: across a long strip five pixels wide
    // they end as 1, 2, 3, 2, 1.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float& v = d[y * w + x];
            if (v == 0) continue;
            v = std::min(
                {v, at(x - 1, y) + 1, at(x, y - 1) + 1, at(x - 1, y - 1) + kDiag, at(x + 1, y - 1) + kDiag});
        }
    for (int y = h - 1; y >= 0; --y)
        for (int x = w - 1; x >= 0; --x) {
            float& v = d[y * w + x];
            if (v == 0) continue;
            v = std::min(
                {v, at(x + 1, y) + 1, at(x, y + 1) + 1, at(x + 1, y + 1) + kDiag, at(x - 1, y + 1) + kDiag});
        }
    // Pixels half covered sit on the edge itself.
    for (size_t i = 0; i < d.size(); ++i)
        if (coverage[i] >= 128) d[i] -= 0.5f;
    return d;
}

} // namespace

ShapeShade ShapeShade::Build(const Engine::Texture2D& atlas, Engine::Rect g, const ShadeOptions& o) {
    ShapeShade s;
    // At least one pixel each way, so the divisions by width and height below are valid.
    s.width_ = std::max(1, o.width);
    s.height_ = std::max(1, o.height);
    const int w = s.width_, h = s.height_;
    const size_t n = static_cast<size_t>(w) * h;
    s.coverage_.resize(n);
    s.light_.assign(n, 0);
    s.outline_.assign(n, 0);

    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Samples at pixel centres: a region 64 texels wide drawn 32 pixels wide steps by 2
            // texels, starting 1 texel in.
            const float u = g.x + (x + 0.5f) * g.width / w, v = g.y + (y + 0.5f) * g.height / h;
            s.coverage_[y * w + x] =
                static_cast<uint8_t>(std::lround(std::clamp(SampleAlpha(atlas, u, v), 0.f, 1.f) * 255));
        }

    const std::vector<float> d = InsideDistance(s.coverage_, w, h);
    // The relief band is 7% of the shorter side but no less than 2 pixels: 7 for a side of 100, 2
    // for a side of 20.
    const float bevel = std::max(2.f, 0.07f * std::min(w, h));
    auto dist = [&](int x, int y) { return d[std::clamp(y, 0, h - 1) * w + std::clamp(x, 0, w - 1)]; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y) * w + x;
            if (s.coverage_[i] == 0) continue;
            const float di = std::max(0.f, d[i]);
            // The half pixel softens the inner end of the line. With outlinePixels = 2, depths 0.5
            // and 1.5 get the full 230 and depth 2.5 gets 0.
            if (o.outlinePixels > 0)
                s.outline_[i] = static_cast<uint8_t>(std::clamp(o.outlinePixels - di + 0.5f, 0.f, 1.f) * 230);
            if (o.relief && di < bevel) {
                // The distance grows inwards; its gradient against a light from the top left.
                const float gx = dist(x + 1, y) - dist(x - 1, y), gy = dist(x, y + 1) - dist(x, y - 1);
                const float len = std::sqrt(gx * gx + gy * gy);
                // Where the depths on both sides are equal there is no slope to light, and
                // dividing by len would fail.
                if (len > 0) {
                    // Rows run upwards, so gy is negative at a top edge and subtracting it
                    // brightens that edge. The result runs from 1 facing the top left to -1 facing
                    // the bottom right.
                    const float facing = (gx - gy) / (len * 1.41421356f);
                    const float falloff = 1 - di / bevel;
                    // The light fades to nothing at the inner end of the band. On a straight left
                    // edge at depth 0.5 with a band of 7, 0.707 * 0.929 * 70 gives 46; the right
                    // edge gets -46.
                    s.light_[i] = static_cast<int16_t>(std::lround(facing * falloff * 70));
                }
            }
        }
    return s;
}

} // namespace Kestrim::Pazzim::Gameplay::Render

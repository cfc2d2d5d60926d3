// The pixel loops below vectorise only at the higher optimisation level; they decide how fast a
// field is generated.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("O3")
#endif
#include "engine/render/ShadedCompose.h"

#include "engine/render/DeviceTextures.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Engine::Render {

namespace {

// Where one output column or row samples the source: the two texels and the weight of the second.
struct Tap {
    int a, b;   // texel index (columns from the left, rows up from the bottom)
    uint32_t t; // 0..256
};

// Bilinear taps of `count` outputs over [start, start + length) of a source axis of `size` texels:
// sample centres mapped onto the range, clamped to the source.
std::vector<Tap> Taps(float start, float length, int count, int size) {
    std::vector<Tap> taps(static_cast<size_t>(count));
    const float step = length / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
        const float f = std::clamp(start + (static_cast<float>(i) + 0.5f) * step - 0.5f, 0.f,
                                   static_cast<float>(size - 1));
        const int a = static_cast<int>(f);
        taps[i] = {a, std::min(a + 1, size - 1), static_cast<uint32_t>((f - static_cast<float>(a)) * 256)};
    }
    return taps;
}

// The source texels the composition reads: rows top first, `stride` bytes apart, starting at
// column `left` and at row `top` (counted up from the bottom of the whole source).
struct Window {
    const uint8_t* pixels;
    size_t stride;
    int left, top;
};

void ComposeRows(const Window& src, int bpp, const std::vector<Tap>& cols, const std::vector<Tap>& rows,
                 const ShadeMaps& m, uint8_t* dst) {
    const int w = m.width, h = m.height;
    const int line[3] = {m.outlineColor.r, m.outlineColor.g, m.outlineColor.b};
    // Byte offsets of each column's two texels within the window's rows.
    std::vector<uint32_t> offsets(static_cast<size_t>(w) * 2);
    size_t first = SIZE_MAX, last = 0;
    for (int x = 0; x < w; ++x) {
        offsets[2 * x] = static_cast<uint32_t>((cols[x].a - src.left) * bpp);
        offsets[2 * x + 1] = static_cast<uint32_t>((cols[x].b - src.left) * bpp);
        first = std::min<size_t>(first, offsets[2 * x]);
        last = std::max<size_t>(last, offsets[2 * x + 1] + 3);
    }
    // The two source rows under an output row, blended once per row (8.8 fixed point).
    std::vector<uint16_t> blended(last);
    for (int y = 0; y < h; ++y) {
        const Tap& r = rows[y];
        const uint32_t ty = r.t, uy = 256 - ty;
        const uint8_t* row0 = src.pixels + static_cast<size_t>(src.top - r.a) * src.stride;
        const uint8_t* row1 = src.pixels + static_cast<size_t>(src.top - r.b) * src.stride;
        for (size_t k = first; k < last; ++k)
            blended[k] = static_cast<uint16_t>(row0[k] * uy + row1[k] * ty);
        const size_t base = static_cast<size_t>(y) * w;
        uint8_t* out = dst + static_cast<size_t>(h - 1 - y) * w * 4; // the target stores the top row first
        for (int x = 0; x < w; ++x, out += 4) {
            const size_t i = base + x;
            const uint32_t cov = m.coverage[i];
            if (cov == 0) {
                std::memset(out, 0, 4);
                continue;
            }
            const uint32_t tx = cols[x].t, ux = 256 - tx;
            const uint16_t *l = blended.data() + offsets[2 * x], *rr = blended.data() + offsets[2 * x + 1];
            uint32_t v[3];
            for (int k = 0; k < 3; ++k)
                v[k] = (l[k] * ux + rr[k] * tx) >> 16;
            const int add = m.light[i], o = m.outline[i];
            if (add | o) // the edge band: relief, then the outline over it
                for (int k = 0; k < 3; ++k) {
                    int e = std::clamp(static_cast<int>(v[k]) + add, 0, 255);
                    v[k] = static_cast<uint32_t>(e + (((line[k] - e) * o) >> 8));
                }
            out[0] = static_cast<uint8_t>(v[0]);
            out[1] = static_cast<uint8_t>(v[1]);
            out[2] = static_cast<uint8_t>(v[2]);
            out[3] = static_cast<uint8_t>(cov);
        }
    }
}

} // namespace

bool ComposeShaded(const Texture2D& source, Rect region, const ShadeMaps& m, Texture2D& target) {
    if (source.destroyed() || source.format() == TextureFormat::Alpha8) return false;
    const int w = m.width, h = m.height;
    const size_t n = static_cast<size_t>(std::max(w, 0)) * std::max(h, 0);
    if (n == 0 || m.coverage.size() != n || m.light.size() != n || m.outline.size() != n ||
        target.width() != w || target.height() != h || target.format() != TextureFormat::RGBA32 ||
        !target.isReadable() || target.GetRawTextureData().size() < n * 4)
        return false;

    const int bpp = Texture2D::BytesPerPixel(source.format());
    const int pw = source.width(), ph = source.height();
    const std::vector<Tap> cols = Taps(region.x, region.width, w, pw);
    const std::vector<Tap> rows = Taps(region.y, region.height, h, ph);
    int left = pw, right = 0, bottom = ph, top = 0;
    for (const Tap& c : cols)
        left = std::min(left, c.a), right = std::max(right, c.b);
    for (const Tap& r : rows)
        bottom = std::min(bottom, r.a), top = std::max(top, r.b);

    Window window{};
    std::vector<uint8_t> copy; // the engine's own copy of the texels read, dropped on return
    if (source.hasPixels()) {
        window = {source.GetRawTextureData().data(), static_cast<size_t>(pw) * bpp, 0, ph - 1};
    } else {
        // Only the rows and columns the region reads, from the device (rows top first).
        const IntRect area{left, ph - 1 - top, right - left + 1, top - bottom + 1};
        if (!ReadPixelsOf(source, area, copy)) return false;
        window = {copy.data(), static_cast<size_t>(area.w) * bpp, left, top};
    }
    ComposeRows(window, bpp, cols, rows, m, target.GetRawTextureDataMutable().data());
    target.Apply(false);
    return true;
}

} // namespace Engine::Render

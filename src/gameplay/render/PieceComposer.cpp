// The pixel loops below vectorise only at the higher optimisation level; they decide how fast a
// field is generated.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("O3")
#endif
#include "gameplay/render/PieceComposer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace Kestrim::Pazzim::Gameplay::Render {

namespace {

// Where each output column samples the picture: the two texel offsets and the weight of the second.
struct Column {
    uint32_t a, b; // byte offsets within a row
    uint32_t t;    // 0..256
};

void ComposeRows(const uint8_t* src, size_t stride, int ph, Engine::Rect region, const ShapeShade& shade,
                 const std::vector<Column>& cols, uint8_t* dst) {
    const int w = shade.width(), h = shade.height();
    const uint8_t* coverage = shade.coverage().data();
    const int16_t* light = shade.light().data();
    const uint8_t* outline = shade.outline().data();
    const int line[3] = {kOutlineColor.r, kOutlineColor.g, kOutlineColor.b};
    const float sy = region.height / static_cast<float>(h);
    // The two picture rows under an output row, blended once per row (8.8 fixed point).
    const size_t first = cols.front().a, last = cols.back().b + 3;
    std::vector<uint16_t> blended(stride);
    for (int y = 0; y < h; ++y) {
        const float fy = std::clamp(region.y + (static_cast<float>(y) + 0.5f) * sy - 0.5f, 0.f,
                                    static_cast<float>(ph - 1));
        const int y0 = static_cast<int>(fy), y1 = std::min(y0 + 1, ph - 1);
        const uint32_t ty = static_cast<uint32_t>((fy - static_cast<float>(y0)) * 256), uy = 256 - ty;
        // Rows are stored first row at the top; y counts up from the bottom.
        const uint8_t* row0 = src + static_cast<size_t>(ph - 1 - y0) * stride;
        const uint8_t* row1 = src + static_cast<size_t>(ph - 1 - y1) * stride;
        for (size_t k = first; k < last; ++k)
            blended[k] = static_cast<uint16_t>(row0[k] * uy + row1[k] * ty);
        const size_t base = static_cast<size_t>(y) * w;
        uint8_t* out = dst + static_cast<size_t>(h - 1 - y) * w * 4;
        for (int x = 0; x < w; ++x, out += 4) {
            const size_t i = base + x;
            const uint32_t cov = coverage[i];
            if (cov == 0) {
                std::memset(out, 0, 4);
                continue;
            }
            const Column& c = cols[x];
            const uint32_t ux = 256 - c.t, tx = c.t;
            const uint16_t *l = blended.data() + c.a, *r = blended.data() + c.b;
            uint32_t v[3];
            for (int k = 0; k < 3; ++k)
                v[k] = (l[k] * ux + r[k] * tx) >> 16;
            const int add = light[i], o = outline[i];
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

bool ComposePiece(const Engine::Texture2D& picture, Engine::Rect region, const ShapeShade& shade,
                  Engine::Texture2D& target) {
    if (picture.destroyed() || !picture.isReadable() || picture.width() <= 0 || picture.height() <= 0)
        return false;
    const auto format = picture.format();
    if (format == Engine::TextureFormat::Alpha8) return false;
    const int w = shade.width(), h = shade.height();
    if (target.width() != w || target.height() != h || target.format() != Engine::TextureFormat::RGBA32)
        return false;

    const int bpp = Engine::Texture2D::BytesPerPixel(format);
    const int pw = picture.width(), ph = picture.height();
    // Bilinear sampling: sample centres mapped onto the region, clamped to the picture.
    std::vector<Column> cols(static_cast<size_t>(w));
    const float sx = region.width / static_cast<float>(w);
    for (int x = 0; x < w; ++x) {
        const float fx = std::clamp(region.x + (static_cast<float>(x) + 0.5f) * sx - 0.5f, 0.f,
                                    static_cast<float>(pw - 1));
        const int x0 = static_cast<int>(fx), x1 = std::min(x0 + 1, pw - 1);
        cols[x] = {static_cast<uint32_t>(x0 * bpp), static_cast<uint32_t>(x1 * bpp),
                   static_cast<uint32_t>((fx - static_cast<float>(x0)) * 256)};
    }
    const uint8_t* src = picture.GetRawTextureData().data();
    const size_t stride = static_cast<size_t>(pw) * bpp;
    uint8_t* dst = target.GetRawTextureDataMutable().data();
    ComposeRows(src, stride, ph, region, shade, cols, dst);
    target.Apply(false);
    return true;
}

} // namespace Kestrim::Pazzim::Gameplay::Render

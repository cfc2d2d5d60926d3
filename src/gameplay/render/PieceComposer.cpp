#include "gameplay/render/PieceComposer.h"

#include <algorithm>
#include <cmath>

namespace Kestrim::Pazzim::Gameplay::Render {

bool ComposePiece(const Engine::Texture2D& picture, Engine::Rect region, const ShapeShade& shade,
                  Engine::Texture2D& target) {
    if (picture.destroyed() || !picture.isReadable() || picture.width() <= 0 || picture.height() <= 0) return false;
    const int bpp = Engine::Texture2D::BytesPerPixel(picture.format());
    if (picture.format() == Engine::TextureFormat::Alpha8) return false;
    const int w = shade.width(), h = shade.height();
    if (target.width() != w || target.height() != h || target.format() != Engine::TextureFormat::RGBA32) return false;

    const auto src = picture.GetRawTextureData();
    const auto dst = target.GetRawTextureDataMutable();
    const int pw = picture.width(), ph = picture.height();
    const size_t stride = static_cast<size_t>(pw) * bpp;
    const auto& coverage = shade.coverage();
    const auto& light = shade.light();
    const auto& outline = shade.outline();

    // Bilinear sampling in 16.16 fixed point; sample centres mapped onto the region.
    const float sx = region.width / w, sy = region.height / h;
    const int64_t stepX = std::llround(sx * 65536.0);
    for (int y = 0; y < h; ++y) {
        const float fy = std::clamp(region.y + (y + 0.5f) * sy - 0.5f, 0.f, ph - 1.f);
        const int y0 = static_cast<int>(fy), y1 = std::min(y0 + 1, ph - 1);
        const int ty = static_cast<int>((fy - y0) * 256);
        const uint8_t* row0 = src.data() + y0 * stride;
        const uint8_t* row1 = src.data() + y1 * stride;
        int64_t fx = std::llround((region.x + 0.5f * sx - 0.5f) * 65536.0);
        const int64_t maxFx = static_cast<int64_t>(pw - 1) << 16;
        for (int x = 0; x < w; ++x, fx += stepX) {
            const size_t i = static_cast<size_t>(y) * w + x;
            uint8_t* out = dst.data() + i * 4;
            const int cov = coverage[i];
            if (cov == 0) {
                out[0] = out[1] = out[2] = out[3] = 0;
                continue;
            }
            const int64_t cx = std::clamp<int64_t>(fx, 0, maxFx);
            const int x0 = static_cast<int>(cx >> 16), x1 = std::min(x0 + 1, pw - 1);
            const int tx = static_cast<int>((cx >> 8) & 0xFF);
            const uint8_t* a = row0 + x0 * bpp;
            const uint8_t* b = row0 + x1 * bpp;
            const uint8_t* c = row1 + x0 * bpp;
            const uint8_t* d = row1 + x1 * bpp;
            const int add = light[i], o = outline[i];
            const uint8_t lineColor[3] = {kOutlineColor.r, kOutlineColor.g, kOutlineColor.b};
            for (int k = 0; k < 3; ++k) {
                const int top = a[k] * (256 - tx) + b[k] * tx;
                const int bottom = c[k] * (256 - tx) + d[k] * tx;
                int v = ((top * (256 - ty) + bottom * ty) >> 16) + add;
                v = std::clamp(v, 0, 255);
                out[k] = static_cast<uint8_t>(v + (((lineColor[k] - v) * o) >> 8));
            }
            out[3] = static_cast<uint8_t>(cov);
        }
    }
    target.Apply(false);
    return true;
}

} // namespace Kestrim::Pazzim::Gameplay::Render

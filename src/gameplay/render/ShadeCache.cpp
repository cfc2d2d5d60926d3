/*
 * Builds shades and one-colour silhouettes on demand and keeps them in two maps until Clear. A
 * silhouette takes its coverage from a plain shade obtained through Get, so making one can also
 * add an entry to the shades.
 */
#include "gameplay/render/ShadeCache.h"

namespace Kestrim::Pazzim::Gameplay::Render {

// The reference stays valid while other shapes are added, since std::map does not move its
// entries; Clear ends it.
const ShapeShade& ShadeCache::Get(const Engine::TexturePtr& atlas, Engine::Color so, const ShadeOptions& o) {
    const Key key{atlas.get(), so.r, so.g, so.b, so.a, o.width, o.height, o.outlinePixels, o.relief};
    auto it = shades_.find(key);
    if (it == shades_.end()) {
        const float W = static_cast<float>(atlas->width()), H = static_cast<float>(atlas->height());
        // Turns normalised values into atlas texels: (0.25, 0.5, 0.5, 0) on a 1024 by 512 atlas
        // gives x 512, y 0, width 256, height 256.
        const Engine::Rect maskRect{so.b * W, so.a * H, so.r * W, so.g * H};
        it = shades_.emplace(key, ShapeShade::Build(*atlas, maskRect, o)).first;
    }
    return it->second;
}

Engine::TexturePtr ShadeCache::Silhouette(const Engine::TexturePtr& atlas, Engine::Color so, int width,
                                          int height, Engine::Color color) {
    const Key key{atlas.get(), so.r, so.g, so.b, so.a, width, height, color.r + color.g * 3 + color.b * 7,
                  false};
    // Makes an empty slot on first use, filled through this reference. The call to Get below
    // changes only the other map.
    auto& texture = silhouettes_[key];
    if (texture) return texture;
    const ShapeShade& shade = Get(atlas, so, {width, height, 0, false});
    texture =
        std::make_shared<Engine::Texture2D>(shade.width(), shade.height(), Engine::TextureFormat::RGBA32);
    const Engine::Color32 c{static_cast<uint8_t>(color.r * 255), static_cast<uint8_t>(color.g * 255),
                            static_cast<uint8_t>(color.b * 255), 255};
    auto px = texture->GetRawTextureDataMutable();
    const auto& coverage = shade.coverage(); // bottom row first; the texture stores the top row first
    const int w = shade.width(), h = shade.height();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Flips the rows: with h = 4, coverage row 0 goes to texture row 3.
            const size_t i = static_cast<size_t>(y) * w + x, o = (static_cast<size_t>(h - 1 - y) * w + x) * 4;
            px[o] = c.r;
            px[o + 1] = c.g;
            px[o + 2] = c.b;
            px[o + 3] = static_cast<uint8_t>(coverage[i] * c.a / 255);
        }
    texture->Apply(false);
    return texture;
}

} // namespace Kestrim::Pazzim::Gameplay::Render

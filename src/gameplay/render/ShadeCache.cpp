#include "gameplay/render/ShadeCache.h"

namespace Kestrim::Pazzim::Gameplay::Render {

const ShapeShade& ShadeCache::Get(const Engine::TexturePtr& atlas, Engine::Color so, const ShadeOptions& o) {
    const Key key{atlas.get(), so.r, so.g, so.b, so.a, o.width, o.height, o.outlinePixels, o.relief};
    auto it = shades_.find(key);
    if (it == shades_.end()) {
        const float W = static_cast<float>(atlas->width()), H = static_cast<float>(atlas->height());
        const Engine::Rect maskRect{so.b * W, so.a * H, so.r * W, so.g * H};
        it = shades_.emplace(key, ShapeShade::Build(*atlas, maskRect, o)).first;
    }
    return it->second;
}

} // namespace Kestrim::Pazzim::Gameplay::Render

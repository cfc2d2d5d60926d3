#pragma once
// The shades of the shapes of one field, built on first use: same-shaped pieces share a size, so
// a field needs one shade per shape (and one more per shape for locked pieces).
#include "engine/core/Math.h"
#include "engine/texture/Texture2D.h"
#include "gameplay/render/ShapeShade.h"

#include <map>
#include <memory>
#include <tuple>

namespace Kestrim::Pazzim::Gameplay::Render {

class ShadeCache {
public:
    // maskScaleOffset: (width, height, x, y) of the shape in the atlas, normalised.
    const ShapeShade& Get(const Engine::TexturePtr& atlas, Engine::Color maskScaleOffset,
                          const ShadeOptions& options);
    // The shape filled with one colour at a drawing size (the hole at a home place), shared by the
    // places of one shape.
    Engine::TexturePtr Silhouette(const Engine::TexturePtr& atlas, Engine::Color maskScaleOffset, int width,
                                  int height, Engine::Color color);
    void Clear() {
        shades_.clear();
        silhouettes_.clear();
    }
    size_t size() const { return shades_.size(); }

private:
    using Key = std::tuple<const Engine::Texture2D*, float, float, float, float, int, int, float, bool>;
    std::map<Key, ShapeShade> shades_;
    std::map<Key, Engine::TexturePtr> silhouettes_;
};

using ShadeCachePtr = std::shared_ptr<ShadeCache>;

} // namespace Kestrim::Pazzim::Gameplay::Render

#pragma once
// A rectangle of a texture drawn as one picture: pivot (0..1 inside the rectangle), pixels per
// unit, and an optional 9-slice border (left, bottom, right, top in pixels) for sliced drawing.
#include "engine/core/Math.h"
#include "engine/texture/Texture2D.h"

#include <memory>
#include <string>

namespace Engine {

struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool operator==(const SpriteBorder&) const = default;
    bool empty() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
};

class Sprite {
public:
    // rect is in texture pixels, y from the bottom row; it is clipped to the texture.
    static std::shared_ptr<Sprite> Create(TexturePtr texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100.0f, SpriteBorder border = {});
    // The whole texture, centred pivot.
    static std::shared_ptr<Sprite> Create(TexturePtr texture);

    const TexturePtr& texture() const { return texture_; }
    Rect rect() const { return rect_; }
    Vector2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    SpriteBorder border() const { return border_; }
    Vector2 size() const { return rect_.size(); } // in pixels
    Rect uv() const;                              // rect in 0..1 texture coordinates
    bool valid() const { return texture_ && !texture_->destroyed(); }
    std::string name;

private:
    Sprite(TexturePtr texture, Rect rect, Vector2 pivot, float ppu, SpriteBorder border);

    TexturePtr texture_;
    Rect rect_;
    Vector2 pivot_;
    float pixelsPerUnit_;
    SpriteBorder border_;
};

using SpritePtr = std::shared_ptr<Sprite>;

} // namespace Engine

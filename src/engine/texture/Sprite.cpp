/*
 * Builds sprites through Create, which clips the requested rectangle to the texture before the
 * private constructor stores it, so uv stays within 0..1 when it divides by the texture's size.
 */
#include "engine/texture/Sprite.h"

namespace Engine {

// A zero or negative ppu falls back to 100.
Sprite::Sprite(TexturePtr texture, Rect rect, Vector2 pivot, float ppu, SpriteBorder border)
    : texture_(std::move(texture)), rect_(rect), pivot_(pivot), pixelsPerUnit_(ppu > 0 ? ppu : 100.0f),
      border_(border) {}

std::shared_ptr<Sprite> Sprite::Create(TexturePtr texture, Rect rect, Vector2 pivot, float pixelsPerUnit,
                                       SpriteBorder border) {
    if (!texture) return nullptr;
    const float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
    // The far edges are clamped no lower than the near ones, so sizes never go negative: on a
    // 100-wide texture, a span from -10 to 40 becomes 0 to 40.
    const float x0 = std::clamp(rect.x, 0.0f, tw), y0 = std::clamp(rect.y, 0.0f, th);
    const float x1 = std::clamp(rect.xMax(), x0, tw), y1 = std::clamp(rect.yMax(), y0, th);
    auto sprite = std::shared_ptr<Sprite>(
        new Sprite(std::move(texture), Rect(x0, y0, x1 - x0, y1 - y0), pivot, pixelsPerUnit, border));
    sprite->name = sprite->texture_->name;
    return sprite;
}

std::shared_ptr<Sprite> Sprite::Create(TexturePtr texture) {
    if (!texture) return nullptr;
    const Rect whole(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    return Create(std::move(texture), whole);
}

Rect Sprite::uv() const {
    const float tw = static_cast<float>(texture_->width()), th = static_cast<float>(texture_->height());
    return {rect_.x / tw, rect_.y / th, rect_.width / tw, rect_.height / th};
}

} // namespace Engine

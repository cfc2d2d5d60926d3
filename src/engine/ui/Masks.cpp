/*
 * Works out what each mask covers: a clip rectangle from the object's transform, or a texture with
 * the uv to read it by.
 */
#include "engine/ui/Masks.h"

#include "engine/core/GameObject.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"

namespace Engine::UI {

Rect RectMask2D::WorldClip() const {
    return transform().worldRect();
}

TexturePtr SoftMask::MaskTexture(Rect& uv) const {
    uv = {0, 0, 1, 1};
    // A whole texture keeps the full 0..1 uv; the sprite path narrows it.
    if (texture && !texture->destroyed()) return texture;
    SpritePtr s = sprite;
    if (!s)
        if (auto* image = GetComponent<Image>()) s = image->sprite;
    if (!s || !s->valid()) return nullptr;
    uv = s->uv();
    return s->texture();
}

void SoftMask::Deserialize(TemplateReader& reader) {
    if (reader.Has("sprite")) sprite = reader.Sprite("sprite");
    reader.Read("showMaskGraphic", showMaskGraphic);
}

} // namespace Engine::UI

#pragma once
// The quad that draws a piece's part of the picture. It composes the piece's look (picture through
// the shape, outline, relief) into its own texture from the field's shared material and the
// piece's property block, and shows it through an image on its object. Recomposes when the block
// changes; enabling and disabling it shows and hides the piece.
#include "engine/core/Behaviour.h"
#include "engine/render/Material.h"
#include "engine/texture/Sprite.h"
#include "gameplay/render/ShadeCache.h"

namespace Engine::UI {
class Image;
}

namespace Kestrim::Pazzim::Gameplay {

class PieceMesh : public Engine::Behaviour {
public:
    // Shared by every piece of a field: "_MaskTex" (shape atlas), "_PictureTex" (the picture),
    // "_PictureRect" (the part of the picture laid over the field: x, y, width, height in texels)
    // and "_PixelsPerUnit" (texture pixels per canvas unit).
    Engine::MaterialPtr sharedMaterial;
    Render::ShadeCachePtr shades; // shape shades of the field

    void SetPropertyBlock(const Engine::MaterialPropertyBlock& block);
    const Engine::MaterialPropertyBlock& propertyBlock() const { return block_; }
    // The composed look (null until a block with a picture has been set).
    const Engine::TexturePtr& look() const { return look_; }
    // Composes again from the current material and block; false when there is nothing to draw from.
    bool Recompose();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::UI::Image* EnsureImage();

    Engine::MaterialPropertyBlock block_;
    Engine::TexturePtr look_;
    Engine::Ref<Engine::UI::Image> image_;
};

} // namespace Kestrim::Pazzim::Gameplay

/*
 * Shows a piece as a texture composed on the CPU and displayed by an Image on the same object.
 * Recompose takes the shape and picture area from the property block, the textures from the shared
 * material and the shading from the shade cache. SetPropertyBlock recomposes by itself; after a
 * change to the material or the object's size, Recompose has to be called.
 */
#include "gameplay/PieceMesh.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "gameplay/render/PieceComposer.h"

#include <cmath>

namespace Kestrim::Pazzim::Gameplay {

namespace {
// Outline pixels per canvas unit of outline distance.
constexpr float kOutlineScale = 1.5f;
} // namespace

// An Image already on the object is adopted before a new one is added, and the reference is kept
// for later calls. Either way it stops being a raycast target.
Engine::UI::Image* PieceMesh::EnsureImage() {
    if (auto* image = image_.get()) return image;
    auto* image = GetComponent<Engine::UI::Image>();
    if (!image) image = gameObject()->AddComponent<Engine::UI::Image>();
    image->raycastTarget = false;
    image_ = image;
    return image;
}

void PieceMesh::Awake() {
    // Carries over the component's own state, so a mesh that starts disabled does not show its
    // Image.
    EnsureImage()->SetEnabled(enabled());
}
void PieceMesh::OnEnable() {
    EnsureImage()->SetEnabled(true);
}
void PieceMesh::OnDisable() {
    // Uses the kept reference and not EnsureImage, so disabling never adds an Image.
    if (auto* image = image_.get()) image->SetEnabled(false);
}

void PieceMesh::SetPropertyBlock(const Engine::MaterialPropertyBlock& block) {
    block_ = block;
    Recompose();
}

bool PieceMesh::Recompose() {
    // A block without the shape's place in the atlas (a fresh piece) has nothing to draw yet.
    if (!sharedMaterial || !shades || !block_.HasVector("_MaskScaleOffset")) return false;
    const Engine::TexturePtr atlas = sharedMaterial->GetTexture("_MaskTex");
    const Engine::TexturePtr picture = sharedMaterial->GetTexture("_PictureTex");
    // These early returns come before the Image is touched, so it keeps the sprite it had.
    if (!atlas || !picture || picture->destroyed() || atlas->destroyed()) return false;
    const float ppu = sharedMaterial->GetFloat("_PixelsPerUnit", 1);
    // The Color serves as a plain vector: r and g are the left and bottom edges, b and a the width
    // and height. Without the value the whole picture is used.
    const Engine::Color crop = sharedMaterial->GetVector(
        "_PictureRect", {0, 0, static_cast<float>(picture->width()), static_cast<float>(picture->height())});

    // The quad's size on screen decides the look's resolution.
    const Engine::Rect r = transform().rect();
    const Engine::Vector3 s = transform().lossyScale();
    // A quad 100 x 80 at scale 1.5 with 2 pixels per unit gives 300 x 240. The absolute value
    // allows for mirrored scales, and the floor of 1 keeps the texture from having no pixels.
    const int w = std::max(1, static_cast<int>(std::lround(std::fabs(r.width * s.x) * ppu)));
    const int h = std::max(1, static_cast<int>(std::lround(std::fabs(r.height * s.y) * ppu)));

    // The block's value wins over the material's, and 0 applies when neither has one; the relief
    // switch below is looked up the same way.
    const float outline =
        block_.GetFloat("_OutlineDistance", sharedMaterial->GetFloat("_OutlineDistance", 0));
    const bool relief =
        block_.GetFloat("_ReliefDisabled", sharedMaterial->GetFloat("_ReliefDisabled", 0)) != 1;
    const Engine::Color mask = block_.GetVector("_MaskScaleOffset", {1, 1, 0, 0});
    const Engine::Color area = block_.GetVector("_PictureScaleOffset", {1, 1, 0, 0});
    const Render::ShapeShade& shade = shades->Get(atlas, mask, {w, h, outline * ppu * kOutlineScale, relief});
    // The area is in fractions of the crop, scale in r and g, offset in b and a. Crop {100, 0,
    // 600, 800} with area {0.25, 0.5, 0.5, 0.25} gives x 400, y 200 and a size of 150 x 400.
    const Engine::Rect region{crop.r + area.b * crop.b, crop.g + area.a * crop.a, area.r * crop.b,
                              area.g * crop.a};

    Engine::UI::Image* image = EnsureImage();
    // At an unchanged size the texture is kept and its pixels are composed anew, so the sprite can
    // stay. The answer is stored because look_ is replaced before the sprite test needs it.
    const bool fresh = !look_ || look_->width() != w || look_->height() != h;
    if (fresh) look_ = std::make_shared<Engine::Texture2D>(w, h, Engine::TextureFormat::RGBA32);
    if (!Render::ComposePiece(*picture, region, shade, *look_)) return false;
    if (fresh || !image->sprite || image->sprite->texture() != look_)
        image->sprite = Engine::Sprite::Create(look_);
    return true;
}

} // namespace Kestrim::Pazzim::Gameplay

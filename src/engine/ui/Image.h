#pragma once
// A sprite (or a plain colour) drawn in the rectangle: simple, 9-sliced, tiled or filled by an
// amount (horizontal, vertical or radial). With an alpha hit-test threshold, pointer hits on
// parts of the sprite more transparent than the threshold pass through to what lies below.
#include "engine/texture/Sprite.h"
#include "engine/ui/Graphic.h"

namespace Engine::UI {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // Fill origins: Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial90: 0 bottom left,
    // 1 top left, 2 top right, 3 bottom right. Radial180 and Radial360: 0 bottom, 1 left, 2 top, 3 right.

    SpritePtr sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool fillCenter = true;
    bool preserveAspect = false;
    float alphaHitTestMinimumThreshold = 0; // 0: the whole rectangle hits
    float pixelsPerUnitMultiplier = 1;

    void SetFillAmount(float amount) { fillAmount = Mathf::Clamp01(amount); }
    void SetNativeSize(); // the rectangle takes the sprite's size in canvas units

    void Populate(Render::DrawList& list, const Color& tint) override;
    bool IsRaycastLocationValid(Vector2 world) const override;
    void Deserialize(TemplateReader& reader) override;

    // The part of the rectangle the sprite covers (less than all of it with preserveAspect).
    Rect DrawnRect() const;

private:
    void AddLocal(Render::DrawList& list, std::vector<Render::Vertex>& vertices,
                  const std::vector<uint16_t>& indices) const;
    void BuildSimple(std::vector<Render::Vertex>& v, std::vector<uint16_t>& idx, Color32 c) const;
    void BuildSliced(std::vector<Render::Vertex>& v, std::vector<uint16_t>& idx, Color32 c) const;
    void BuildTiled(std::vector<Render::Vertex>& v, std::vector<uint16_t>& idx, Color32 c) const;
    void BuildFilled(std::vector<Render::Vertex>& v, std::vector<uint16_t>& idx, Color32 c) const;
    Vector2 SpriteUnits() const; // the sprite's size in canvas units
    float TexelAlpha(const Texture2D& texture, int x, int y) const;
    mutable bool ReadableWarned_ = false;
};

TweenHandle DOFillAmount(Image* image, float amount, float duration);

} // namespace Engine::UI

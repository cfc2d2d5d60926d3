#pragma once
// Draws a whole texture (or a part of it, uvRect) in the rectangle. Pictures composed at run
// time go through it: change the texture's pixels, call Apply(), and the next frame shows them.
#include "engine/ui/Graphic.h"

namespace Engine::UI {

class RawImage : public Graphic {
public:
    TexturePtr texture;
    Rect uvRect{0, 0, 1, 1};
    void Populate(Render::DrawList& list, const Color& tint) override;
};

} // namespace Engine::UI

/*
 * Adds one tinted quad over the rectangle; a destroyed texture draws nothing, a null one still
 * adds it.
 */
#include "engine/ui/RawImage.h"

namespace Engine::UI {

void RawImage::Populate(Render::DrawList& list, const Color& tint) {
    if (texture && texture->destroyed()) return;
    Vector2 q[4];
    WorldCorners(q);
    list.AddQuad(texture, q, uvRect, Render::ToColor32(color * tint));
}

} // namespace Engine::UI

/*
 * Gathers a shape's size, coverage, light and outline maps with the fixed outline colour, and has
 * the engine draw the picture region through them into the target, handing back its success flag.
 */
#include "gameplay/render/PieceComposer.h"

#include "engine/render/ShadedCompose.h"

namespace Kestrim::Pazzim::Gameplay::Render {

bool ComposePiece(const Engine::Texture2D& picture, Engine::Rect region, const ShapeShade& shade,
                  Engine::Texture2D& target) {
    Engine::Render::ShadeMaps maps;
    maps.width = shade.width();
    maps.height = shade.height();
    maps.coverage = shade.coverage();
    maps.light = shade.light();
    maps.outline = shade.outline();
    maps.outlineColor = kOutlineColor;
    return Engine::Render::ComposeShaded(picture, region, maps, target);
}

} // namespace Kestrim::Pazzim::Gameplay::Render

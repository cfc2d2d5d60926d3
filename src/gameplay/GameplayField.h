#pragma once
// The root component of a layout template: its pieces in template order and the mask values the
// pieces are set up with.
#include "engine/core/Behaviour.h"

#include <vector>

namespace Kestrim::Pazzim::Gameplay {

class PuzzlePiece;

class GameplayField : public Engine::Behaviour {
public:
    std::vector<Engine::Ref<PuzzlePiece>> Pieces;
    float OutlineWidth = 1.7f; // outline distance of every unplaced piece
    float MaskScale = 2.5f;    // divisor of the piece size for its mask
    float MaskOffset = 3;      // texels added around each piece's rectangle in the mask texture

    void Deserialize(Engine::TemplateReader& reader) override;
};

} // namespace Kestrim::Pazzim::Gameplay

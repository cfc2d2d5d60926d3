#include "gameplay/GameplayField.h"

#include "engine/resources/Template.h"
#include "gameplay/PuzzlePiece.h"

namespace Kestrim::Pazzim::Gameplay {

void GameplayField::Deserialize(Engine::TemplateReader& reader) {
    reader.Refs("Pieces", Pieces);
    OutlineWidth = reader.Float("OutlineWidth", OutlineWidth);
    MaskScale = reader.Float("MaskScale", MaskScale);
    // Written as a number, or as a pair of which the first value counts.
    if (const auto offsets = reader.Floats("MaskOffset"); !offsets.empty())
        MaskOffset = offsets.front();
    else
        MaskOffset = reader.Float("MaskOffset", MaskOffset);
}

} // namespace Kestrim::Pazzim::Gameplay

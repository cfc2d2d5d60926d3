#include "gameplay/GameplayField.h"

#include "engine/resources/Template.h"
#include "gameplay/PuzzlePiece.h"

namespace Kestrim::Pazzim::Gameplay {

void GameplayField::Deserialize(Engine::TemplateReader& reader) {
    reader.Refs("Pieces", Pieces);
    reader.Read("OutlineWidth", OutlineWidth);
    reader.Read("MaskScale", MaskScale);
    // Written as a number, or as a pair of which the first value counts.
    if (const auto offsets = reader.Floats("MaskOffset"); !offsets.empty())
        MaskOffset = offsets.front();
    else
        reader.Read("MaskOffset", MaskOffset);
}

} // namespace Kestrim::Pazzim::Gameplay

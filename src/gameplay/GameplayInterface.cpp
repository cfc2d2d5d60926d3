#include "gameplay/GameplayInterface.h"

#include "engine/resources/Template.h"
#include "gameplay/GameplayField.h"

namespace Kestrim::Pazzim::Gameplay {

void GameplayInterface::Deserialize(Engine::TemplateReader& reader) {
    reader.Ref("ScalingArea", ScalingArea);
    reader.Ref("Picture", Picture);
    if (reader.Has("GameField")) reader.Ref("GameField", GameField);
}

} // namespace Kestrim::Pazzim::Gameplay

#pragma once
// The gameplay screen's view references that the field generation uses: the rect holding the
// field and the picture, the field in use, the picture behind the pieces, and the preloader's
// progress. The screen fills in the rest of its references itself.
#include "engine/core/Behaviour.h"

#include <functional>

namespace Kestrim::Pazzim::Gameplay {

class GameplayField;

class GameplayInterface : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> ScalingArea;
    Engine::Ref<GameplayField> GameField;
    Engine::Ref<Engine::GameObject> Picture; // carries an image of the whole picture
    // Sets the preloader's progress (0..1); unset while no preloader is shown.
    std::function<void(float)> SetPreloaderProgress;

    void Deserialize(Engine::TemplateReader& reader) override;
};

} // namespace Kestrim::Pazzim::Gameplay

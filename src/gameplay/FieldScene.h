#pragma once
// A bare scene that plays one field: a root filling the canvas, the scaling area (the field's
// aspect, as large as fits), the picture behind the field, the rules and the input interpreter.
// Used by the development entry, the solver's tests and the benchmarks before the gameplay
// screen exists, and by anything that needs a field without the rest of the game.
#include "engine/core/GameObject.h"
#include "engine/texture/Sprite.h"

namespace Kestrim::Pazzim::Gameplay {

class GameplayInputInterpreter;
class GameplayInterface;
class StandardGameRules;

// Width divided by height of every layout.
inline constexpr float kFieldAspect = 0.75f;

struct FieldScene {
    Engine::GameObject* root = nullptr;
    Engine::GameObject* scalingArea = nullptr;
    Engine::GameObject* picture = nullptr;
    GameplayInterface* iface = nullptr;
    StandardGameRules* rules = nullptr;
    GameplayInputInterpreter* interpreter = nullptr;
};

// Builds the scene as a root of the current scene; margin is kept free around the field.
FieldScene CreateFieldScene(float margin = 0);

// The centred part of a picture with the aspect of a rect (as the gameplay screen crops it), as a
// sprite with a centred pivot and 100 pixels per unit.
Engine::SpritePtr CropToAspect(const Engine::TexturePtr& picture, float aspect);

// Gives the scene its picture: the crop is shown behind the field and used by the pieces.
void SetPicture(const FieldScene& scene, const Engine::TexturePtr& picture);

} // namespace Kestrim::Pazzim::Gameplay

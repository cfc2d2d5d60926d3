#pragma once
// A bare scene that plays one field: a root filling the canvas, the scaling area (the field's
// aspect, as large as fits), the picture behind the field, the rules and the input interpreter.
// Used by the field's tests and benchmarks, and by anything that needs a field without the rest of
// the game; the game plays on the gameplay screen. Also the crop both take of a picture.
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

// The centred part of a width x height picture with the aspect (width / height) of a rect, in texels
// with y from the bottom: the whole height of a wider picture, the whole width of a taller one; its
// left and bottom edges truncated to whole texels.
Engine::Rect PictureCrop(int width, int height, float aspect);
// That part as a sprite with a centred pivot and 100 pixels per unit.
Engine::SpritePtr CropToAspect(const Engine::TexturePtr& picture, float aspect);

// Gives the scene its picture: the crop is shown behind the field and used by the pieces.
void SetPicture(const FieldScene& scene, const Engine::TexturePtr& picture);

} // namespace Kestrim::Pazzim::Gameplay

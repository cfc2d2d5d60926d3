#pragma once
// The authored timing and grade icons of the in-game banners.
#include "engine/texture/Sprite.h"

#include <vector>

namespace Kestrim::Pazzim::Core::Managers {

struct InGameNotificationSettings {
    float Delay = 2.0f;                               // seconds from scheduling to showing
    float Duration = 3.5f;                            // seconds on screen
    float AnimationOpenTime = 0.35f;                  // seconds
    float AnimationCloseTime = 0.25f;                 // seconds
    std::vector<Engine::SpritePtr> achievementsGrade; // one icon per achievement grade
};

} // namespace Kestrim::Pazzim::Core::Managers

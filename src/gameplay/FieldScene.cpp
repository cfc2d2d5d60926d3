#include "gameplay/FieldScene.h"

#include "engine/core/RectTransform.h"
#include "engine/ui/Image.h"
#include "gameplay/GameplayInterface.h"
#include "gameplay/StandardGameRules.h"
#include "gameplay/input/GameplayInputInterpreter.h"
#include "gameplay/input/PieceTouchDetector.h"

#include <algorithm>

namespace Kestrim::Pazzim::Gameplay {

FieldScene CreateFieldScene(float margin) {
    FieldScene s;
    s.root = Engine::GameObject::Create("Gameplay");
    s.root->transform().Stretch();
    const Engine::Vector2 canvas = Engine::Canvas::size();
    const float w = std::max(1.f, std::min(canvas.x - 2 * margin, (canvas.y - 2 * margin) * kFieldAspect));

    s.scalingArea = Engine::GameObject::Create("ScalingArea", s.root);
    s.scalingArea->transform().sizeDelta = {w, w / kFieldAspect};
    s.picture = Engine::GameObject::Create("Picture", s.scalingArea);
    s.picture->transform().Stretch();
    auto* image = s.picture->AddComponent<Engine::UI::Image>();
    image->raycastTarget = false;

    s.iface = s.root->AddComponent<GameplayInterface>();
    s.iface->ScalingArea = s.scalingArea;
    s.iface->Picture = s.picture;
    s.rules = s.root->AddComponent<StandardGameRules>();
    s.rules->iface = s.iface;
    s.interpreter = s.root->AddComponent<GameplayInputInterpreter>();
    s.interpreter->rules = s.rules;
    PieceTouchDetector::interpreter = s.interpreter;
    return s;
}

Engine::SpritePtr CropToAspect(const Engine::TexturePtr& picture, float a) {
    if (!picture || a <= 0) return nullptr;
    const int tw = picture->width(), th = picture->height();
    float cw, ch;
    if (static_cast<float>(tw) / a > static_cast<float>(th)) {
        cw = a * static_cast<float>(th);
        ch = static_cast<float>(th);
    } else {
        cw = static_cast<float>(tw);
        ch = static_cast<float>(tw) / a;
    }
    const float left = static_cast<float>(static_cast<int>(static_cast<float>(tw / 2) - cw / 2));
    const float bottom = static_cast<float>(static_cast<int>(static_cast<float>(th / 2) - ch / 2));
    return Engine::Sprite::Create(picture, {left, bottom, cw, ch}, {0.5f, 0.5f}, 100);
}

void SetPicture(const FieldScene& scene, const Engine::TexturePtr& picture) {
    const Engine::Rect r = scene.scalingArea->transform().rect();
    if (auto* image = scene.picture->GetComponent<Engine::UI::Image>())
        image->sprite = CropToAspect(picture, r.height > 0 ? r.width / r.height : kFieldAspect);
}

} // namespace Kestrim::Pazzim::Gameplay

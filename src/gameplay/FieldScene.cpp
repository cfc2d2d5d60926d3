/*
 * Assembles a small object tree in which a field can be played and gives it a picture.
 * CreateFieldScene links the interpreter to the rules and the rules to the interface; SetPicture
 * works on its result and takes the crop's aspect from the scaling area. FieldScene holds plain
 * pointers, which do not keep the objects alive.
 */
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
    // The width must fit both ways: a 1080 x 1920 canvas with margin 40 gives min(1000, 1840 *
    // 0.75 = 1380) = 1000, so the area is 1000 x 1333.3. The floor of 1 keeps the size positive
    // when the margin uses up the canvas.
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
    // The detectors share this static pointer, so building a second scene redirects them to the
    // newer interpreter.
    PieceTouchDetector::interpreter = s.interpreter;
    return s;
}

Engine::Rect PictureCrop(int width, int height, float a) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // A 1000 x 800 picture at aspect 0.75 would need a height of 1333 for its full width, so it
    // counts as wider: the crop is 600 x 800 with its left edge at 500 - 300 = 200.
    const bool wider = w / a > h;
    const float cw = wider ? a * h : w, ch = wider ? h : w / a;
    // The halving is integer division and the cast cuts towards zero, while cw and ch keep their
    // fractions. With the whole height of 801 the bottom is 400 - 400.5 = -0.5, which becomes 0
    // and not -1.
    const float left = static_cast<float>(static_cast<int>(static_cast<float>(width / 2) - cw / 2));
    const float bottom = static_cast<float>(static_cast<int>(static_cast<float>(height / 2) - ch / 2));
    return {left, bottom, cw, ch};
}

Engine::SpritePtr CropToAspect(const Engine::TexturePtr& picture, float a) {
    // The aspect is a divisor in PictureCrop, so zero and negative values stop here with a null
    // sprite.
    if (!picture || a <= 0) return nullptr;
    return Engine::Sprite::Create(picture, PictureCrop(picture->width(), picture->height(), a), {0.5f, 0.5f},
                                  100);
}

void SetPicture(const FieldScene& scene, const Engine::TexturePtr& picture) {
    // A rect without height has no aspect, so kFieldAspect stands in. A null picture clears the
    // image, because CropToAspect then returns null.
    const Engine::Rect r = scene.scalingArea->transform().rect();
    if (auto* image = scene.picture->GetComponent<Engine::UI::Image>())
        image->sprite = CropToAspect(picture, r.height > 0 ? r.width / r.height : kFieldAspect);
}

} // namespace Kestrim::Pazzim::Gameplay

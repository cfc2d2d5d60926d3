/*
 * Puts a model's texts and grade icon on the card and moves the card in and out with two kinds of
 * tween: a vertical scale on the whole object and a colour fade on its graphics. Awake records the
 * texts' own colours, which Fade later uses as its opaque end, so it has to run before the first
 * Animate. The views are optional, and a null one is passed over.
 */
#include "player/notifications/InGameNotification.h"

#include "engine/core/GameObject.h"
#include "engine/resources/Template.h"

#include <algorithm>

namespace Kestrim::Pazzim::Core::Managers {

void InGameNotification::Deserialize(Engine::TemplateReader& reader) {
    reader.Ref("bg", bg);
    reader.Ref("icon", icon);
    reader.Ref("title", title);
    reader.Ref("description", description);
}

void InGameNotification::Awake() {
    _titleColor = title ? title->color : Engine::Color::white();
    _descriptionColor = description ? description->color : Engine::Color::white();
}

void InGameNotification::SetModel(std::shared_ptr<Pazzim::Models::InGameNotificationModel> model,
                                  const InGameNotificationSettings& settings) {
    _model = std::move(model);
    _settings = settings;
    if (!_model) return;
    const auto& icons = _settings.achievementsGrade;
    if (_model->type == Pazzim::Models::InGameNotificationType::Achievement && _model->achievement && icon &&
        !icons.empty()) {
        // The grade is used directly as an index and held in range at both ends: with three icons,
        // grade 5 takes icon 2 and grade -1 takes icon 0.
        const int last = static_cast<int>(icons.size()) - 1;
        icon->sprite = icons[static_cast<size_t>(std::clamp(_model->achievement->currentGrade, 0, last))];
    }
    if (title) title->SetText(_model->title);
    if (description) description->SetText(_model->description);
}

void InGameNotification::Fade(bool in, float time) {
    const std::pair<Engine::UI::Graphic*, Engine::Color> parts[] = {
        {bg.get(), Engine::Color::white()},
        {icon.get(), Engine::Color::white()},
        {title.get(), _titleColor},
        {description.get(), _descriptionColor},
    };
    for (auto [graphic, colour] : parts) {
        if (!graphic) continue;
        Engine::Tweens::Kill(graphic);
        Engine::Color clear = colour;
        clear.a = 0;
        // Only a fade-in resets the starting colour. A fade-out starts from the colour the graphic
        // has now, so closing a banner that is still opening doesn't make it jump to full colour
        // first.
        if (in) graphic->color = clear;
        Engine::UI::DOColor(graphic, in ? colour : clear, time);
    }
}

void InGameNotification::Animate(float time, bool forward, std::function<void()> callback) {
    _scale.Kill();
    if (forward) {
        if (callback) callback();
        transform().localScale.y = 0.75f;
        _scale = Engine::Tweens::DOScaleY(gameObject(), 1, time);
    } else {
        transform().localScale.y = 1;
        _scale = Engine::Tweens::DOScaleY(gameObject(), 0.75f, time).OnComplete(std::move(callback));
    }
    Fade(forward, time);
}

void InGameNotification::OnPointerClick(Engine::UI::PointerEventData&) {
    OnItemSelected.Invoke(this);
}

void InGameNotification::OnDestroy() {
    _scale.Kill();
}

} // namespace Kestrim::Pazzim::Core::Managers

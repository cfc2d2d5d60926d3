#pragma once
// One in-game banner: a card with the grade icon, a title and a description. A tap on it raises
// OnItemSelected (start-up closes the banners and opens the achievements popup). It appears by a
// vertical scale from 0.75 with a fade-in and leaves the same way backwards. Template values:
// "bg", "icon" (Image), "title", "description" (Text).
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"
#include "player/models/ItemModels.h"
#include "player/notifications/InGameNotificationSettings.h"

#include <functional>
#include <memory>

namespace Kestrim::Pazzim::Core::Managers {

class InGameNotification : public Engine::Behaviour, public Engine::UI::IPointerClickHandler {
public:
    static inline Engine::Event<InGameNotification*> OnItemSelected; // a banner was tapped

    // Fills the views from the model: for an achievement, the icon of its current grade (the last
    // icon past the end of the list).
    void SetModel(std::shared_ptr<Pazzim::Models::InGameNotificationModel> model,
                  const InGameNotificationSettings& settings);
    const std::shared_ptr<Pazzim::Models::InGameNotificationModel>& Model() const { return _model; }
    const InGameNotificationSettings& Settings() const { return _settings; }

    // Forward: runs `callback` first (it activates the banner), then scales y 0.75 -> 1 and fades
    // in over `time`. Backward: scales y 1 -> 0.75 and fades out over `time`, then runs `callback`.
    void Animate(float time, bool forward, std::function<void()> callback);
    bool Animating() const { return static_cast<bool>(_scale); }

    void OnPointerClick(Engine::UI::PointerEventData& eventData) override;
    void Deserialize(Engine::TemplateReader& reader) override;

    Engine::Ref<Engine::UI::Image> bg, icon;
    Engine::Ref<Engine::UI::Text> title, description;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Fade(bool in, float time);

    std::shared_ptr<Pazzim::Models::InGameNotificationModel> _model;
    InGameNotificationSettings _settings;
    Engine::Color _titleColor, _descriptionColor; // the texts' own colours, faded to and from
    Engine::TweenHandle _scale;
};

} // namespace Kestrim::Pazzim::Core::Managers

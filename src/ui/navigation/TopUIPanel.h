#pragma once
// The bar above every screen: coins, settings, achievements, tournaments and the back button,
// shown or hidden per screen state (ChangeScreenState). Start-up wires its four buttons; the
// gameplay and packs screens use the rest. Every field is a template value of the same name.
#include "engine/core/Behaviour.h"
#include "engine/texture/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/navigation/MainScreensStates.h"

namespace Kestrim::Pazzim::UI {

class TopUIPanel : public Engine::Behaviour {
public:
    using ObjectRef = Engine::Ref<Engine::GameObject>;
    using ButtonRef = Engine::Ref<Engine::UI::Button>;
    using TextRef = Engine::Ref<Engine::UI::Text>;
    using CanvasRef = Engine::Ref<Engine::UI::Canvas>;

    ObjectRef background, levelsPackNameContainer;
    TextRef levelsPackNameLabel;
    ButtonRef backButton, coinsButton, settingsButton, achievementsButton;
    ObjectRef achievementsButtonIcon, achievementsNotification;
    TextRef achievementsNotificationCount;
    ButtonRef tournamentsButton;
    ObjectRef tournamentsNotification;
    TextRef tournamentsNotificationCount, coinsLabel;
    Engine::Ref<Engine::UI::Image> coinsIcon;
    ObjectRef fade;
    CanvasRef canvas, canvasCoinsPlate, canvasAchievementsButton, canvasTournamentsButton;
    ObjectRef plusButton, empty;
    Engine::Ref<Engine::UI::Image> tutorialPointer;
    Engine::SpritePtr tutorialPointerNormal, tutorialPointerPressed;

    // Shows the parts of the bar a screen state uses (the back button's component stays enabled).
    void ChangeScreenState(MainScreensStates state);

    void Deserialize(Engine::TemplateReader& reader) override;
};

} // namespace Kestrim::Pazzim::UI

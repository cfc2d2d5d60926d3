#pragma once
// The banner harness: a development view ("Dev/BannerHarness", shown with --template) that brings
// up the string tables, the banner layer and the achievements manager without the start-up
// sequence, so that a person or a driver script can see banners in the running program. It stands
// in for what start-up will do: its popup panel is the "popup open" gate, a tap on a banner is
// counted in its label and closes every banner, and it runs the quest timer each frame. Buttons:
// "ReachGrade" (claims a reached grade of CompleteNPuzzles, then reaches its next one),
// "OpenPopup", "Popup/Close". Template values: "popup" (the stand-in popup), "selectedLabel" (Text).
#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"
#include "player/notifications/InGameNotification.h"

namespace Kestrim::Pazzim {

class DevBannerHarness : public Engine::Behaviour {
public:
    static constexpr const char* TemplatePath = "Dev/BannerHarness";

    void Deserialize(Engine::TemplateReader& reader) override;
    int selections() const { return _selections; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void OnBannerSelected(Core::Managers::InGameNotification* banner);
    void ReachGrade();

    Engine::Ref<Engine::GameObject> popup;
    Engine::Ref<Engine::UI::Text> selectedLabel;
    int _selections = 0;
};

} // namespace Kestrim::Pazzim

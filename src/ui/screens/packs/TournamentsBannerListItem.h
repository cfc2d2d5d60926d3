#pragma once
// The tournament banner of the packs screen's carousel: the time left, the title and the league,
// refreshed once a second and coloured by the league (bronze for "bronze" and "beginners", silver,
// gold). Template values: "background", "timerBackground" (Images), "buttonLabel", "timer",
// "title", "description" (Texts), "button" (the banner's tap), and per league "<league>Background",
// "<league>TimerBackground", "<league>LabelColor" (colours) for gold, silver and bronze.
#include "engine/core/Behaviour.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <string>

namespace Kestrim::Pazzim::UI::Screens {

class TournamentsBannerListItem : public Engine::Behaviour {
public:
    struct LeagueLook {
        Engine::Color background, timerBackground, buttonLabel;
    };

    Engine::Ref<Engine::UI::Image> background, timerBackground;
    Engine::Ref<Engine::UI::Text> buttonLabel, timer, title, description;
    Engine::Ref<Engine::UI::Button> button;
    LeagueLook gold, silver, bronze;
    float timerSecondCounter = 1;
    float timerSecond = 1;

    void UpdateView(); // timer, description and the league's colours, now

    void Deserialize(Engine::TemplateReader& reader) override;

protected:
    void Update() override;

private:
    void Apply(const LeagueLook& look);
};

} // namespace Kestrim::Pazzim::UI::Screens

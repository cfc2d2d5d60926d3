#pragma once
// A divider of the tournament standings: where promotion ends (up) or relegation begins (down),
// its two arrows and the zone's name. Templates "ListItems/TournamentsLeagueChangeListItemRenderer"
// (tablets: "ListItems/TournamentsLeagueChangeListTabletItemRenderer"). Template values:
// "ArrowLeft", "ArrowRight" (images), "League" (label), the sprites "Up" and "Down".
#include "engine/texture/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Kestrim::Pazzim::UI::ListItems {

class TournamentsLeagueChangeListItem : public Engine::Behaviour {
public:
    static constexpr const char* PhoneTemplate = "ListItems/TournamentsLeagueChangeListItemRenderer";
    static constexpr const char* TabletTemplate = "ListItems/TournamentsLeagueChangeListTabletItemRenderer";

    bool isUp = false;
    Engine::Ref<Engine::UI::Image> ArrowLeft, ArrowRight;
    Engine::Ref<Engine::UI::Text> League;
    Engine::SpritePtr Up, Down;

    void SetUp(bool up); // drawn once it has started
    void Deserialize(Engine::TemplateReader& reader) override;

protected:
    void Start() override;

private:
    void UpdateView();
    bool started_ = false;
};

} // namespace Kestrim::Pazzim::UI::ListItems

#pragma once
// The league plate of the tournaments popup: the league's name on its colour (bronze for the
// beginners and bronze leagues, silver, gold) and the time left. Template values: "timer",
// "league" (labels), "bg" (the plate's image) and the sprites "bgBronze", "bgSilver", "bgGold".
#include "engine/texture/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

namespace Kestrim::Pazzim::UI::ListItems {

class TournamentsLeagueListItem : public Engine::Behaviour {
public:
    Engine::Ref<Engine::UI::Text> timer, league;
    Engine::Ref<Engine::UI::Image> bg;
    Engine::SpritePtr bgGold, bgSilver, bgBronze;

    // The plate of a league ("beginners", "bronze", "silver", "gold"; another keeps its look).
    void SetLeague(const std::string& name);
    void SetTime(const std::string& text);

    void Deserialize(Engine::TemplateReader& reader) override;
};

} // namespace Kestrim::Pazzim::UI::ListItems

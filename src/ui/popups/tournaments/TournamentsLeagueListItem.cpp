/*
 * Draws the league plate of the tournaments popup: the league's name picks one of three
 * backgrounds and the second word of the label, while the time arrives as ready text. The methods
 * keep no copy of either, and a label or image the template did not supply is skipped.
 */
#include "ui/popups/tournaments/TournamentsLeagueListItem.h"

#include "common/localization/Localized.h"
#include "engine/resources/Template.h"

namespace Kestrim::Pazzim::UI::ListItems {

void TournamentsLeagueListItem::SetLeague(const std::string& name) {
    const Engine::SpritePtr sprite = name == "bronze" || name == "beginners" ? bgBronze
                                     : name == "silver"                      ? bgSilver
                                     : name == "gold"                        ? bgGold
                                                                             : nullptr;
    // An unknown name leaves the sprite null, and the image then keeps the one it has.
    if (Engine::UI::Image* image = bg.get(); image && sprite) image->sprite = sprite;
    if (Engine::UI::Text* label = league.get()) {
        using Tamrook::Localization::Localized;
        // A league the tables do not know (a record without one) leaves the word "League" alone.
        const std::string leagueName = name.empty() ? "" : Localized("key_tournaments_" + name);
        const std::string word = Localized("key_tournaments_legue");
        // For example "gold" is looked up as key_tournaments_gold and joined to the word by a
        // space; without a name no trailing space is left.
        label->SetText(leagueName.empty() ? word : word + " " + leagueName);
    }
}

void TournamentsLeagueListItem::SetTime(const std::string& text) {
    if (Engine::UI::Text* label = timer.get()) label->SetText(text);
}

void TournamentsLeagueListItem::Deserialize(Engine::TemplateReader& reader) {
    reader.Ref("timer", timer);
    reader.Ref("league", league);
    reader.Ref("bg", bg);
    bgGold = reader.Sprite("bgGold");
    bgSilver = reader.Sprite("bgSilver");
    bgBronze = reader.Sprite("bgBronze");
}

} // namespace Kestrim::Pazzim::UI::ListItems

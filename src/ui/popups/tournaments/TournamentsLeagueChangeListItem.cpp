/*
 * Draws a divider row whose arrows and label tell whether the league goes up or down; SetUp stores
 * the direction and Start draws it first, so they may come in either order.
 */
#include "ui/popups/tournaments/TournamentsLeagueChangeListItem.h"

#include "common/localization/Localized.h"
#include "engine/resources/Template.h"

namespace Kestrim::Pazzim::UI::ListItems {

void TournamentsLeagueChangeListItem::SetUp(bool up) {
    isUp = up;
    // Before Start the direction is only stored, and Start then draws it.
    if (started_) UpdateView();
}

void TournamentsLeagueChangeListItem::Start() {
    started_ = true;
    UpdateView();
}

void TournamentsLeagueChangeListItem::UpdateView() {
    const Engine::SpritePtr& sprite = isUp ? Up : Down;
    // A missing image or sprite leaves the arrow as it was.
    for (Engine::UI::Image* arrow : {ArrowLeft.get(), ArrowRight.get()})
        if (arrow && sprite) arrow->sprite = sprite;
    if (Engine::UI::Text* label = League.get())
        label->SetText(Tamrook::Localization::Localized(isUp ? "key_tournaments_league_up"
                                                             : "key_tournaments_league_down"));
}

void TournamentsLeagueChangeListItem::Deserialize(Engine::TemplateReader& reader) {
    reader.Ref("ArrowLeft", ArrowLeft);
    reader.Ref("ArrowRight", ArrowRight);
    reader.Ref("League", League);
    Up = reader.Sprite("Up");
    Down = reader.Sprite("Down");
}

} // namespace Kestrim::Pazzim::UI::ListItems

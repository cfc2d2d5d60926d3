#pragma once
// The tournaments popup (types TournamentsPopup and TournamentsTabletPopup): the standings of the
// player's group under a league plate with the time left, a row per player in ranking order,
// dividers where promotion ends and relegation begins, and two pinned copies of the player's own
// row, at the top and at the bottom of the list, shown while that row is scrolled out of view
// above or below. It opens with the player's row in the middle, refreshes the tournament once and
// rebuilds the rows from the answer (unless it was closed meanwhile). Not cached. Template values:
// "tileList" (the rows' container inside "scroll"), "scroll" (a ScrollRect), "league" (a
// TournamentsLeagueListItem), "currentUserUp", "currentUserDown" (TournamentsPlayerListItems),
// "timerSecond".
#include "ui/popups/BasePopup.h"
#include "ui/popups/tournaments/TournamentsLeagueChangeListItem.h"
#include "ui/popups/tournaments/TournamentsLeagueListItem.h"
#include "ui/widgets/tournaments/TournamentsPlayerListItem.h"

#include "engine/ui/ScrollRect.h"

#include <string>
#include <vector>

namespace Kestrim::Pazzim::UI::Popups {

class TournamentsPopup : public BasePopup {
public:
    static constexpr float UpdateDelaySeconds = 0.01f;

    Engine::Ref<Engine::GameObject> tileList;
    Engine::Ref<Engine::UI::ScrollRect> scroll;
    Engine::Ref<ListItems::TournamentsLeagueListItem> league;
    Engine::Ref<ListItems::TournamentsPlayerListItem> currentUserUp, currentUserDown;
    std::vector<Engine::Ref<ListItems::TournamentsPlayerListItem>> tournamentsPlayersChildren;
    std::vector<Engine::Ref<ListItems::TournamentsLeagueChangeListItem>> tournamentsLeagueChildren;
    std::string currentUserId;
    Engine::Ref<ListItems::TournamentsPlayerListItem> curUser;
    float minCurUserY = 0, maxCurUserY = 0; // world heights of the viewport's bottom and top edges
    float timerSecondCounter = 0;
    float timerSecond = 1;
    int dividersAdded = 0;
    bool closed = false;

    void InternalShow() override;
    void InternalClose() override { closed = true; }
    void BuildRows();
    void UpdateData();
    // Puts the player's row in the middle of the view (as far as the list allows).
    void CentreCurrentUser();

    void Deserialize(Engine::TemplateReader& reader) override;

protected:
    void Update() override; // the time left once a second; the pinned rows every frame

private:
    void AddDivider(bool up, Engine::GameObject* container);
    void DestroyRows();
    void MeasureViewport();
    void UpdatePinnedRows();
};

} // namespace Kestrim::Pazzim::UI::Popups

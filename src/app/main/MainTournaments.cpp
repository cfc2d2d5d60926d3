// Main's tournament entry points: the tournaments popup (after the player has named themself once)
// and the finish popup of a tournament that has ended.
#include "app/main/Main.h"

#include "common/Constants.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "player/tournaments/TournamentsManager.h"
#include "ui/popups/BasePopup.h"

namespace Kestrim::Pazzim {
namespace {
using Engine::PlayerPrefs;
using T = UI::PopupTypes;
using Tamrook::Tournaments::TournamentsManager;
using Tamrook::Tournaments::TournamentsState;
} // namespace

void Main::ShowTournamentsPopup() {
    const Engine::Ref<Main> self(this);
    const T type = IsIPad ? T::TournamentsTabletPopup : T::TournamentsPopup;
    // Kept as a function because it runs either at once or after the name popup closes, by which
    // time this Main may be gone; hence the test of self inside.
    auto openTournaments = [self, type] {
        Main* main = self.get();
        if (!main) return;
        main->RequestPopup(type, [self](UI::BasePopup* popup) {
            // The tournament may have ended while its popup was open, so closing it asks for the
            // finish popup, which appears only if the state is FINISHED.
            popup->SetCloseCallback([self] {
                if (Main* m = self.get()) m->ShowTournamentFinishPopup();
            });
            popup->Show();
        });
    };
    if (PlayerPrefs::GetInt(Constants::TournamentJoined, 0) != 0) {
        openTournaments();
        return;
    }
    RequestPopup(T::AskNamePopup, [openTournaments](UI::BasePopup* popup) {
        popup->SetCloseCallback([openTournaments] {
            // Set on closing, whatever the player did in the popup, so the name is asked for once.
            // It is saved before the tournaments open.
            PlayerPrefs::SetInt(Constants::TournamentJoined, 1);
            PlayerPrefs::Save();
            openTournaments();
        });
        popup->Show();
    });
}

void Main::ShowTournamentFinishPopup() {
    TournamentsManager* tournaments = TournamentsManager::instance();
    if (!tournaments) return;
    const Engine::Ref<Main> self(this);
    // The answer may come later, so the callback looks up Main and the manager again and reads the
    // state only then. A failed request shows nothing.
    tournaments->GetTournament([self](bool success, const nlohmann::ordered_json&) {
        Main* main = self.get();
        TournamentsManager* manager = TournamentsManager::instance();
        if (!main || !manager || !success || manager->GetCurrentState() != TournamentsState::FINISHED) return;
        main->RequestPopup(T::TournamentFinishPopup, [self](UI::BasePopup* popup) {
            popup->SetCloseCallback([self] {
                // Done before the panel is looked at, so the finished tournament is cleared even
                // when Main or its bar is gone.
                if (TournamentsManager* m = TournamentsManager::instance()) m->ClearTournaments();
                Main* owner = self.get();
                UI::TopUIPanel* panel = owner ? owner->topUiPanel.get() : nullptr;
                if (!panel) return;
                // Ends the raised state of the coin plate, which OnPopupsChanged left alone while
                // this popup was on top.
                if (Engine::UI::Canvas* plate = panel->canvasCoinsPlate.get()) plate->overrideSorting = false;
                if (Engine::GameObject* plus = panel->plusButton.get()) plus->SetActive(true);
                if (Engine::GameObject* empty = panel->empty.get()) empty->SetActive(false);
            });
            popup->Show();
        });
    });
}

} // namespace Kestrim::Pazzim

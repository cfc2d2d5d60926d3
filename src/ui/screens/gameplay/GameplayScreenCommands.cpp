/*
 * Registers the driver command "gameplay", which waits for the moment a request names and then
 * answers with a JSON snapshot of the gameplay screen. The request's arguments are read once into
 * a closure; each later call of that closure looks for the screen afresh, tests the wanted moment
 * and builds the snapshot only when it has come. The functions here only read the screen, its
 * rules, its interface and the player's model, and they allow for any of these being absent.
 */
#include "ui/screens/gameplay/GameplayScreenCommands.h"

#include "content/records/PuzzleItemModel.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/driver/Driver.h"
#include "engine/driver/DriverRequest.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "gameplay/GameplayInterface.h"
#include "gameplay/StandardGameRules.h"
#include "gameplay/input/PieceTouchDetector.h"
#include "player/game/GameManager.h"
#include "player/models/IUserModel.h"
#include "ui/screens/gameplay/GameplayScreen.h"

namespace Kestrim::Pazzim::UI::Screens {
namespace {
using Engine::Driver::Outcome;
using nlohmann::json;

// A disabled or hidden screen found under one root does not end the search; the next root is
// tried. The result may be null, and it holds for this call only, since the screen is replaced on
// every visit.
GameplayScreen* FindScreen() {
    for (const auto& root : Engine::SceneManager::roots())
        if (auto* screen = root->GetComponentInChildren<GameplayScreen>();
            screen && screen->isActiveAndEnabled())
            return screen;
    return nullptr;
}

bool Active(const Engine::GameObject* o) {
    // The whole parent chain counts: an object switched on under a hidden parent is reported as
    // not shown.
    return o && o->activeInHierarchy();
}

// What the piece hint's badge shows: its count, the coin price, or the advert sign.
std::string Badge(const Gameplay::GameplayInterface& ui) {
    // UpdateHintsCount hides the ordinary badge whenever it shows the coin price, so the coin
    // badge has to be asked first; otherwise a coin price would read as "none".
    if (Active(ui.BadgeCoins.get())) return "coins";
    const Engine::UI::Image* badge = ui.HintPuzzlesBadge.get();
    if (!badge || !Active(badge->gameObject())) return "none";
    // The sprite must be set before it is compared: an unset sprite and an unset BadgeVideo would
    // be equal and read as "video".
    return badge->sprite && badge->sprite == ui.BadgeVideo ? "video" : "count";
}

json Describe(const GameplayScreen& screen) {
    const Gameplay::StandardGameRules* rules = screen._gameRules.get();
    const Gameplay::GameplayInterface* ui = screen.iface.get();
    const auto* game = Core::Managers::GameManager::instance();
    const auto user = game ? game->User() : nullptr;
    // These keys are present in every answer; without rules, puzzle or user they hold false, zero
    // or an empty text.
    json r = {{"level", screen.CurrentLevel ? screen.CurrentLevel->uid : ""},
              {"started", rules && rules->isGameStarted},
              {"won", rules && rules->isGameWin},
              {"wins", screen.wins()},
              {"layout", rules ? rules->diffName : ""},
              {"lives", rules && rules->isForLives},
              {"hearts", rules ? rules->heartsCount : 0},
              {"moves", rules ? rules->movesCount : 0},
              {"progress", rules ? rules->GetProgressPercentage() : 0},
              {"levelFailed", screen.isShowingLevelFailed},
              {"tutor", GameplayScreen::IsTutor},
              {"firstHintUse", GameplayScreen::IsFirstHintUse},
              {"pictureHintUnlocked", screen.IsHintPictureUnlocked},
              {"locked", Gameplay::PieceTouchDetector::LOCK},
              {"coins", user ? user->Coins() : 0},
              {"hints", user ? user->HintPuzzlesCount() : 0}};
    // These four keys are left out altogether when the screen has no interface.
    if (ui) {
        r["pointer"] = ui->Pointer && Active(ui->Pointer->gameObject());
        r["preview"] = ui->PicturePreview && Active(ui->PicturePreview->gameObject());
        r["pictureHintButton"] = ui->BtnHintPicture && Active(ui->BtnHintPicture->gameObject());
        r["badge"] = Badge(*ui);
    }
    return r;
}

// The moment "until" names: "now"; "playing" (started and not yet won, the preloader gone, input
// free: a won screen still shown while the next level loads is not playing); "won";
// "failed" (the level-failed popup is on its way).
bool Reached(const GameplayScreen& screen, const std::string& until) {
    const Gameplay::StandardGameRules* rules = screen._gameRules.get();
    const Gameplay::GameplayInterface* ui = screen.iface.get();
    if (until == "won") return rules && rules->isGameWin;
    if (until == "failed") return screen.isShowingLevelFailed;
    if (until == "playing")
        return rules && rules->isGameStarted && !rules->isGameWin && ui && ui->Preloader &&
               !ui->Preloader->activeSelf() && !Gameplay::PieceTouchDetector::LOCK;
    // "now" ends here, so any shown screen satisfies it.
    return true;
}
} // namespace

void RegisterGameplayScreenCommands() {
    Engine::Driver::RegisterCommand("gameplay", [](const json& request) {
        const std::string until =
            Engine::Driver::ChoiceArgument(request, "until", {"now", "playing", "won", "failed"}, "now");
        const int frames = Engine::Driver::IntArgument(request, "frames", 600, 0, Engine::Driver::kMaxFrames);
        return [until, frames](const json&, int frame) {
            const GameplayScreen* screen = FindScreen();
            if (screen && Reached(*screen, until)) return Outcome::Done(Describe(*screen));
            // A screen that is not there yet is waited for too. With the default of 600, the call
            // for frame 599 still waits and the call for frame 600 fails; "now" is answered at
            // once either way.
            if (frame < frames && until != "now") return Outcome::Wait();
            if (!screen) return Outcome::Fail("notFound", "no gameplay screen is shown");
            return Outcome::Fail("timeout", "the gameplay screen is not " + until + " after " +
                                                std::to_string(frames) + " frames");
        };
    });
}

} // namespace Kestrim::Pazzim::UI::Screens

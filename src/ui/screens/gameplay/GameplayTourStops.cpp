#include "ui/screens/gameplay/GameplayTourStops.h"

#include "common/Constants.h"
#include "common/MainFlags.h"
#include "common/tour/Tour.h"
#include "content/UrlGenerator.h"
#include "content/catalog/PuzzlesManager.h"
#include "content/records/PuzzleItemModel.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/files/Files.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tween.h"
#include "gameplay/GameplayInterface.h"
#include "gameplay/PuzzlePiece.h"
#include "gameplay/StandardGameRules.h"
#include "gameplay/input/PieceTouchDetector.h"
#include "gameplay/solver/AutoPlayer.h"
#include "player/game/GameManager.h"
#include "player/models/IUserModel.h"
#include "ui/navigation/ScreenNavigationManager.h"
#include "ui/popups/PopupsManager.h"
#include "ui/screens/gameplay/GameplayScreen.h"
#include "ui/screens/loading/LoadingScreen.h"

#include <functional>

namespace Kestrim::Pazzim::UI::Screens {
namespace {
using Core::Managers::PuzzlesManager;
using Engine::PlayerPrefs;
using Tour::Stage;
namespace Order = Tour::Order;

constexpr int kMaxFrames = 900; // the longest a stop waits for its moment

// Runs frames until `done` holds or the limit is reached; the tour's shot comes after.
bool StepUntil(const std::function<bool()>& done, int limit = kMaxFrames) {
    for (int i = 0; i < limit && !done(); ++i)
        Engine::Loop::Step();
    return done();
}

GameplayScreen* Screen() {
    const ScreenNavigationManager* navigation = ScreenNavigationManager::instance();
    return navigation ? dynamic_cast<GameplayScreen*>(navigation->GetCurScreen()) : nullptr;
}

Gameplay::StandardGameRules* Rules() {
    GameplayScreen* screen = Screen();
    return screen ? screen->_gameRules.get() : nullptr;
}

// The player the stops play as: a balance and stored hints, so that the badges show each variant.
void SetPlayer(int coins, int hints) {
    auto* game = Core::Managers::GameManager::instance();
    if (!game) {
        game = Engine::GameObject::Create("GameManager")->AddComponent<Core::Managers::GameManager>();
        game->Initialize();
    }
    if (auto user = game->User()) {
        user->SetCoins(coins);
        user->SetHintPuzzlesCount(hints);
    }
}

// A full-size picture of the content (the first level's bundled one when the content is elsewhere).
Engine::TexturePtr Picture(int number) {
    const std::string base = Support::UrlGenerator::BaseUrl();
    if (base.rfind("file://", 0) == 0) {
        const std::string file =
            base.substr(7) + Support::UrlGenerator::PathMain + std::to_string(number) + "_960.jpg";
        auto texture = std::make_shared<Engine::Texture2D>(1, 1);
        if (const auto bytes = Engine::Files::ReadAllBytes(file); bytes && texture->LoadImage(*bytes, true))
            return texture;
    }
    const auto archive = Engine::AssetBundle::LoadFromFile(GameplayScreen::FirstLevelArchive);
    return archive ? archive->LoadTexture(GameplayScreen::FirstLevelAsset, false) : nullptr;
}

struct Play {
    std::string layout = "square34";
    int picture = 3;
    bool lives = false, firstLevel = false, pictureHint = false;
};

// The puzzle the gameplay screen plays next, and the player's position for it.
void Prepare(const Play& play) {
    PuzzlesManager::SetCurrentMaxMainLevel(play.firstLevel ? 0 : 6);
    PuzzlesManager::SetCurrentMainLevel(play.firstLevel ? 0 : 6);
    PuzzlesManager::SetCurrentDifficulty(0);
    PuzzlesManager::SetCurrentLevelsPack(-1);
    PlayerPrefs::SetInt(Constants::HintPictureEnabled, play.pictureHint ? 1 : 0);
    GameplayScreen::IsTutor = false;
    auto level = std::make_shared<Models::PuzzleItemModel>();
    level->uid = "tour_" + play.layout;
    level->difficulties = {play.layout, play.layout, play.layout};
    level->IsForLives = play.lives;
    GameplayScreen::FixedLevel = {level, Picture(play.picture)};
}

// The gameplay screen on a puzzle of that layout and picture, until its game has started.
void ShowGameplay(const Stage& stage, const Play& play) {
    Prepare(play);
    if (ScreenNavigationManager* navigation = ScreenNavigationManager::instance())
        navigation->Goto(GameplayState(stage.tablet), "tour");
    // Started, the preloader gone and the hearts (of a lives puzzle) filled.
    StepUntil([] {
        const GameplayScreen* screen = Screen();
        const Gameplay::StandardGameRules* rules = Rules();
        const Engine::GameObject* preloader =
            screen && screen->iface ? screen->iface->Preloader.get() : nullptr;
        return rules && rules->isGameStarted && preloader && !preloader->activeSelf() &&
               !Gameplay::PieceTouchDetector::LOCK;
    });
}

// Pointer drags of the solver, `wrong` of them wrong trades, until they have all landed.
void Drag(int drags, int wrong) {
    Gameplay::StandardGameRules* rules = Rules();
    if (!rules) return;
    auto* player = rules->gameObject()->AddComponent<Gameplay::Solver::AutoPlayer>();
    player->rules = rules;
    player->wrongMoves = wrong;
    const Engine::Ref<Gameplay::Solver::AutoPlayer> ref(player);
    StepUntil([ref, drags] { return !ref || ref->dragsDone >= drags || ref->finished(); });
    if (ref) Engine::Object::DestroyImmediate(ref.get());
    StepUntil([] { return false; }, 5); // the last drop reaches the rules
    StepUntil([rules = Engine::Ref<Gameplay::StandardGameRules>(rules)] {
        if (!rules) return true;
        for (const Gameplay::PuzzlePiece* p : rules->LivePieces())
            if (Engine::Tweens::IsTweening(p->gameObject())) return false;
        return true;
    });
}

// Back to the packs screen, as the popups' stops expect it.
void Leave(const Stage& stage) {
    GameplayScreen::FixedLevel = {};
    if (PopupsManager* popups = PopupsManager::instance()) popups->RemovePopup(PopupTypes::LevelFailedPopup);
    ScreenNavigationManager* navigation = ScreenNavigationManager::instance();
    if (!navigation) return;
    navigation->Goto(PacksState(stage.tablet), "tour");
    StepUntil([navigation, &stage] { return navigation->CurrentState == PacksState(stage.tablet); });
}

void AddGameplayStop(const std::string& name, int order, std::function<void(const Stage&)> show,
                     int settleFrames = 30) {
    Tour::Add({.name = name,
               .order = order,
               .show = std::move(show),
               .settleFrames = settleFrames,
               .hide = [](const Stage& stage) { Leave(stage); }});
}
} // namespace

void RegisterGameplayTourStops() {
    // In the screens' place: a game under way, three stored hints on the badge.
    for (bool tablet : {false, true})
        Tour::Add({.name = std::string("state_") + ToString(GameplayState(tablet)),
                   .order = Order::Screens,
                   .applies = [tablet](const Stage& stage) { return stage.tablet == tablet; },
                   .show =
                       [](const Stage& stage) {
                           SetPlayer(12345, 3);
                           ShowGameplay(stage, {.layout = "square34", .picture = 3});
                           Drag(4, 0);
                       },
                   .hide = [](const Stage& stage) { Leave(stage); }});
    // The loading screen fills its bar and goes on to the gameplay screen after half a second:
    // photographed on its way, then the tour goes back to the packs screen.
    Tour::Add({.name = std::string("state_") + ToString(MainScreensStates::LoadingScreenState),
               .order = Order::Screens,
               .show =
                   [](const Stage&) {
                       Prepare({});
                       if (ScreenNavigationManager* navigation = ScreenNavigationManager::instance())
                           navigation->Goto(MainScreensStates::LoadingScreenState, "tour");
                   },
               .ready =
                   [] {
                       const ScreenNavigationManager* navigation = ScreenNavigationManager::instance();
                       return navigation && navigation->CurrentState == MainScreensStates::LoadingScreenState;
                   },
               .settleFrames = 24,
               .hide =
                   [](const Stage& stage) {
                       StepUntil([] {
                           const Gameplay::StandardGameRules* rules = Rules();
                           return rules && rules->isGameStarted;
                       });
                       Leave(stage);
                   }});

    // A lives puzzle down to its last heart, coins enough for a hint.
    AddGameplayStop("gameplay_lives_one_heart", Order::Views, [](const Stage& stage) {
        SetPlayer(480, 0);
        GameplayScreen::IsFirstHintUse = false;
        ShowGameplay(stage, {.layout = "hex45", .picture = 7, .lives = true});
        Drag(2, 2);
    });
    // The picture hint open over the field.
    AddGameplayStop("gameplay_picture_hint", Order::Views, [](const Stage& stage) {
        SetPlayer(0, 0);
        ShowGameplay(stage, {.layout = "triangle54", .picture = 12, .pictureHint = true});
        Drag(3, 0);
        if (GameplayScreen* screen = Screen()) {
            screen->IsHintPictureUnlocked = true;
            screen->OnHintPictureClick();
        }
    });
    // The first level: the hand shows the piece to drag, pressing it.
    AddGameplayStop(
        "gameplay_tutorial_hand", Order::Views,
        [](const Stage& stage) {
            SetPlayer(0, 3);
            ShowGameplay(stage, {.layout = "square22", .firstLevel = true});
        },
        150);
    // The failed level over its screen, in the popups' place.
    AddGameplayStop("popup_LevelFailedPopup", Order::Popups, [](const Stage& stage) {
        SetPlayer(12345, 3);
        ShowGameplay(stage, {.layout = "trap47", .picture = 5, .lives = true});
        Drag(3, 3);
        StepUntil([] {
            const PopupsManager* popups = PopupsManager::instance();
            return popups && popups->IsPopupAdded(PopupTypes::LevelFailedPopup);
        });
    });
}

} // namespace Kestrim::Pazzim::UI::Screens

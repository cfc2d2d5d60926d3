/*
 * Registers the tour stops that open the result popups over the gameplay screen with fixed sample
 * data. A stop pairs a show function with a ready test, a number of frames to settle and a hide
 * function that undoes what show did. The picture popup's stops share ShowPicture and
 * PictureReady, and two of them add more: one sets up a sample tournament, the other sends a
 * flight of coins. Puzzles come from the harness catalog, and a missing one is passed on as null.
 */
#include "ui/popups/results/ResultPopupsTour.h"

#include "common/tour/Tour.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "player/tournaments/TournamentsManager.h"
#include "ui/harness/HarnessContent.h"
#include "ui/harness/PopupDataCommands.h"
#include "ui/navigation/ScreenNavigationManager.h"
#include "ui/popups/PopupsManager.h"
#include "ui/popups/results/BonusPuzzlePopup.h"
#include "ui/popups/results/TakedPicturePopup.h"
#include "ui/widgets/coins/FlyingCurrency.h"

namespace Kestrim::Pazzim::UI::Popups {
namespace {
using Core::Managers::PuzzlesManager;
using Tamrook::Tournaments::TournamentsManager;
using Tour::Stage;

// Serves both as the stored user id and as a key in the sample user list, so one of the listed
// users is the player.
constexpr const char* TourPlayer = "tour-player";
constexpr int TourReward = 40;

// Takes the first main pack that isn't empty and limits the index to its last puzzle: index 2 in a
// pack of two gives the puzzle at index 1. Null when no such pack exists.
PuzzlesManager::PuzzlePtr MainPuzzle(size_t index) {
    for (const auto& pack : Harness::EnsureCatalog().PuzzlesPacks())
        if (pack->IsMainPack() && !pack->puzzles.empty())
            return pack->puzzles[std::min(index, pack->puzzles.size() - 1)];
    return nullptr;
}

PuzzlesManager::PuzzlePtr BonusPuzzle() {
    // An empty list gives null; the bonus popup then loads no picture, and its stop doesn't become
    // ready.
    const auto& bonus = Harness::EnsureCatalog().BonusLevels();
    return bonus.empty() ? nullptr : bonus.front();
}

// The result popups come over the gameplay screen.
void OverGameplay(const Stage& stage) {
    Harness::EnsureImageLoader();
    if (ScreenNavigationManager* navigation = ScreenNavigationManager::instance())
        navigation->Goto(GameplayState(stage.tablet), "tour");
}

// Null when no popup of the type is open or when it is of another class, so callers test the
// result.
template <class T> T* Open(PopupTypes type) {
    return dynamic_cast<T*>(OpenPopupOfType(type));
}

void Close(PopupTypes type) {
    if (PopupsManager* popups = PopupsManager::instance()) popups->RemovePopup(type);
}

// Phone and tablet have separate popup types, and the same choice must be made when opening and
// when closing.
PopupTypes PictureType(const Stage& stage) {
    return stage.tablet ? PopupTypes::TakedPictureTabletPopup : PopupTypes::TakedPicturePopup;
}

// animate: the popup fades and slides in, as it does after the picture's zoom.
void ShowPicture(const Stage& stage, bool animate) {
    OverGameplay(stage);
    PopupData data{{"win_regular", TourReward}};
    // The popup answers this key by setting its two groups to alpha 0, which is what gives its
    // FadeIn something to do.
    if (animate) data.emplace_back("animate", true);
    OpenConfiguredPopup(PictureType(stage), MainPuzzle(2), std::move(data));
}

// The popup being open isn't enough: its picture must have been set too.
bool PictureReady(PopupTypes type) {
    const auto* popup = Open<TakedPicturePopup>(type);
    return popup && popup->puzzleLoader && popup->puzzleLoader->IsImageSet();
}

// A running silver tournament in which the player is fourth.
void StartTourTournament(bool running) {
    auto* tournaments = TournamentsManager::instance();
    // The tour may run without a tournament manager in the scene, so one is created on first need.
    if (!tournaments)
        tournaments = Engine::GameObject::Create("TournamentsManager")->AddComponent<TournamentsManager>();
    // Takes back what the running case set up, the tournament and the stored id, and saves so that
    // the removal reaches the stored preferences.
    if (!running) {
        tournaments->ClearTournaments();
        Engine::PlayerPrefs::DeleteKey(TournamentsManager::TournamentsUIDKey);
        Engine::PlayerPrefs::Save();
        return;
    }
    // Stored before the data is parsed, so the id is in place when the user list arrives.
    Engine::PlayerPrefs::SetString(TournamentsManager::TournamentsUIDKey, TourPlayer);
    // The scores are 31, 27, 22, 19 and 12, and the player has 19, hence fourth place. The ordered
    // JSON type keeps the users in the order they are added.
    nlohmann::ordered_json users = nlohmann::ordered_json::object();
    for (const auto& [uid, name, score] :
         std::initializer_list<std::tuple<const char*, const char*, int>>{{"a", "Mira", 31},
                                                                          {"b", "Jonas", 27},
                                                                          {"c", "Aiko", 22},
                                                                          {TourPlayer, "Player", 19},
                                                                          {"d", "Lev", 12}})
        users[uid] = {{"name", name}, {"level", 5}, {"completed", false}, {"score", score}};
    tournaments->ParseTournamentData(
        {{"id", "tour"},
         {"league", "silver"},
         {"status", "running"},
         {"time_left", 7200000},
         {"settings",
          {{"league_up", 5},
           {"league_down", 8},
           {"rewards", {{{"coins", 500}}, {{"coins", 300}}, {{"coins", 200}}, {{"coins", 100}}}}}},
         {"users", users}});
}

void AddPictureStops() {
    for (PopupTypes type : {PopupTypes::TakedPicturePopup, PopupTypes::TakedPictureTabletPopup}) {
        // The ready test gets no stage, so the type is captured; applies then limits each stop to
        // the device its popup is meant for.
        const bool tablet = type == PopupTypes::TakedPictureTabletPopup;
        Tour::Add({.name = std::string("popup_") + ToString(type),
                   .order = Tour::Order::Popups,
                   .applies = [tablet](const Stage& stage) { return stage.tablet == tablet; },
                   .show = [](const Stage& stage) { ShowPicture(stage, true); },
                   .ready = [type] { return PictureReady(type); },
                   .settleFrames = 45,
                   .hide = [type](const Stage&) { Close(type); }});
    }
    Tour::Add({.name = "picture_popup_tournament",
               .order = Tour::Order::Popups + 1,
               .show =
                   [](const Stage& stage) {
                       // The tournament has to run before the popup opens, because the popup looks
                       // at the tournament's state while it is being shown and otherwise hides the
                       // row.
                       StartTourTournament(true);
                       ShowPicture(stage, true);
                   },
               .ready =
                   [] {
                       // This stop serves phone and tablet, and ready isn't told which one is
                       // running, so either popup will do.
                       return PictureReady(PopupTypes::TakedPicturePopup) ||
                              PictureReady(PopupTypes::TakedPictureTabletPopup);
                   },
               .settleFrames = 100, // the row fades in over 1.5 s
               .hide =
                   [](const Stage& stage) {
                       // The popup closes first, so the tournament isn't cleared from under the
                       // row that displays it.
                       Close(PictureType(stage));
                       StartTourTournament(false);
                   }});
    // The coins of a taken reward on their way to the counter.
    Tour::Add({.name = "coin_flight",
               .order = Tour::Order::Popups + 1,
               .show =
                   [](const Stage& stage) {
                       ShowPicture(stage, false);
                       if (auto* popup = Open<TakedPicturePopup>(PictureType(stage))) {
                           // Both values are sent after opening, because showing the popup sets
                           // its buttons up again and resets the guard that allows one payout.
                           popup->SetData("hide_buttons", true);
                           // Starts a real flight: the reward label is set to 40, and the popup's
                           // payout code runs when the coins land.
                           popup->SetData("animate_take", TourReward);
                       }
                   },
               .ready =
                   [] {
                       // Waits for a coin to be in the air; the settle frames then carry the coins
                       // part of the way.
                       const auto* flying = Widgets::FlyingCurrency::instance();
                       return flying && flying->FlightsInAir() > 0;
                   },
               .settleFrames = 22,
               .hide = [](const Stage& stage) { Close(PictureType(stage)); }});
}
} // namespace

void RegisterResultPopupsTour() {
    Tour::Add({.name = "popup_WinPopup",
               .order = Tour::Order::Popups,
               .show =
                   [](const Stage& stage) {
                       OverGameplay(stage);
                       OpenConfiguredPopup(PopupTypes::WinPopup, nullptr, {});
                   },
               .ready = [] { return Open<BasePopup>(PopupTypes::WinPopup) != nullptr; },
               .settleFrames = 50, // mid-celebration: the tick drawn most of the way, confetti in the air
               .hide = [](const Stage&) { Close(PopupTypes::WinPopup); }});
    // The phone and tablet picture stops, the tournament row and the coin flight are added here,
    // between the win and the bonus popup.
    AddPictureStops();
    Tour::Add({.name = "popup_BonusPuzzlePopup",
               .order = Tour::Order::Popups,
               .show =
                   [](const Stage& stage) {
                       OverGameplay(stage);
                       OpenConfiguredPopup(PopupTypes::BonusPuzzlePopup, BonusPuzzle(), {});
                   },
               .ready =
                   [] {
                       // The bonus popup loads its picture after a short delay, so the stop waits
                       // for the image and not just for the popup.
                       const auto* popup = Open<BonusPuzzlePopup>(PopupTypes::BonusPuzzlePopup);
                       return popup && popup->previewImage && popup->previewImage->IsImageSet();
                   },
               .settleFrames = 40,
               .hide = [](const Stage&) { Close(PopupTypes::BonusPuzzlePopup); }});
}

} // namespace Kestrim::Pazzim::UI::Popups

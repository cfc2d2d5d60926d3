// The gameplay screen's answers to the result popups after a win: the picture popup's choices (take
// the coins and go on, three times the coins for a rewarded advert, home, the tournament row), the
// bonus puzzle offered over it, the advert between puzzles, and the way out through the loading
// screen.
#include "common/Constants.h"
#include "common/MainFlags.h"
#include "content/records/PuzzleItemModel.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Selectable.h"
#include "gameplay/StandardGameRules.h"
#include "player/economy/CoinFlows.h"
#include "services/ads/AdManager.h"
#include "services/analytics/AnalyticsEvent.h"
#include "ui/navigation/ScreenNavigationManager.h"
#include "ui/popups/PopupsManager.h"
#include "ui/popups/results/BonusPuzzlePopup.h"
#include "ui/screens/gameplay/GameplayScreen.h"
#include "ui/screens/gameplay/LevelAnalytics.h"
#include "ui/screens/loading/LoadingScreen.h"
#include "ui/screens/packs/PuzzlesPacksScreenFlags.h"

#include <utility>

namespace Kestrim::Pazzim::UI::Screens {

using Core::Managers::CoinFlows;
using Core::Managers::PuzzlesManager;
using Engine::PlayerPrefs;
using Tamrook::Ads::AdManager;
using Tamrook::Analytics::AnalyticsUtil;
using E = Tamrook::Analytics::AnalyticsEvent;

namespace {
// A place name for the advert service. The reward behind it is the tripled one, whatever the
// string says.
constexpr const char* kTripleAdvertPlace = "double_reward";
constexpr const char* kInterstitialPlace = "start";
constexpr float kCloseSeconds = 0.5f, kDoubleAfterAdvertSeconds = 0.5f;
} // namespace

// Finds the picture popup in the variant this device uses. Being added is not enough: it must also
// be active, otherwise the result is null and callers act as if it were gone.
BasePopup* GameplayScreen::PicturePopup() const {
    if (!_popupsManager) return nullptr;
    const PopupTypes type = Variant(PopupTypes::TakedPicturePopup, PopupTypes::TakedPictureTabletPopup);
    if (!_popupsManager->IsPopupAdded(type)) return nullptr;
    for (BasePopup* popup : _popupsManager->CachedPopups())
        if (popup->popupType == type && popup->gameObject()->activeSelf()) return popup;
    return nullptr;
}

// The delayed way out, shared by the home choice and the advert step.
void GameplayScreen::CloseAfter(float seconds) {
    Invoke("OnWinGameTakedPicturePopupClosed", seconds, [this] { OnWinGameTakedPicturePopupClosed(); });
}

// ---- The picture popup ----

void GameplayScreen::ShowTakedPicturePopup() {
    // Both belong to a single win. Left over from the last one, they would make OnTakeReward skip
    // the take animation or let an early "animate_take" close the screen.
    takeWay_ = TakeWay::None;
    doubleVideoRewarded = false;
    const Engine::Ref<GameplayScreen> self(this);
    RequestWinPopup(
        Variant(PopupTypes::TakedPicturePopup, PopupTypes::TakedPictureTabletPopup),
        [self](BasePopup* popup) {
            // RequestWinPopup calls this only while the screen exists, so self is used untested
            // here. The button callbacks run later and test both references.
            const Engine::Ref<BasePopup> ref(popup);
            if (self->_puzzlesManager)
                popup->SetModel(MainPuzzleAt(*self->_puzzlesManager, PuzzlesManager::CurrentMainLevel()));
            popup->SetData("animate", true);
            popup->SetData("image", self->currentTexture);
            // The plain reward, not multiplied; the same amount goes along with both take
            // animations later.
            popup->SetData("win_regular", self->winReward);
            popup
                ->SetAcceptCallback([self, ref] {
                    // While a bonus offer is due or open, all three callbacks ignore the player,
                    // so the reward cannot be taken underneath the offer.
                    if (self && ref && !self->isShowingBonusLevel) self->OnTripleReward(ref.get());
                })
                ->SetCancelCallback([self, ref] {
                    if (self && ref && !self->isShowingBonusLevel) self->OnTakeReward(ref.get(), false);
                })
                ->SetCustomActionCallback([self, ref](const std::string& action) {
                    if (self && ref && !self->isShowingBonusLevel)
                        self->OnPictureCustomAction(ref.get(), action);
                })
                ->Show();
        },
        [self] {
            // No picture popup: the plain reward is credited and the game goes on.
            if (!self) return;
            if (auto* user = self->User()) CoinFlows::TakeLevelReward(*user, self->CurrentLevel->uid, false);
            self->ShowInterstitial();
        });
}

// Starts the rewarded advert. Without an advert manager nothing changes and the player can still
// take the plain reward.
void GameplayScreen::OnTripleReward(BasePopup* popup) {
    AdManager* ads = AdManager::instance();
    if (!ads) return;
    const Engine::Ref<GameplayScreen> self(this);
    const Engine::Ref<BasePopup> ref(popup);
    ads->ShowRewardedFor(kTripleAdvertPlace, [self] {
        if (self) self->SetMainCanvas(false);
    });
    // The canvas comes back before self is tested: it was hidden for the advert and must return
    // even if the screen is gone.
    AdManager::Reward.Add([self] {
        Popups::SetMainCanvasEnabled(true);
        if (!self) return;
        self->Invoke("OnDoubleVideoClosed", kDoubleAfterAdvertSeconds,
                     [s = self.get()] { s->OnDoubleVideoClosed(); });
    });
    AdManager::Closed.Add([ref] {
        // Closed early or failed: nothing is paid and the player chooses again.
        Popups::SetMainCanvasEnabled(true);
        if (ref) ref->SetData("block_buttons", false);
    });
    // Stops a second tap while the advert is under way; the Closed handler lifts the block again.
    popup->SetData("block_buttons", true);
}

// Follows a fully watched advert. With the popup still up nothing is credited here: the popup
// receives the amount for its animation and the player then leaves through OnTakeReward.
void GameplayScreen::OnDoubleVideoClosed() {
    BasePopup* popup = PicturePopup();
    // From here on OnTakeReward takes its short path, without a second take animation and without
    // an interstitial.
    doubleVideoRewarded = true;
    AnalyticsUtil::SendEvent(E::EventCoinDouble, LevelAnalytics::Finished(*CurrentLevel));
    if (!popup) {
        // The popup went away during the advert: the tripled reward is still paid once.
        if (auto* user = User()) CoinFlows::TakeLevelReward(*user, CurrentLevel->uid, true);
        return;
    }
    popup->SetData("image", currentTexture);
    popup->SetData("animate_double", winReward);
    popup->Show();
}

void GameplayScreen::SendResultWindow(bool multiply) {
    AnalyticsUtil::SendEvent(E::EventAMResultWindow,
                             LevelAnalytics::ResultWindow(*CurrentLevel, Preset(), winReward, multiply),
                             true);
}

// Handles both ways of leaving, next and home. Unless the reward was already multiplied, it only
// starts the popup's animation; the exit follows when the popup reports "animate_take".
void GameplayScreen::OnTakeReward(BasePopup* popup, bool home) {
    popup->SetData("block_buttons", true);
    if (!home) {
        // The win has already moved the level on. Winning level 10 as the furthest gives 11 and
        // 11, so false; replaying level 5 then gives 6 against 11, so true.
        const bool older = PuzzlesManager::CurrentMainLevel() < PuzzlesManager::CurrentMaxMainLevel();
        PuzzlesPacksScreenFlags::ReturnFromNotLastLevel = older;
        // Set only outside the packs. It also makes the way out keep the current difficulty
        // instead of resetting it to 0.
        PuzzlesPacksScreenFlags::ReturnFromNotLastLevelNext =
            PuzzlesManager::CurrentLevelsPack() < 0 && older;
    }
    if (doubleVideoRewarded) {
        MainFlags::ShowRateUpPlace = "double_reward";
        SendResultWindow(true);
        if (home) LoadingScreen::NextLevel = false;
        OnWinGameTakedPicturePopupClosed();
        return;
    }
    SendResultWindow(false);
    // The top panel's arrow would otherwise offer another way out while the take animation is
    // running.
    if (TopUIPanel* panel = topUiPanel.get())
        if (Engine::UI::Button* back = panel->backButton.get()) back->SetInteractable(false);
    // Remembered before the animation starts, because OnPictureCustomAction needs it when the
    // popup answers.
    takeWay_ = home ? TakeWay::Home : TakeWay::Next;
    popup->SetData("hide_buttons", true);
    if (home) popup->SetData("image", currentTexture);
    popup->SetData("animate_take", winReward);
}

void GameplayScreen::OnPictureCustomAction(BasePopup* popup, const std::string& action) {
    if (action == "show_tour") {
        ShowTournaments();
    } else if (action == "home") {
        OnTakeReward(popup, true);
    } else if (action == "animate_take" && takeWay_ != TakeWay::None) {
        // Reading the choice also clears it, so a repeated "animate_take" cannot start a second
        // exit.
        const TakeWay way = std::exchange(takeWay_, TakeWay::None);
        // Only the way to the next puzzle passes through the interstitial; home goes straight to
        // the delayed close.
        if (way == TakeWay::Next) {
            ShowInterstitial();
            return;
        }
        MainFlags::ShowRateUpPlace = "back_button";
        LoadingScreen::NextLevel = false;
        CloseAfter(kCloseSeconds);
    } else {
        popup->SetData("block_buttons", true);
    }
}

void GameplayScreen::ShowTournaments() {
    if (!_popupsManager) return;
    const PopupTypes type = Variant(PopupTypes::TournamentsPopup, PopupTypes::TournamentsTabletPopup);
    // Used directly or after the name popup, by which time the screen may be gone, so it checks
    // the screen and its popups manager again.
    auto open = [self = Engine::Ref<GameplayScreen>(this), type] {
        if (self && self->_popupsManager)
            self->_popupsManager->AddPopup(type, [](BasePopup* popup) { popup->Show(); });
    };
    // A player who has joined goes straight to the table. Others are asked for a name first, and
    // closing that popup marks them as joined, so they are asked once.
    if (PlayerPrefs::GetInt(Constants::TournamentJoined, 0) != 0) {
        open();
        return;
    }
    _popupsManager->AddPopup(PopupTypes::AskNamePopup, [open](BasePopup* popup) {
        popup
            ->SetCloseCallback([open] {
                PlayerPrefs::SetInt(Constants::TournamentJoined, 1);
                PlayerPrefs::Save();
                open();
            })
            ->Show();
    });
}

// ---- The bonus offer ----

bool GameplayScreen::BonusOffered() const {
    // A bonus is offered after a puzzle that is neither a bonus itself nor from a pack numbered 1
    // or higher. The order matters: CurrentLevel is tested before it is read. OnPictureZoomed asks
    // the same question before holding back the picture popup's buttons.
    return _puzzlesManager && !_puzzlesManager->BonusLevels().empty() && CurrentLevel &&
           !CurrentLevel->IsBonusPuzzle && nextBonusLevel && PuzzlesManager::CurrentLevelsPack() <= 0;
}

void GameplayScreen::ShowBonusLevelPopup() {
    if (!BonusOffered()) {
        // The offer is checked again because a second has passed since it was scheduled. Clearing
        // the flag hands the picture popup's buttons back to the player.
        isShowingBonusLevel = false;
        return;
    }
    auto parameters = LevelAnalytics::BonusOffer(*nextBonusLevel, CurrentLevel->IsForLives);
    AnalyticsUtil::SendEvent(E::EventShowBonus, parameters);
    const Engine::Ref<GameplayScreen> self(this);
    RequestWinPopup(
        PopupTypes::BonusPuzzlePopup,
        [self, parameters](BasePopup* popup) {
            popup->SetModel(self->nextBonusLevel)
                ->SetCancelCallback([self, parameters] {
                    // Captured values are constant inside this lambda, so each event is sent from
                    // a fresh copy.
                    auto sent = parameters;
                    AnalyticsUtil::SendEvent(E::EventCancelBonus, sent);
                    // Cancel itself does not free the picture popup; the close callback does that.
                    if (self) self->PlayClick();
                })
                ->SetCloseCallback([self] {
                    if (self) self->isShowingBonusLevel = false;
                })
                ->SetAcceptCallback([self, parameters] {
                    if (!self) return;
                    // The finished puzzle's plain reward is credited first, while CurrentLevel
                    // still names that puzzle; after the switch below its uid would be the bonus
                    // puzzle's.
                    if (auto* user = self->User())
                        CoinFlows::TakeLevelReward(*user, self->CurrentLevel->uid, false);
                    auto sent = parameters;
                    AnalyticsUtil::SendEvent(E::EventUnlockBonus, sent);
                    if (self->_popupsManager)
                        self->_popupsManager->RemovePopup(self->Variant(PopupTypes::TakedPicturePopup,
                                                                        PopupTypes::TakedPictureTabletPopup));
                    // Must be negative: a win is recorded as a pack win for any pack from 0 up,
                    // and only below that does the bonus branch apply.
                    PuzzlesManager::SetCurrentLevelsPack(-1);
                    self->CurrentLevel = self->nextBonusLevel;
                    // The finished puzzle's pieces are removed before the screen is shown again
                    // with the new level.
                    if (self->_gameRules) self->_gameRules->ReleasePieces();
                    // The bonus puzzle is played in place, without the loading screen.
                    self->HideScreen();
                    self->ShowScreen();
                })
                ->Show();
        },
        [self] {
            // With no popup to close, the flag is cleared here, or the picture popup would go on
            // ignoring its buttons.
            if (self) self->isShowingBonusLevel = false;
        });
}

// ---- The advert between puzzles ----

void GameplayScreen::ShowInterstitial() {
    MainFlags::ShowRateUpPlace = "next_button";
    // Wins still to pass without an advert. At 2, this win leaves 1 and the next leaves 0, both
    // without one; the third may show it. The count stands still until the player has reached the
    // starting level.
    const int countdown = PlayerPrefs::GetInt(Constants::InterstitialIntervalCurrent, 0);
    const int reached = PuzzlesManager::CurrentMaxMainLevel();
    const int from =
        PlayerPrefs::GetInt(Constants::InterstitialOnStartPuzzle, Constants::InterstitialDefaultLevel);
    if (countdown > 0 && reached >= from) {
        PlayerPrefs::SetInt(Constants::InterstitialIntervalCurrent, countdown - 1);
        PlayerPrefs::Save();
    }
    AdManager* ads = AdManager::instance();
    // Tests the value read before the decrement, so the win that brings the count to 0 does not
    // show an advert itself.
    if (countdown <= 0 && reached >= from && ads) {
        const Engine::Ref<GameplayScreen> self(this);
        // The opening callback already schedules the exit, so the change of screen happens behind
        // the advert.
        const bool shown = ads->ShowInterstitial(
            kInterstitialPlace,
            [self] {
                if (!self) return;
                self->SetMainCanvas(false);
                self->CloseAfter(kCloseSeconds);
            },
            // The screen may be gone by then: the canvas comes back all the same.
            [] { Popups::SetMainCanvasEnabled(true); });
        // The interval starts anew only after an advert really opened. Otherwise the count stays
        // at 0, the next win tries again, and this one leaves by the plain close below.
        if (shown) {
            PlayerPrefs::SetInt(
                Constants::InterstitialIntervalCurrent,
                PlayerPrefs::GetInt(Constants::InterstitialInterval, Constants::InterstitialIntervalDefault));
            PlayerPrefs::Save();
            return;
        }
    }
    CloseAfter(kCloseSeconds);
}

// ---- The way out ----

void GameplayScreen::OnWinGameTakedPicturePopupClosed() {
    // Every way out ends here, the failed level's next action included, so the picture popup may
    // not be there at all.
    if (_popupsManager)
        _popupsManager->RemovePopup(
            Variant(PopupTypes::TakedPicturePopup, PopupTypes::TakedPictureTabletPopup));
    // The difficulty goes back to 0 for the next puzzle, except after an older main level was
    // replayed and the player chose to go on.
    if (!PuzzlesPacksScreenFlags::ReturnFromNotLastLevelNext) PuzzlesManager::SetCurrentDifficulty(0);
    if (ScreenNavigationManager* navigation = ScreenNavigationManager::instance())
        navigation->Goto(MainScreensStates::LoadingScreenState, "gamewin");
}

} // namespace Kestrim::Pazzim::UI::Screens

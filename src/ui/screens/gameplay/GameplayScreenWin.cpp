// The gameplay screen after the last piece came home: the completion is recorded (flags, counters,
// the player's progress and the kept reward, in one preferences write), the achievements, quests
// and tournaments hear of it, the finish analytics go out, the win popup celebrates and the
// finished picture zooms into its place before the reward is offered.
#include "common/Constants.h"
#include "common/MainFlags.h"
#include "common/filecache/KestrimFileCacheModule.h"
#include "common/thirdparty/ThirdPartyFlags.h"
#include "content/records/PuzzleItemModel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "gameplay/GameplayInterface.h"
#include "gameplay/StandardGameRules.h"
#include "gameplay/input/PieceTouchDetector.h"
#include "player/achievements/AchievementsManager.h"
#include "player/economy/CoinFlows.h"
#include "player/game/GameManager.h"
#include "player/models/InventoryModel.h"
#include "player/tournaments/TournamentsManager.h"
#include "services/ads/AdManager.h"
#include "services/analytics/AnalyticsEvent.h"
#include "ui/popups/PopupsManager.h"
#include "ui/screens/gameplay/GameplayScreen.h"
#include "ui/screens/gameplay/LevelAnalytics.h"
#include "ui/screens/loading/LoadingScreen.h"
#include "ui/screens/packs/PuzzlesPacksScreenFlags.h"

namespace Kestrim::Pazzim::UI::Screens {

using Core::Managers::PuzzlesManager;
using Engine::PlayerPrefs;
using Gameplay::PieceTouchDetector;
using Tamrook::Analytics::AnalyticsUtil;
using E = Tamrook::Analytics::AnalyticsEvent;

namespace {
constexpr float kWinDialogsDelay = 0.25f, kEventWinDialogsDelay = 2, kZoomSeconds = 0.4f;
constexpr const char* kLeaveRecordKey = "LastFinishEvent";

void Show(Engine::GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}
template <class C> void ShowObject(C* c, bool shown) {
    if (c) c->gameObject()->SetActive(shown);
}

std::string Flag(int pack, const Models::PuzzleItemModel& puzzle, int difficulty) {
    const std::string tail = std::to_string(puzzle.ID()) + "_" + std::to_string(difficulty);
    return pack >= 1 ? std::to_string(pack) + "_" + tail : tail;
}

void Increment(const std::string& key, int fallback = 0) {
    PlayerPrefs::SetInt(key, PlayerPrefs::GetInt(key, fallback) + 1);
}
} // namespace

void GameplayScreen::OnGameWin() {
    ++wins_;
    IsTutor = false;
    needSave = false;
    PieceTouchDetector::LOCK = true;
    if (Gameplay::StandardGameRules* rules = _gameRules.get()) rules->HidePointer();
    Gameplay::GameplayInterface* ui = iface.get();
    if (ui) Show(ui->HideButtons.get(), true);
    if (FixedLevel.puzzle && CurrentLevel == FixedLevel.puzzle && FixedLevelStopsAtWin) return;
    // The last trade's input safety must not free the field under the celebration; the popups'
    // own safety (RequestWinPopup) keeps the flow from stalling instead.
    CancelInvoke("UnlockRaycastersForce");
    if (Tamrook::ThirdParty::ThirdPartyFlags::NEED_RELOAD_DATA_AFTER_RC_RECEIVED && _puzzlesManager) {
        _puzzlesManager->LoadPuzzleDataSync();
        Tamrook::ThirdParty::ThirdPartyFlags::NEED_RELOAD_DATA_AFTER_RC_RECEIVED = false;
    }
    MainFlags::IsWinAnimation = true;
    if (ui) Show(ui->HeartsGO.get(), false);
    // The screen's buttons and the badge go quiet; the top panel's back arrow still answers the
    // picture popup.
    SubscribeButtons(false);
    SubscribeTopBack(true);
    if (auto* ads = Tamrook::Ads::AdManager::instance()) ads->HideBanner();
    PlayClick();

    if (auto* tournaments = Tamrook::Tournaments::TournamentsManager::instance())
        tournaments->TryJoinTournament();

    // The completion reaches the disk before the achievements and quests count the win, so that a
    // crash between their writes never leaves a win counted whose completion is lost (and counted
    // again when the level is won once more).
    if (!CurrentLevel) return CountWin();
    if (LevelAnalytics::IsEventPuzzle()) {
        RecordEventWin();
        CountWin();
        Invoke("ShowWinDialogs", kEventWinDialogsDelay, [this] { ShowWinDialogs(); });
        return;
    }
    RecordWin();
    CountWin();
    if (ui) {
        ShowObject(ui->BtnHintPuzzles.get(), false);
        ShowObject(ui->progress.get(), false);
        ShowObject(ui->levelN.get(), false);
    }
    Invoke("ShowWinDialogs", kWinDialogsDelay, [this] { ShowWinDialogs(); });
}

void GameplayScreen::CountWin() {
    if (auto* achievements = Core::Managers::AchievementsManager::instance()) {
        achievements->AddAchievementProgress(Models::AchievementType::CompleteNPuzzles);
        achievements->AddAchievementProgress(Models::AchievementType::CompleteNPuzzlesByDay);
        achievements->AddQuestProgress(Models::QuestType::CompleteNPuzzles);
    }
}

void GameplayScreen::RecordEventWin() {
    const std::string date = PlayerPrefs::GetString(Constants::CurrentEvent);
    PlayerPrefs::SetInt("event_" + date + "_" + std::to_string(CurrentLevel->ID()), 1);
    PlayerPrefs::Save();
    AnalyticsUtil::SendEvent(E::EventEventPuzzleFinish, LevelAnalytics::EventPuzzle(*CurrentLevel));
    needSave = false;
}

void GameplayScreen::RecordWin() {
    const int d = PuzzlesManager::CurrentDifficulty();
    const int pack = PuzzlesManager::CurrentLevelsPack();
    const Models::PuzzleItemModel& puzzle = *CurrentLevel;
    const bool newStars = PlayerPrefs::GetInt(Flag(pack, puzzle, d)) != 1;
    const int moves = _gameRules ? _gameRules->movesCount : 0;
    AnalyticsUtil::SendEvent(E::EventLevelFinish,
                             LevelAnalytics::LevelFinish(puzzle, Preset(), puzzle.IsForLives, moves));
    Tamrook::Cache::KestrimFileCacheModule::RemoveData(kLeaveRecordKey);
    winReward = Core::Managers::CoinFlows::LevelReward(d);

    Increment(Constants::PuzzleComplete);
    PlayerPrefs::SetString(Constants::LastUid, puzzle.uid);
    Increment(LevelAnalytics::Key(puzzle, "_completes"), 1);
    // The reward is kept until it is credited, and reaches the disk with the completion: a run that
    // ends from here on finds it at the next start, and the credit empties it in its own write. Set
    // before the player's position moves on, as the position's setters save: every save that holds
    // the completion holds the kept reward too.
    PlayerPrefs::SetInt(Constants::LastReward, winReward);
    MoveProgressOn(d, pack);
    PlayerPrefs::Save();
    if (newStars)
        if (auto* achievements = Core::Managers::AchievementsManager::instance())
            achievements->AddAchievementProgress(Models::AchievementType::CollectNStars, d + 1);

    AnalyticsUtil::SendEvent(E::EventAMCorvelLevelFinish,
                             LevelAnalytics::CorvelFinish(puzzle, Preset(), moves, winReward), true);
    if (auto* game = Core::Managers::GameManager::instance())
        if (auto inventory = game->Inventory()) {
            if (auto* model = dynamic_cast<Core::Models::InventoryModel*>(inventory.get())) model->SetDirty();
            inventory->Save();
        }
    needSave = false;
}

void GameplayScreen::MoveProgressOn(int d, int pack) {
    const Models::PuzzleItemModel& puzzle = *CurrentLevel;
    if (pack >= 0) {
        PlayerPrefs::SetInt(Flag(pack, puzzle, d), 1);
        PuzzlesManager::SetCurrentLevelInPack(PuzzlesManager::CurrentLevelInPack() + 1);
        LoadingScreen::NextLevel = false;
        PuzzlesPacksScreenFlags::ReturnFromNotLastLevel = true;
        return;
    }
    if (puzzle.IsBonusPuzzle) {
        PlayerPrefs::SetInt("bonus" + Flag(-1, puzzle, d), 1);
        return;
    }
    PlayerPrefs::SetInt(Flag(-1, puzzle, d), 1);
    const int next = PuzzlesManager::CurrentMainLevel() + 1;
    // The furthest level first: a crash between the two saves leaves a position the next start
    // mends (it puts the current level at the furthest), never a furthest level behind the flag.
    const bool furthest = next > PuzzlesManager::CurrentMaxMainLevel();
    if (furthest) PuzzlesManager::SetCurrentMaxMainLevel(next);
    PuzzlesManager::SetCurrentMainLevel(next);
    if (!furthest) {
        // A replayed older level: back to the packs screen.
        LoadingScreen::NextLevel = false;
        PuzzlesPacksScreenFlags::ReturnFromNotLastLevel = true;
    }
}

// ---- The win popup ----

void GameplayScreen::RequestWinPopup(PopupTypes type, std::function<void(BasePopup*)> show,
                                     std::function<void()> missing) {
    const bool builtIn = RequestedThrough(type) != PopupSource::Archive;
    if (!_popupsManager) {
        missing();
        return;
    }
    if (builtIn) {
        if (BasePopup* popup = _popupsManager->AddPopup(type))
            show(popup);
        else
            missing();
        return;
    }
    // From its archive, over frames: a template that cannot be had never calls back.
    const std::string safety = std::string("WinPopupSafety") + ToString(type);
    const Engine::Ref<GameplayScreen> self(this);
    Invoke(safety, RaycastSafetySeconds, [type, missing] {
        Engine::Debug::LogError(std::string("GameplayScreen: the popup ") + ToString(type) +
                                " did not come after the win; the flow goes on without it");
        missing();
    });
    _popupsManager->AddPopup(type, [self, safety, show = std::move(show)](BasePopup* popup) {
        if (!self || !self->IsInvoking(safety)) return; // came too late: the flow went on
        self->CancelInvoke(safety);
        show(popup);
    });
}

void GameplayScreen::ShowWinDialogs() {
    DrawTopPanelAbove(true, false, false);
    AnalyticsUtil::SendEvent(E::EventShowInterface, LevelAnalytics::WinInterface(*CurrentLevel));
    const Engine::Ref<GameplayScreen> self(this);
    auto closed = [self] {
        if (!self) return;
        if (LevelAnalytics::IsEventPuzzle()) {
            LoadingScreen::NextLevel = false;
            self->OnWinGameTakedPicturePopupClosed();
            return;
        }
        self->ZoomPicture();
    };
    RequestWinPopup(
        PopupTypes::WinPopup, [closed](BasePopup* popup) { popup->SetCloseCallback(closed)->Show(); },
        closed);
}

// ---- The picture zooms into place ----

void GameplayScreen::ZoomPicture() {
    Gameplay::GameplayInterface* ui = iface.get();
    Engine::GameObject* area = ui ? ui->ScalingArea.get() : nullptr;
    Engine::GameObject* finish = ui ? ui->FinishRect.get() : nullptr;
    if (!area || !finish || area->transform().rect().width <= 0) {
        OnPictureZoomed();
        return;
    }
    const float k = finish->transform().rect().width / area->transform().rect().width;
    Engine::Tweens::DOMove(area, finish->transform().position(), kZoomSeconds)
        .SetEase(Engine::Ease::OutQuint);
    const Engine::Ref<GameplayScreen> self(this);
    Engine::Tweens::DOScale(area, {k, k, 1}, kZoomSeconds).SetEase(Engine::Ease::OutQuint).OnComplete([self] {
        if (self) self->OnPictureZoomed();
    });
}

void GameplayScreen::OnPictureZoomed() {
    if (PuzzlesManager::CurrentLevelsPack() > 0) {
        // A pack puzzle is paid at once and goes back to its pack.
        if (auto* user = User()) Core::Managers::CoinFlows::TakeLevelReward(*user, CurrentLevel->uid, false);
        OnWinGameTakedPicturePopupClosed();
        return;
    }
    if (PuzzlesManager::CurrentMaxMainLevel() < Constants::FinishDialogMinLevel) {
        OnWinGameTakedPicturePopupClosed();
        return;
    }
    ShowTakedPicturePopup();
    // The picture popup's buttons wait for the offer only when one is coming.
    if (!BonusOffered()) return;
    isShowingBonusLevel = true;
    Invoke("ShowBonusLevelPopup", 1, [this] { ShowBonusLevelPopup(); });
}

} // namespace Kestrim::Pazzim::UI::Screens

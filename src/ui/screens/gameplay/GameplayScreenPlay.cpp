// The gameplay screen while a puzzle is played: the rules' events, the input lock and the input
// raycasters with their safety, placed pieces, the hearts of a lives puzzle and the failed level.
#include "common/Constants.h"
#include "common/MainFlags.h"
#include "content/UrlGenerator.h"
#include "content/images/ImageLoader.h"
#include "content/records/PuzzleItemModel.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "gameplay/GameplayInterface.h"
#include "gameplay/StandardGameRules.h"
#include "gameplay/input/PieceTouchDetector.h"
#include "player/achievements/AchievementsManager.h"
#include "services/analytics/AnalyticsEvent.h"
#include "services/thirdparty/SocialSdk.h"
#include "ui/navigation/ScreenNavigationManager.h"
#include "ui/popups/PopupsManager.h"
#include "ui/popups/levelfailed/LevelFailedPopup.h"
#include "ui/screens/gameplay/GameplayScreen.h"
#include "ui/screens/gameplay/LevelAnalytics.h"
#include "ui/screens/loading/LoadingScreen.h"
#include "ui/screens/packs/PuzzlesPacksScreenFlags.h"
#include "ui/widgets/Preloader.h"

namespace Kestrim::Pazzim::UI::Screens {

using Core::Managers::PuzzlesManager;
using Engine::PlayerPrefs;
using Gameplay::PieceTouchDetector;
using Tamrook::Analytics::AnalyticsUtil;
using E = Tamrook::Analytics::AnalyticsEvent;

namespace {
// Piece numbers handed to ShowTutorialPointer: the first when the tutorial game starts, the second
// after each piece placed during it.
constexpr int kTutorialFirstPiece = 3, kTutorialNextPiece = 1;
// One pulse takes a step up and a step down, 0.3 s in all. In SetUpHearts heart i also waits i *
// 0.2 s, so a third heart starts at 0.4 s and comes to rest at 0.7 s.
constexpr float kHeartScale = 1.5f, kHeartStepSeconds = 0.15f, kHeartDelaySeconds = 0.2f;

// A raycaster that is not there is skipped, so callers can pass the interface's references on
// unchecked.
void Switch(Engine::UI::GraphicRaycaster* raycaster, bool on) {
    if (raycaster) raycaster->SetEnabled(on);
}

void Show(Engine::GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}
} // namespace

// The four switches follow the order field, main UI, buttons, bottom buttons. Nothing happens
// while the screen has no interface.
void GameplayScreen::SetRaycasters(bool field, bool mainUi, bool buttons, bool bottomButtons) {
    Gameplay::GameplayInterface* ui = iface.get();
    if (!ui) return;
    Switch(ui->FieldGraphicRaycaster.get(), field);
    Switch(ui->MainUIGraphicRaycaster.get(), mainUi);
    Switch(ui->ButtonsGraphicRaycaster.get(), buttons);
    Switch(ui->BottomButtonsGraphicRaycaster.get(), bottomButtons);
}

// ---- The game starts ----

void GameplayScreen::OnGameStarted(bool) {
    Gameplay::StandardGameRules* rules = _gameRules.get();
    // Counts every start, the tutorial's and restarts that come through here included; it is
    // independent of the completion counter.
    PlayerPrefs::SetInt(Constants::PuzzleStart, PlayerPrefs::GetInt(Constants::PuzzleStart) + 1);
    // The furthest main level is still 0 until the first main puzzle is won, and that is what
    // makes this game the tutorial. OnPiecePlaced uses the same test.
    if (PuzzlesManager::CurrentMaxMainLevel() <= 0) {
        IsTutor = true;
        // The rules keep this callback, so it holds a reference that is tested on use instead of a
        // bare pointer to the screen.
        rules->SetCallbacks([self = Engine::Ref<GameplayScreen>(this)](Gameplay::PuzzlePiece* piece) {
            if (self) self->OnTutorialInput(piece);
        });
        rules->ShowTutorialPointer(kTutorialFirstPiece);
    }
    rules->SetIsForLives(CurrentLevel->IsForLives);
    SetLevelLabel();
    if (Engine::UI::Slider* progress = iface ? iface->progress.get() : nullptr) progress->SetValue(0);
    DrawTopPanelAbove(true, true, false);
    // This stage waits until the preloader is hidden, so that its start analytics and heart
    // animation do not run behind it. With no preloader it runs at once.
    auto secondStage = [self = Engine::Ref<GameplayScreen>(this)] {
        if (!self) return;
        self->OnGameStartedFinaly();
        self->Invoke("ShowBanner", 1, [screen = self.get()] { screen->ShowBanner(); });
    };
    if (preloader_)
        preloader_->Hide(secondStage);
    else
        secondStage();
}

// Second half of the start. An event puzzle sends its own start event and leaves early: it gets no
// level start events, no counter reset, no prefetch and no hearts.
void GameplayScreen::OnGameStartedFinaly() {
    RefreshTournamentsButton();
    CheckFinishedTournament();
    RefreshAchievementsBadge();
    RefreshHintBadge();
    if (LevelAnalytics::IsEventPuzzle()) {
        AnalyticsUtil::SendEvent(E::EventEventPuzzleStart, LevelAnalytics::EventPuzzle(*CurrentLevel));
        return;
    }
    SendLevelStart();
    // Time and hints are kept per puzzle under its own key, and both begin again from zero at each
    // start that gets this far.
    PlayerPrefs::SetInt(LevelAnalytics::Key(*CurrentLevel, "_time"), 0);
    PlayerPrefs::SetInt(LevelAnalytics::Key(*CurrentLevel, "_hints"), 0);
    PrefetchNext();
    if (CurrentLevel->IsForLives) SetUpHearts();
}

void GameplayScreen::SendLevelStart() {
    // The activation event goes out once per player: at a furthest main level of exactly 4,
    // outside the packs, and only while its flag is still 0. Starts at level 3 or 5 do not send
    // it.
    if (!LevelAnalytics::IsPackPuzzle() && PuzzlesManager::CurrentMaxMainLevel() == 4 &&
        PlayerPrefs::GetInt("activate_event_sent") == 0) {
        AnalyticsUtil::SendEvent(E::EventUserActivate, Tamrook::Analytics::Parameters::object(), true);
        PlayerPrefs::SetInt("activate_event_sent", 1);
        if (auto& social = Tamrook::ThirdParty::Social::Instance(); social.IsInitialized())
            social.LogAppEvent("fb_mobile_tutorial_completion", std::nullopt,
                               Tamrook::ThirdParty::SocialParameters::object());
    }
    AnalyticsUtil::SendEvent(E::EventLevelStart, LevelAnalytics::LevelStart(*CurrentLevel, Preset()), true);
    AnalyticsUtil::SendEvent(E::EventAMCorvelLevelStart, LevelAnalytics::Corvel(*CurrentLevel, Preset()),
                             true);
}

// Fetches images ahead of need, so that a later puzzle can open from the cache. It gives up
// quietly without a loader or a puzzles manager.
void GameplayScreen::PrefetchNext() {
    Core::Managers::ImageLoader* loader = Core::Managers::ImageLoader::instance();
    if (!loader || !_puzzlesManager) return;
    PuzzlePtr candidate;
    if (!LevelAnalytics::IsPackPuzzle()) {
        candidate = MainPuzzleAt(*_puzzlesManager, PuzzlesManager::CurrentMainLevel() + 1);
    } else {
        const auto pack = Pack(*_puzzlesManager, PuzzlesManager::CurrentLevelsPack());
        // The pack position must lie inside the list: with 10 puzzles 0 to 9 are accepted, while
        // 10 leaves the candidate empty and no puzzle image is asked for.
        const int index = PuzzlesManager::CurrentLevelInPack();
        if (pack && index >= 0 && index < static_cast<int>(pack->puzzles.size()))
            candidate = pack->puzzles[static_cast<size_t>(index)];
    }
    // Asked for with low priority and kept on disk; nobody waits for them.
    auto prefetch = [loader](const std::string& url) -> Core::Managers::ImageLoadingCallbackPtr {
        // An image without an address or one already loaded gives a null callback, so no second
        // load is started for it.
        if (url.empty() || loader->IsLoaded(url)) return nullptr;
        return loader->LoadImageAsync(url, true, nullptr, nullptr, false, 0);
    };
    if (candidate) callbackNextImage = prefetch(Support::UrlGenerator::GetImageUrl(*candidate, false));
    // The bonus picture is fetched only once the player is past main level 0 and a next bonus
    // puzzle is known.
    if (PuzzlesManager::CurrentMainLevel() > 0 && nextBonusLevel)
        callbackBonusImage = prefetch(Support::UrlGenerator::GetImageUrl(*nextBonusLevel, true));
}

// ---- The input lock ----

void GameplayScreen::OnGameProcessing(bool processing) {
    OnGameProcessingFlag = processing;
    // The detector's lock is static and separate from the raycasters, so both have to be switched
    // here: one stops piece touches, the others stop the UI's.
    PieceTouchDetector::LOCK = processing;
    SetRaycasters(!processing, !processing, !processing, !processing);
    // If the matching call with false never comes, this timer gives the input back after
    // RaycastSafetySeconds. OnPieceDragging looks for it under the same name.
    if (processing)
        Invoke("UnlockRaycastersForce", RaycastSafetySeconds, [this] { UnlockRaycastersForce(); });
    Gameplay::StandardGameRules* rules = _gameRules.get();
    // The rest concerns lives puzzles only. isShowingLevelFailed stays set from the moment the
    // hearts run out until the player restarts or gets new hearts, so further calls cannot
    // schedule a second popup.
    if (isShowingLevelFailed || !CurrentLevel->IsForLives || !rules) return;
    RefreshHearts();
    if (rules->heartsCount > 0) return;
    // Needed again because a call with false has just cleared the lock above, and a lost level
    // must not take more moves.
    PieceTouchDetector::LOCK = true;
    isShowingLevelFailed = true;
    // Half a second leaves room for the last heart's 0.3 s pulse before the popup covers it.
    Invoke("ShowLevelFailed", 0.5f, [this] { ShowLevelFailed(); });
}

// While a piece is dragged the surrounding UI does not take touches. The field's raycaster keeps
// its state, as OnGameProcessing is what switches it.
void GameplayScreen::OnPieceDragging(bool dragging) {
    OnPieceDraggingFlag = dragging;
    Gameplay::GameplayInterface* ui = iface.get();
    if (ui) {
        Switch(ui->MainUIGraphicRaycaster.get(), !dragging);
        Switch(ui->ButtonsGraphicRaycaster.get(), !dragging);
        Switch(ui->BottomButtonsGraphicRaycaster.get(), !dragging);
    }
    // A timer already running, perhaps from OnGameProcessing, is kept with its earlier deadline; a
    // new one starts only if none is pending. The end of the drag cancels whichever is there.
    const bool pending = IsInvoking("UnlockRaycastersForce");
    if (dragging && !pending)
        Invoke("UnlockRaycastersForce", RaycastSafetySeconds, [this] { UnlockRaycastersForce(); });
    else if (!dragging && pending)
        CancelInvoke("UnlockRaycastersForce");
}

// The way back to usable input when the end of a move or drag was not reported in time. OnGameWin
// cancels it so that the field stays locked during the celebration.
void GameplayScreen::UnlockRaycastersForce() {
    // The flags and the static lock are cleared before the interface is looked at, so they are
    // released even when there is none.
    OnGameProcessingFlag = OnPieceDraggingFlag = false;
    PieceTouchDetector::LOCK = false;
    Gameplay::GameplayInterface* ui = iface.get();
    if (!ui) return;
    Switch(ui->FieldGraphicRaycaster.get(), true);
    Switch(ui->MainUIGraphicRaycaster.get(), true);
    Switch(ui->ButtonsGraphicRaycaster.get(), true);
}

// ---- Pieces placed ----

void GameplayScreen::OnPiecePlaced() {
    Gameplay::StandardGameRules* rules = _gameRules.get();
    const int percentage = rules->GetProgressPercentage();
    if (Engine::UI::Slider* progress = iface ? iface->progress.get() : nullptr)
        progress->SetValue(static_cast<float>(percentage));
    if (PuzzlesManager::CurrentMaxMainLevel() <= 0) {
        rules->ShowTutorialPointer(kTutorialNextPiece);
        // Progress decides the tutorial step: 50 percent reports the first piece, 51 or more the
        // second.
        const bool first = percentage < 51;
        AnalyticsUtil::SendEvent(first ? E::EventFirstTutorialPlaced : E::EventSecondTutorialPlaced);
        Tamrook::Analytics::Parameters step = Tamrook::Analytics::Parameters::object();
        step[E::ParameterStepName] = first ? "01_first_piece_placed" : "02_second_piece_placed";
        step[E::ParameterStepNumber] = first ? 1 : 2;
        AnalyticsUtil::SendEvent(E::EventAMTutorial, step, true);
    }
    RefreshHintBadge();
}

void GameplayScreen::OnProgress(float value) {
    // Alpha hides the fill while its object stays active: a value of 3.9 makes it invisible, 4
    // shows it fully.
    if (Engine::UI::Image* fill = iface ? iface->progressFill.get() : nullptr)
        fill->SetAlpha(value < 4 ? 0.f : 1.f);
}

// ---- Hearts ----

void GameplayScreen::SetHeartSprite(int index, bool on, bool animate) {
    Gameplay::GameplayInterface* ui = iface.get();
    // The index must not be negative. One past the last heart, or an empty slot, yields null and
    // the call does nothing.
    Engine::UI::Image* heart =
        ui && index < static_cast<int>(ui->Hearts.size()) ? ui->Hearts[index].get() : nullptr;
    if (!heart) return;
    // Picked now and captured by value, so the animation's callback does not need the interface
    // any more.
    const Engine::SpritePtr sprite = on ? ui->HeartOn : ui->HeartOff;
    if (!animate) {
        heart->sprite = sprite;
        return;
    }
    // The tween can outlive the image, so the callback tests this reference. The picture changes
    // at the peak of the pulse, after 0.15 s, and the heart then shrinks back to its normal size.
    const Engine::Ref<Engine::UI::Image> ref(heart);
    Engine::Tweens::DOScale(heart->gameObject(), {kHeartScale, kHeartScale, 1}, kHeartStepSeconds)
        .OnComplete([ref, sprite] {
            if (!ref) return;
            ref->sprite = sprite;
            Engine::Tweens::DOScale(ref->gameObject(), Engine::Vector3::one(), kHeartStepSeconds);
        });
}

// Plays the introduction of the hearts, at the start of a lives puzzle and again after hearts were
// given back. Input stays locked until the last heart has settled.
void GameplayScreen::SetUpHearts() {
    Gameplay::GameplayInterface* ui = iface.get();
    if (!ui) return;
    Show(ui->HeartsTutorTouch.get(), true);
    if (Engine::UI::CanvasGroup* tutor = ui->HeartsTutor.get()) {
        tutor->gameObject()->SetActive(true);
        // Set to clear first so that the fade in starts from nothing on a repeated showing too.
        tutor->alpha = 0;
        Engine::UI::DOFade(tutor, 1, 0.35f);
    }
    PieceTouchDetector::LOCK = true;
    // Hearts already lost (a trade made while the preloader faded) stay lost.
    const int hearts = _gameRules ? _gameRules->heartsCount : 3;
    for (int i = 0; i < static_cast<int>(ui->Hearts.size()); ++i) {
        Engine::UI::Image* heart = ui->Hearts[static_cast<size_t>(i)].get();
        if (!heart) continue;
        const Engine::Ref<Engine::UI::Image> ref(heart);
        // The last slot's animation also ends last, because the delays grow with the index, so its
        // completion is the right moment to unlock.
        const bool last = i == static_cast<int>(ui->Hearts.size()) - 1;
        // Each heart swells after its delay, takes its picture at the peak and shrinks back. With
        // 2 hearts left, slots 0 and 1 get HeartOn and slot 2 HeartOff.
        Engine::Tweens::DOScale(heart->gameObject(), {kHeartScale, kHeartScale, 1}, kHeartStepSeconds)
            .SetDelay(static_cast<float>(i) * kHeartDelaySeconds)
            .OnComplete([ref, sprite = i < hearts ? ui->HeartOn : ui->HeartOff, last] {
                if (!ref) return;
                ref->sprite = sprite;
                Engine::Tweens::DOScale(ref->gameObject(), Engine::Vector3::one(), kHeartStepSeconds)
                    .OnComplete([last] {
                        if (last) PieceTouchDetector::LOCK = false;
                    });
            });
    }
    // The explanation stays for 2.5 s, well beyond the 0.7 s that three hearts need.
    Invoke("HideLivesTutor", 2.5f, [this] { HideLivesTutor(); });
}

// The touch object goes at once, while the explanation stays active until its fade has ended, as
// switching it off earlier would cut the fade short.
void GameplayScreen::HideLivesTutor() {
    Gameplay::GameplayInterface* ui = iface.get();
    if (!ui) return;
    Show(ui->HeartsTutorTouch.get(), false);
    if (Engine::UI::CanvasGroup* tutor = ui->HeartsTutor.get()) {
        const Engine::Ref<Engine::UI::CanvasGroup> ref(tutor);
        Engine::UI::DOFade(tutor, 0, 0.25f).OnComplete([ref] {
            if (ref) ref->gameObject()->SetActive(false);
        });
    }
}

// Brings the pictures in line with the rules' count. Comparing sprites first means that only a
// heart that changed pulses: going from 3 to 2 animates slot 2 alone.
void GameplayScreen::RefreshHearts() {
    Gameplay::GameplayInterface* ui = iface.get();
    const Gameplay::StandardGameRules* rules = _gameRules.get();
    if (!ui || !rules) return;
    for (int i = 0; i < static_cast<int>(ui->Hearts.size()); ++i) {
        const Engine::UI::Image* heart = ui->Hearts[static_cast<size_t>(i)].get();
        const bool on = i < rules->heartsCount;
        if (heart && heart->sprite != (on ? ui->HeartOn : ui->HeartOff)) SetHeartSprite(i, on, true);
    }
}

// ---- The level is lost ----

void GameplayScreen::ShowLevelFailed() {
    const int d = PuzzlesManager::CurrentDifficulty();
    // The same key that a win marks with 1: puzzle 12 at difficulty 1 gives "12_1" outside a pack
    // and "3_12_1" in pack 3. Both places must build it alike.
    const std::string flag = PuzzlesManager::CurrentLevelsPack() <= 0
                                 ? std::to_string(CurrentLevel->ID()) + "_" + std::to_string(d)
                                 : std::to_string(PuzzlesManager::CurrentLevelsPack()) + "_" +
                                       std::to_string(CurrentLevel->ID()) + "_" + std::to_string(d);
    if (PlayerPrefs::GetInt(flag) != 1)
        if (auto* achievements = Core::Managers::AchievementsManager::instance())
            achievements->AddAchievementProgress(Models::AchievementType::CollectNStars, d + 1);
    AnalyticsUtil::SendEvent(E::EventLevelFail, LevelAnalytics::LevelFail(*CurrentLevel, Preset(), true));
    if (!_popupsManager) return;
    const Engine::Ref<GameplayScreen> self(this);
    _popupsManager->AddPopup(PopupTypes::LevelFailedPopup, [self](BasePopup* popup) {
        if (!self) return;
        popup
            ->SetCancelCallback([self] {
                if (!self) return;
                // A new shuffle of the same picture, with three hearts.
                self->isShowingLevelFailed = false;
                self->PlayClick();
                // The old pieces go before StartGame lays out the new ones.
                self->_gameRules->ReleasePieces();
                self->_gameRules->StartGame(self->currentTexture, *self->CurrentLevel);
                PieceTouchDetector::LOCK = true;
            })
            ->SetCustomActionCallback([self](const std::string& action) {
                // Other actions are ignored. Moving on uses the same way out as a win, and
                // NextLevel has to be set before it because it leads to the loading screen.
                if (!self || action != Popups::LevelFailedPopup::NextLevelAction) return;
                LoadingScreen::NextLevel = true;
                self->OnWinGameTakedPicturePopupClosed();
            })
            ->SetAcceptCallback([self] {
                if (self)
                    self->Invoke("AddHeartsAfterAds", 0.5f,
                                 [screen = self.get()] { screen->AddHeartsAfterAds(); });
            })
            ->Show();
    });
}

// Runs after the popup was accepted. Clearing the flag lets OnGameProcessing notice the next loss.
void GameplayScreen::AddHeartsAfterAds() {
    isShowingLevelFailed = false;
    // The count comes before SetUpHearts, which reads it to choose the pictures; the other way
    // round the hearts would be drawn empty.
    if (Gameplay::StandardGameRules* rules = _gameRules.get()) rules->SetHeartsCount(3);
    SetUpHearts();
}

} // namespace Kestrim::Pazzim::UI::Screens

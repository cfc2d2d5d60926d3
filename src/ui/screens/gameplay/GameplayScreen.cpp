// The gameplay screen's life: showing (the puzzle, its picture, the hand-over to the rules),
// the per-frame back key and play time, the level label, and hiding.
#include "ui/screens/gameplay/GameplayScreen.h"

#include "common/Constants.h"
#include "common/MainFlags.h"
#include "common/localization/Localized.h"
#include "common/utils/CommonUtils.h"
#include "content/UrlGenerator.h"
#include "content/images/ImageLoader.h"
#include "content/records/InvariantCase.h"
#include "content/records/PuzzleItemModel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "gameplay/FieldScene.h"
#include "gameplay/GameplayInterface.h"
#include "gameplay/GameplayRandom.h"
#include "gameplay/StandardGameRules.h"
#include "gameplay/input/GameplayInputInterpreter.h"
#include "gameplay/input/PieceTouchDetector.h"
#include "player/achievements/AchievementsManager.h"
#include "services/ads/AdManager.h"
#include "services/analytics/AnalyticsEvent.h"
#include "ui/navigation/ScreenNavigationManager.h"
#include "ui/navigation/UIManager.h"
#include "ui/popups/PopupsManager.h"
#include "ui/screens/gameplay/LevelAnalytics.h"
#include "ui/screens/loading/LoadingScreen.h"
#include "ui/widgets/Preloader.h"

#include <algorithm>
#include <random>

namespace Kestrim::Pazzim::UI::Screens {

using Core::Managers::PuzzlesManager;
using Engine::PlayerPrefs;
using Gameplay::PieceTouchDetector;
using E = Tamrook::Analytics::AnalyticsEvent;

namespace {
// Takes null, so callers can pass optional parts of the interface without a check of their own.
void Show(Engine::GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

Engine::UI::Image* ImageOf(Engine::UI::Button* button) {
    return button ? button->gameObject()->GetComponent<Engine::UI::Image>() : nullptr;
}
} // namespace

// Clearing FixedLevel sends ChooseLevel back to the catalog. CurrentLevel is not touched here, and
// a level already set there is still the one ShowRoutine plays.
void GameplayScreen::ResetClassState() {
    IsTutor = false;
    IsFirstHintUse = true;
    FixedLevel = {};
    FixedLevelStopsAtWin = false;
}

GameplayScreen::GameplayScreen() {
    RegisterAction("OnBtnAchievementsClickHandler", [this] { OnBtnAchievementsClickHandler(); });
}

void GameplayScreen::Deserialize(Engine::TemplateReader& reader) {
    BaseScreen::Deserialize(reader);
    reader.Ref("_gameRules", _gameRules);
    reader.Ref("iface", iface);
    reader.Ref("_inputInterpreter", _inputInterpreter);
}

void GameplayScreen::Awake() {
    // References from the template come first; a missing one is looked for among the components of
    // the screen's own object. This has to precede the wiring below, which hands these objects to
    // one another.
    if (!_gameRules) _gameRules = gameObject()->GetComponent<Gameplay::StandardGameRules>();
    if (!iface) iface = gameObject()->GetComponent<Gameplay::GameplayInterface>();
    if (!_inputInterpreter)
        _inputInterpreter = gameObject()->GetComponent<Gameplay::GameplayInputInterpreter>();
    _puzzlesManager = PuzzlesManager::instance();
    _popupsManager = PopupsManager::instance();
    if (UIManager* ui = UIManager::instance()) topUiPanel = ui->TopPanel(MainFlags::IsIPad);
    Gameplay::GameplayInterface* ui = iface.get();
    if (ui && ui->Preloader) preloader_ = ui->Preloader->GetComponent<Widgets::Preloader>();
    // The callback captures the preloader and not the screen, so it must be set after preloader_
    // has been found.
    if (ui)
        ui->SetPreloaderProgress = [preloader = preloader_](float value) {
            if (preloader) preloader->SetProgress(value);
        };
    // The progress fill shows from 4 % on; the template's slider reports its value here.
    if (Engine::UI::Slider* progress = ui ? ui->progress.get() : nullptr)
        progress->onValueChanged.AddListener(this, &GameplayScreen::OnProgress);
    if (Gameplay::StandardGameRules* rules = _gameRules.get()) {
        rules->iface = ui;
        if (_inputInterpreter) _inputInterpreter->rules = rules;
    }
    // One interpreter is shared by the whole PieceTouchDetector class, so the screen that woke
    // last receives the touches; OnDestroy takes it back.
    PieceTouchDetector::interpreter = _inputInterpreter;
}

void GameplayScreen::ShowScreen() {
    // A show still waiting for its frame is stopped first, so two routines cannot both prepare the
    // level.
    StopCoroutine(showRoutine_);
    showRoutine_ = StartCoroutine(ShowRoutine());
}

Engine::Routine GameplayScreen::ShowRoutine() {
    Gameplay::GameplayInterface* ui = iface.get();
    if (preloader_) preloader_->Show();
    if (ui && ui->PreloaderLabel)
        ui->PreloaderLabel->SetText(Tamrook::Localization::Localized("key_loading"));
    // The single wait of this routine: the preloader and its label get a frame to appear, and all
    // the rest then runs without a pause.
    co_await Engine::NextFrame{};

    PlayerPrefs::SetInt(Constants::ExitFromMainScreen, 0);
    // Left over from an earlier visit, these would do harm: a set OnGameProcessingFlag, for one,
    // makes Update ignore the back key.
    OnGameProcessingFlag = OnPieceDraggingFlag = false;
    PieceTouchDetector::LOCK = false;
    SetRaycasters(true, true, true, true);
    MainFlags::IsWinAnimation = false;
    if (UIManager* manager = UIManager::instance()) manager->CloseSplash();
    if (TopUIPanel* panel = topUiPanel.get()) Show(panel->fade.get(), false);

    // A level set beforehand is kept; the choice is made only when there is none.
    if (!CurrentLevel) ChooseLevel();
    if (!CurrentLevel) {
        // An empty or broken catalog: nothing can be played; the packs screen says what it has.
        Engine::Debug::LogError(
            "GameplayScreen: the catalog has no puzzle to play; back to the packs screen");
        FailToLoadingScreen();
        co_return;
    }

    // Subscribed after the check for a level, so a show given up above adds no handler.
    if (_popupsManager) _popupsManager->OnStateChangeSignal.Add(this, &GameplayScreen::OnPopupsStateChanged);
    needSave = true;
    if (ui) {
        Show(ui->HideButtons.get(), false);
        Show(ui->DebugArea.get(), Constants::DEBUG_BUILD);
        Show(ui->PicturePreview ? ui->PicturePreview->gameObject() : nullptr, false);
        Show(ui->Pointer ? ui->Pointer->gameObject() : nullptr, false);
    }
    // The order matters from here on: the layout pass gives the view area its size, FitScalingArea
    // derives the field's size from that, and LoadTexture, which LoadImage may reach at once,
    // crops the picture to the field's proportions.
    Engine::UI::Layout::RunPass();
    FitScalingArea();

    LoadImage(false);

    if (ui) {
        Show(ui->HeartsGO.get(), CurrentLevel->IsForLives);
        if (CurrentLevel->IsForLives)
            for (int i = 0; i < static_cast<int>(ui->Hearts.size()); ++i)
                SetHeartSprite(i, false, false);
    }
    ChooseBonusLevel();

    SubscribeButtons(true);
    if (ui && ui->BtnHintPicture)
        Show(ui->BtnHintPicture->gameObject(),
             PlayerPrefs::GetInt(Constants::HintPictureEnabled, Constants::HintPictureEnabledDefault) == 1);
    // With this preference set, the first hint is not treated as a first use.
    if (PlayerPrefs::GetInt(Constants::HintFirstForCoins, Constants::HintFirstForCoinsDef) == 1)
        IsFirstHintUse = false;
    RefreshHintBadge();

    Tamrook::Analytics::AnalyticsUtil::SendEvent(E::EventShowInterface,
                                                 LevelAnalytics::ShowInterface(*CurrentLevel));
}

void GameplayScreen::FitScalingArea() {
    Gameplay::GameplayInterface* ui = iface.get();
    Engine::GameObject* area = ui ? ui->ScalingArea.get() : nullptr;
    Engine::GameObject* view = ui ? ui->FieldViewArea.get() : nullptr;
    if (!area || !view) return;
    // The layouts are made for a 3:4 field: as large as the view area holds.
    const Engine::Rect r = view->transform().rect();
    // The tighter side decides. With an aspect of 0.75, a view of 900 by 1000 gives min(900, 750)
    // = 750 wide and 1000 high, while 600 by 1000 gives 600 by 800. The lower bound of 1 on the
    // next line keeps the area from collapsing when the view has no size yet.
    const float width = std::min(r.width, r.height * Gameplay::kFieldAspect);
    area->transform().sizeDelta = {std::max(1.f, width), std::max(1.f, width / Gameplay::kFieldAspect)};
}

// Gives the first pack with this id, or null; empty entries in the catalog are passed over.
PuzzlesManager::PackPtr GameplayScreen::Pack(const PuzzlesManager& catalog, int id) {
    for (const auto& pack : catalog.PuzzlesPacks())
        if (pack && pack->ID() == id) return pack;
    return nullptr;
}

GameplayScreen::PuzzlePtr GameplayScreen::MainPuzzleAt(const PuzzlesManager& catalog, int index) {
    const auto main = Pack(catalog, 0);
    if (!main || main->puzzles.empty()) return nullptr;
    const auto& puzzles = main->puzzles;
    // An index outside the main line, as after its last puzzle, turns into a random one: with 40
    // puzzles, index 40 gives any from 0 to 39. Two calls may therefore differ, so the choice is
    // kept in CurrentLevel rather than asked for again.
    if (index < 0 || index >= static_cast<int>(puzzles.size()))
        index = std::uniform_int_distribution<int>(0, static_cast<int>(puzzles.size()) -
                                                          1)(Gameplay::GameplayRandom());
    return puzzles[static_cast<size_t>(index)];
}

GameplayScreen::PuzzlePtr GameplayScreen::ChoosePuzzle(const PuzzlesManager& catalog) {
    // The main line's puzzle is found first and serves as the fallback. A valid pack entry
    // replaces it, and an event puzzle replaces either, so the order of the blocks is the order of
    // precedence. The result is null only when none of them yields a puzzle.
    PuzzlePtr chosen = MainPuzzleAt(catalog, PuzzlesManager::CurrentMainLevel());
    if (const int packId = PuzzlesManager::CurrentLevelsPack(); packId >= 0) {
        const auto pack = Pack(catalog, packId);
        const int index = PuzzlesManager::CurrentLevelInPack();
        if (pack && index >= 0 && index < static_cast<int>(pack->puzzles.size()))
            chosen = pack->puzzles[static_cast<size_t>(index)];
        else
            Engine::Debug::LogError("GameplayScreen: pack " + std::to_string(packId) + " has no puzzle " +
                                    std::to_string(index) + "; the main line's puzzle is played");
    }
    if (LevelAnalytics::IsEventPuzzle()) {
        if (const PuzzlePtr& event = catalog.CurrentEventPuzzle()) {
            // Choosing an event puzzle has a side effect: the stored difficulty goes to 0.
            PuzzlesManager::SetCurrentDifficulty(0);
            chosen = event;
        } else {
            Engine::Debug::LogError("GameplayScreen: an event puzzle is stored but the catalog holds none");
        }
    }
    return chosen;
}

void GameplayScreen::ChooseLevel() {
    // A fixed level goes before the catalog and works without a puzzles manager.
    if (FixedLevel.puzzle) {
        CurrentLevel = FixedLevel.puzzle;
        return;
    }
    if (_puzzlesManager) CurrentLevel = ChoosePuzzle(*_puzzlesManager);
}

void GameplayScreen::ChooseBonusLevel() {
    nextBonusLevel = nullptr;
    // Reads CurrentLevel without a null check, so it has to be called after ShowRoutine has made
    // sure of a level.
    if (!CurrentLevel->IsMainPuzzle || !_puzzlesManager) return;
    // The stored index counts from 0, so next is the number the player sees: index 4 is level 5,
    // and a bonus fits if its BonusIndex contains 5.
    const int next = PuzzlesManager::CurrentMainLevel() + 1;
    for (const PuzzlePtr& bonus : _puzzlesManager->BonusLevels()) {
        // A bonus with a nonzero value stored under its key is skipped; for ID 7 the key is
        // "bonus7_0". The first remaining one that fits is taken.
        if (!bonus || PlayerPrefs::GetInt("bonus" + std::to_string(bonus->ID()) + "_0") != 0) continue;
        if (std::find(bonus->BonusIndex.begin(), bonus->BonusIndex.end(), next) == bonus->BonusIndex.end())
            continue;
        nextBonusLevel = bonus;
        return;
    }
}

// ---- The picture ----

void GameplayScreen::LoadImage(bool again) {
    // Three sources are tried in order: the fixed level's own picture, the archive for the first
    // main level, and the image loader for the rest. Each that succeeds ends in LoadTexture, which
    // starts the game. The argument again marks the second attempt, after which OnImageLoaded
    // gives up.
    Gameplay::GameplayInterface* ui = iface.get();
    auto label = [ui](const char* key) {
        if (ui && ui->PreloaderLabel) ui->PreloaderLabel->SetText(Tamrook::Localization::Localized(key));
    };
    // The fixed picture is used only while its own puzzle is the current level, so it cannot
    // appear on a different one.
    if (FixedLevel.puzzle && CurrentLevel == FixedLevel.puzzle && FixedLevel.picture) {
        label("key_loading");
        LoadTexture(FixedLevel.picture);
        return;
    }
    if (CurrentLevel->IsMainPuzzle && PuzzlesManager::CurrentMainLevel() == 0) {
        label("key_loading");
        LoadFirstLevelPicture();
        return;
    }
    Core::Managers::ImageLoader* loader = Core::Managers::ImageLoader::instance();
    const std::string url = Support::UrlGenerator::GetImageUrl(*CurrentLevel, false);
    if (!loader || url.empty()) {
        // Nothing can fetch it: the same road as a failed download.
        Engine::Debug::LogError("GameplayScreen: the picture of '" + CurrentLevel->uid +
                                "' cannot be requested");
        OnImageLoaded(nullptr, again);
        return;
    }
    // The player reads about a download only when the loader does not have the picture yet.
    label(loader->IsLoaded(url) ? "key_loading" : "key_downloading");
    const Engine::Ref<GameplayScreen> self(this);
    // The returned handle is kept so that HideScreen can withdraw the request; the callbacks test
    // self as well, because the screen may be gone when they run.
    callbackImage = loader->LoadImageAsync(
        url, true,
        [self](float progress) {
            if (self && self->preloader_) self->preloader_->SetProgress(progress);
        },
        [self, again, label](Engine::TexturePtr texture, bool, int) {
            if (!self) return;
            label("key_loading");
            self->OnImageLoaded(std::move(texture), again);
        },
        true, static_cast<int>(PictureTimeoutSeconds));
}

// A picture starts the game. A first failure leads to one more LoadImage, and a second one leaves
// the screen and reports a bad connection.
void GameplayScreen::OnImageLoaded(Engine::TexturePtr texture, bool again) {
    callbackImage.reset();
    if (texture) {
        LoadTexture(std::move(texture));
        return;
    }
    if (!again) {
        // Once more, a moment later: a short outage should not end the level.
        StartCoroutine([](Engine::Ref<GameplayScreen> self) -> Engine::Routine {
            // The Ref is passed as a parameter and not captured: parameters are copied into the
            // coroutine's frame, while the lambda object with its captures would be gone by the
            // time the routine resumes after a wait.
            for (int i = 0; i < 3; ++i)
                co_await Engine::EndOfFrame{};
            co_await Engine::Seconds{1};
            if (self) self->LoadImage(true);
        }(Engine::Ref<GameplayScreen>(this)));
        return;
    }
    FailToLoadingScreen();
    if (_popupsManager)
        if (BasePopup* popup = _popupsManager->AddPopup(PopupTypes::BadConnectionPopup)) popup->Show();
}

// NextLevel is cleared before the navigation, so that the loading screen finds it false when it is
// entered.
void GameplayScreen::FailToLoadingScreen() {
    LoadingScreen::NextLevel = false;
    if (ScreenNavigationManager* navigation = ScreenNavigationManager::instance())
        navigation->Goto(MainScreensStates::LoadingScreenState, "button");
}

void GameplayScreen::LoadFirstLevelPicture() {
    std::shared_ptr<Engine::AssetBundle> archive;
    // An archive that is already loaded is reused instead of being opened again. The name is
    // compared by substring, and if several match the last one is taken.
    for (const auto& loaded : Engine::AssetBundle::GetAllLoadedAssetBundles())
        if (loaded && loaded->name().find(FirstLevelArchive) != std::string::npos) archive = loaded;
    if (!archive) archive = Engine::AssetBundle::LoadFromFile(FirstLevelArchive);
    Engine::TexturePtr texture = archive ? archive->LoadTexture(FirstLevelAsset, false) : nullptr;
    if (!texture) {
        // The first level has no network fallback: the preloader stays.
        Engine::Debug::LogError(std::string("GameplayScreen: the first level's picture \"") +
                                FirstLevelAsset + "\" of the archive \"" + FirstLevelArchive +
                                "\" cannot be loaded");
        return;
    }
    texture->name = FirstLevelTextureName;
    LoadTexture(std::move(texture));
}

// All picture sources meet here. If the interface, the rules or the texture is missing, it returns
// before any state is changed and no game starts.
void GameplayScreen::LoadTexture(Engine::TexturePtr texture) {
    Gameplay::GameplayInterface* ui = iface.get();
    Gameplay::StandardGameRules* rules = _gameRules.get();
    if (!ui || !rules || !texture) return;
    currentTexture = texture;
    const Engine::Rect area = ui->ScalingArea ? ui->ScalingArea->transform().rect() : Engine::Rect{};
    // The crop follows the area as laid out; an area without height falls back to the field's
    // standard aspect, which also avoids a division by zero.
    const float aspect = area.height > 0 ? area.width / area.height : Gameplay::kFieldAspect;
    const Engine::SpritePtr sprite = Gameplay::CropToAspect(texture, aspect);
    if (Engine::UI::Image* picture = ui->Picture ? ui->Picture->GetComponent<Engine::UI::Image>() : nullptr)
        picture->sprite = sprite;
    if (Engine::UI::Image* preview = ImageOf(ui->PicturePreview.get())) preview->sprite = sprite;
    // The handlers go on before StartGame, or an event raised during the start would be missed.
    // The rules get the whole texture; the cropped sprite is for the picture and its preview.
    SubscribeRules(true);
    rules->StartGame(texture, *CurrentLevel);
}

void GameplayScreen::SubscribeRules(bool on) {
    Gameplay::StandardGameRules* rules = _gameRules.get();
    // Calling it twice with the same value does nothing, so a second LoadTexture does not double
    // the handlers. The two lists below must match: a handler added but not removed would still be
    // called after the screen is hidden.
    if (!rules || on == rulesSubscribed_) return;
    rulesSubscribed_ = on;
    if (on) {
        rules->OnGameStarted.Add(this, &GameplayScreen::OnGameStarted);
        rules->OnGameProcessing.Add(this, &GameplayScreen::OnGameProcessing);
        rules->OnPieceDragging.Add(this, &GameplayScreen::OnPieceDragging);
        rules->OnPiecePlaced.Add(this, &GameplayScreen::OnPiecePlaced);
        rules->OnGameWin.Add(this, &GameplayScreen::OnGameWin);
    } else {
        rules->OnGameStarted.Remove(this, &GameplayScreen::OnGameStarted);
        rules->OnGameProcessing.Remove(this, &GameplayScreen::OnGameProcessing);
        rules->OnPieceDragging.Remove(this, &GameplayScreen::OnPieceDragging);
        rules->OnPiecePlaced.Remove(this, &GameplayScreen::OnPiecePlaced);
        rules->OnGameWin.Remove(this, &GameplayScreen::OnGameWin);
    }
}

// ---- Every frame ----

bool GameplayScreen::CanExit() const {
    const Gameplay::StandardGameRules* rules = _gameRules.get();
    return rules && rules->CanExit();
}

void GameplayScreen::Update() {
    // As long as the rules do not allow an exit, the back key is ignored and play time does not
    // run either.
    if (!CanExit()) return;
    const bool back =
        Engine::Input::GetKeyDown(Engine::Key::Escape) || Engine::Input::GetKeyDown(Engine::Key::Back);
    // Back leaves the level only with no popup active, no game processing under way and no
    // tutorial running.
    if (back && !(_popupsManager && _popupsManager->HasActivePopups()) && !OnGameProcessingFlag && !IsTutor) {
        LoadingScreen::NextLevel = false;
        if (ScreenNavigationManager* navigation = ScreenNavigationManager::instance())
            navigation->Goto(MainScreensStates::LoadingScreenState, "button");
        return;
    }
    timerSecondCounter -= Engine::Time::deltaTime();
    if (timerSecondCounter <= 0) {
        // The counter is reset and not carried over, so a single long frame adds 1, however many
        // intervals it spans. The total is kept in the preferences under the level's own key and
        // grows across visits.
        timerSecondCounter = timerSecond;
        const std::string key = LevelAnalytics::Key(*CurrentLevel, "_time");
        PlayerPrefs::SetInt(key, PlayerPrefs::GetInt(key) + 1);
    }
    if (Gameplay::GameplayInterface* ui = iface.get()) Show(ui->DebugArea.get(), Constants::DEBUG_BUILD);
}

// ---- The level label ----

void GameplayScreen::UpdateLocalization() {
    // Runs a tenth of a second later, by which time the level may have changed or be absent;
    // SetLevelLabel reads it afresh and checks for null.
    Invoke("SetLevelLabel", 0.1f, [this] { SetLevelLabel(); });
}

void GameplayScreen::SetLevelLabel() {
    Gameplay::GameplayInterface* ui = iface.get();
    Engine::UI::Text* label = ui ? ui->levelN.get() : nullptr;
    if (!label || !CurrentLevel) return;
    using Tamrook::Localization::Localized;
    const std::string level = Localized("key_level") + " ";
    // Later cases overwrite earlier ones: main line, then pack, then event or bonus. Stored
    // indexes count from 0 and the label from 1, so main index 4 reads as level 5, and index 2 in
    // a pack as the pack's name, a colon and level 3.
    std::string text = level + std::to_string(PuzzlesManager::CurrentMainLevel() + 1);
    bool shown = true;
    if (const int packId = PuzzlesManager::CurrentLevelsPack(); packId >= 0 && _puzzlesManager) {
        const auto pack = Pack(*_puzzlesManager, packId);
        const std::string name = pack ? pack->name : "";
        // The pack's name in lower case forms the key; when that has no translation the name
        // itself is shown.
        const std::string localized = Localized("key_puzzles_category_" + Models::ToLowerInvariant(name));
        text = (localized.empty() ? name : localized) + ": " + level +
               std::to_string(PuzzlesManager::CurrentLevelInPack() + 1);
    }
    if (LevelAnalytics::IsEventPuzzle()) {
        text = Localized("key_event_level");
        // An event level gets its text but its label stays hidden; a bonus level's label is hidden
        // only when it is played for lives.
        shown = false;
    } else if (CurrentLevel->IsBonusPuzzle) {
        text = Localized("key_bonus_level");
        shown = !CurrentLevel->IsForLives;
    }
    label->SetText(text);
    label->gameObject()->SetActive(shown);
}

// ---- Hiding ----

void GameplayScreen::HideScreen() {
    // Stopped first, so a show still waiting for its frame cannot subscribe or load anything after
    // the screen is hidden.
    StopCoroutine(showRoutine_);
    if (Core::Managers::ImageLoader* loader = Core::Managers::ImageLoader::instance())
        for (auto* callback : {&callbackImage, &callbackNextImage, &callbackBonusImage})
            if (*callback) loader->RemoveCallback(*callback);
    // Dropped after they were handed to RemoveCallback, which needs them to find the requests.
    callbackImage.reset();
    callbackNextImage.reset();
    callbackBonusImage.reset();
    DrawTopPanelAbove(false, false, false);
    SubscribeButtons(false);
    if (_popupsManager)
        _popupsManager->OnStateChangeSignal.Remove(this, &GameplayScreen::OnPopupsStateChanged);
    // The handlers come off before Release, so nothing the rules raise while letting go reaches a
    // hidden screen.
    SubscribeRules(false);
    if (Gameplay::StandardGameRules* rules = _gameRules.get()) {
        // The development entry's picture outlives the visit; any other goes with the rules.
        if (FixedLevel.picture && rules->texture == FixedLevel.picture) rules->texture.reset();
        rules->Release();
    }
    if (auto* ads = Tamrook::Ads::AdManager::instance()) ads->HideBanner();
    if (UIManager* ui = UIManager::instance()) ui->UnloadBundle(FirstLevelArchive, false);
}

void GameplayScreen::OnDestroy() {
    // Cleared only if it is still this screen's own interpreter: another gameplay screen may have
    // put its own there in Awake, and that one must stay.
    if (PieceTouchDetector::interpreter.get() == _inputInterpreter.get())
        PieceTouchDetector::interpreter = nullptr;
}

} // namespace Kestrim::Pazzim::UI::Screens

/*
 * Lets the player choose a difficulty for one puzzle and start it. SetModel has to come before
 * InternalShow, which picks the first difficulty and draws the view. The choice itself is kept in
 * PuzzlesManager, not here: a click writes it there and UpdateSettings redraws frames, stars,
 * reward and mask from it. The preview and the mask arrive later through callbacks.
 * OnStartPlayGame closes the popup, makes the puzzle current and moves to the loading screen,
 * while OnEnable and OnDisable borrow and give back the top bar's fade.
 */
#include "ui/popups/start/StartPuzzlePopup.h"

#include "common/Constants.h"
#include "common/MainFlags.h"
#include "common/utils/CommonUtils.h"
#include "common/utils/CoroutineManager.h"
#include "content/UrlGenerator.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Template.h"
#include "player/economy/CoinFlows.h"
#include "services/analytics/AnalyticsEvent.h"
#include "services/analytics/AnalyticsUtil.h"
#include "ui/navigation/ScreenNavigationManager.h"
#include "ui/navigation/UIManager.h"
#include "ui/popups/PopupSounds.h"
#include "ui/screens/packs/PuzzlesPacksScreenFlags.h"

namespace Kestrim::Pazzim::UI::Popups {
namespace {
using Core::Managers::PuzzlesManager;
using Engine::PlayerPrefs;
using Tamrook::Analytics::AnalyticsEvent;
using Tamrook::Analytics::AnalyticsUtil;

// The puzzle's place in the pack of that id, by puzzle id (records are rebuilt on every load).
int IndexInPack(const Models::PuzzleItemModel& puzzle, int packId) {
    const PuzzlesManager* catalog = PuzzlesManager::instance();
    if (!catalog) return 0;
    for (const auto& pack : catalog->PuzzlesPacks()) {
        if (pack->ID() != packId) continue;
        for (size_t i = 0; i < pack->puzzles.size(); ++i)
            if (pack->puzzles[i]->ID() == puzzle.ID()) return static_cast<int>(i);
    }
    // No catalog, an unknown pack and a puzzle missing from its pack all give 0, the same answer
    // as for the first puzzle of the pack.
    return 0;
}

std::vector<Engine::SpritePtr> SpriteList(const Engine::TemplateReader& r, const std::string& key) {
    std::vector<Engine::SpritePtr> sprites;
    for (const std::string& reference : r.Strings(key))
        sprites.push_back(Engine::Resources::LoadSprite(reference));
    return sprites;
}
} // namespace

StartPuzzlePopup::StartPuzzlePopup() {
    // The actions are named OnDiffClick0 to OnDiffClick2, the names a template has to use. Each
    // handler captures its own copy of d, so it keeps its number after the loop.
    for (int d = 0; d < Difficulties; ++d)
        RegisterAction("OnDiffClick" + std::to_string(d), [this, d] { OnDiffClick(d); });
    RegisterAction("OnStartPlayGame", [this] { OnStartPlayGame(); });
}

void StartPuzzlePopup::Deserialize(Engine::TemplateReader& r) {
    BasePopup::Deserialize(r);
    r.Required("previewImage", previewImage);
    r.Required("rewardLabel", rewardLabel);
    r.Ref("RewardPlate", RewardPlate);
    r.Refs("frames", frames);
    r.Refs("stars", stars);
    starsEmpty = SpriteList(r, "starsEmpty");
    starsSelected = SpriteList(r, "starsSelected");
    if (r.Has("startMaskMaterial"))
        startMaskMaterial = Engine::Material::Named(r.String("startMaskMaterial"));
    r.Ref("presetsToggle", presetsToggle);
    r.Ref("presetsGrid", presetsGrid);
    if (r.Has("buttonPreset")) buttonPreset = r.TemplateRef("buttonPreset");
    // UpdateSettings indexes these four lists from 0 to 2 without a bounds check, so a list of
    // another length has to be reported here.
    if (frames.size() != Difficulties || stars.size() != Difficulties || starsEmpty.size() != Difficulties ||
        starsSelected.size() != Difficulties)
        r.Error("'frames', 'stars', 'starsEmpty' and 'starsSelected' need one entry per difficulty (3)");
}

IPopup* StartPuzzlePopup::SetModel(std::any value) {
    // The pointer form of any_cast gives null for another type instead of throwing, so a wrong
    // value leaves the earlier model in place.
    if (auto* p = std::any_cast<PuzzlePtr>(&value)) model = *p;
    return this;
}

std::string StartPuzzlePopup::CompletionKey(const Models::PuzzleItemModel& puzzle, int d) {
    // Puzzle 12 at difficulty 1 gives "12_1" on the main line (pack 0 or below) and "3_12_1" in
    // pack 3. These are keys of saved preferences: with another format, completions already stored
    // would no longer be found.
    const std::string tail = std::to_string(puzzle.ID()) + "_" + std::to_string(d);
    return puzzle.pack <= 0 ? tail : std::to_string(puzzle.pack) + "_" + tail;
}

bool StartPuzzlePopup::IsCompleted(const Models::PuzzleItemModel& puzzle, int d) {
    return PlayerPrefs::GetInt(CompletionKey(puzzle, d), 0) == 1;
}

int StartPuzzlePopup::InitialDifficulty(const Models::PuzzleItemModel& puzzle) {
    // With easy and hard completed but not normal, this stops at the gap and returns 1.
    for (int d = 0; d < Difficulties; ++d)
        if (!IsCompleted(puzzle, d)) return d;
    return 0;
}

void StartPuzzlePopup::InternalShow() {
    // Cleared on each show, since OnStartPlayGame does nothing while it is set.
    isStarted = false;
    rewardLabel->SetText("");
    Invoke("LoadPreview", LoadDelaySeconds, [this] { LoadPreview(); });
    int difficulty = model ? InitialDifficulty(*model) : 0;
    // The flag works once: it is cleared as it is read, so the next opening goes back to the
    // lowest difficulty not completed.
    if (Screens::PuzzlesPacksScreenFlags::ReturnFromNotLastLevelNext) {
        // Back from the take-and-go-on of an older main level: the difficulty played stays.
        Screens::PuzzlesPacksScreenFlags::ReturnFromNotLastLevelNext = false;
        difficulty = PuzzlesManager::CurrentDifficulty();
    }
    // This must come before the next two calls, because both UpdateSettings and SendShowAnalytics
    // read the difficulty back from PuzzlesManager.
    PuzzlesManager::SetCurrentDifficulty(difficulty);
    UpdateSettings();
    SendShowAnalytics();
    AddPresetButtons();
}

void StartPuzzlePopup::SendShowAnalytics() const {
    Tamrook::Analytics::Parameters show = {
        {AnalyticsEvent::ParameterInterface, "level_start"},
        {AnalyticsEvent::ParameterImageId, model ? model->uid : ""},
        {AnalyticsEvent::ParameterDifficulty, std::to_string(PuzzlesManager::CurrentDifficulty() + 1)}};
    // Levels and difficulties are counted from 0 in the game and from 1 in the event: main level 4
    // at difficulty 0 is sent as level "5", difficulty "1". When a pack is current, its puzzle's
    // pack id is sent and the level is 0.
    if (PuzzlesManager::CurrentLevelsPack() <= 0) {
        show[AnalyticsEvent::ParameterLevel] = std::to_string(PuzzlesManager::CurrentMainLevel() + 1);
    } else {
        show[AnalyticsEvent::ParameterPackId] = model ? model->pack : 0;
        show[AnalyticsEvent::ParameterLevel] = 0;
    }
    AnalyticsUtil::SendEvent(AnalyticsEvent::EventShowInterface, show);
    AnalyticsUtil::SendEvent(AnalyticsEvent::EventAMOpenTab,
                             {{AnalyticsEvent::ParameterTabId, "start_level"},
                              {AnalyticsEvent::ParameterPrevTab, AnalyticsUtil::PrevTab}});
    // Changed only after the event above, which has to report the tab that was open before this
    // one.
    AnalyticsUtil::PrevTab = "start_level";
}

void StartPuzzlePopup::UpdateSettings() {
    const int d = PuzzlesManager::CurrentDifficulty();
    for (int i = 0; i < Difficulties; ++i) {
        if (Engine::GameObject* frame = frames[i].get()) frame->SetActive(i == d);
        if (Engine::UI::Image* star = stars[i].get())
            star->sprite = model && IsCompleted(*model, i) ? starsSelected[i] : starsEmpty[i];
    }
    rewardLabel->SetText(
        Utils::CommonUtils::GetStringNumberFormat(Core::Managers::CoinFlows::LevelReward(d)));
    // Without a model nothing counts as completed, so the plate stays visible and the stars are
    // empty.
    if (Engine::GameObject* plate = RewardPlate.get()) plate->SetActive(!model || !IsCompleted(*model, d));
    LoadLayoutImage(d);
}

void StartPuzzlePopup::OnDiffClick(int diff) {
    PlaySound(ClickSound);
    PuzzlesManager::SetCurrentDifficulty(diff);
    UpdateSettings();
}

void StartPuzzlePopup::LoadLayoutImage(int d) {
    // A puzzle may list fewer layouts than there are difficulties; one without a layout leaves the
    // picture's mask as it is.
    if (!model || d < 0 || d >= static_cast<int>(model->difficulties.size())) return;
    // An archive that is already loaded is reused, and the file is opened only when no loaded
    // bundle has the name. The result stays in masks, so later difficulty clicks skip the search
    // until OnDisable lets go of it.
    if (!masks)
        for (const auto& bundle : Engine::AssetBundle::GetAllLoadedAssetBundles())
            if (bundle->name().find(MasksArchive) != std::string::npos) masks = bundle;
    if (!masks) masks = Engine::AssetBundle::LoadFromFile(MasksArchive);
    if (!masks) return; // no layout masks: the picture shows unmasked
    // The texture may arrive after the popup is gone, so the callback holds a Ref and asks it for
    // the popup again instead of capturing this.
    const Engine::Ref<StartPuzzlePopup> self(this);
    masks->LoadTextureAsync(MasksFolder + model->difficulties[d] + ".png",
                            [self, d](Engine::TexturePtr texture) {
                                StartPuzzlePopup* popup = self.get();
                                // A mask that arrives after another difficulty was chosen is not the one to
                                // show.
                                if (popup && texture && d == PuzzlesManager::CurrentDifficulty())
                                    popup->ApplyMask(texture);
                            });
}

void StartPuzzlePopup::ApplyMask(const Engine::TexturePtr& texture) {
    Engine::UI::Image* picture = previewImage->GetImage();
    // A template without "startMaskMaterial" ends here, and the picture stays unmasked.
    if (!picture || !startMaskMaterial) return;
    // The material's mask texture shows the picture through the layout over the picture's rectangle.
    maskTexture = texture;
    picture->material = startMaskMaterial;
    startMaskMaterial->SetTexture(MaskProperty, texture);
}

void StartPuzzlePopup::LoadPreview() {
    if (!model) return;
    const std::string preview = Support::UrlGenerator::GetImageUrl(*model, true);
    const std::string full = Support::UrlGenerator::GetImageUrl(*model, false);
    // The full picture is requested from the preview's callback, not beside it, so the two loads
    // follow one another on the same widget. The callback ignores its arguments: the full picture
    // is tried whatever result the preview reports.
    const Engine::Ref<Widgets::PuzzleItemPreviewSetter> setter = previewImage;
    // A preview that cannot be had leaves the overlay up; the popup works on without it.
    previewImage->SetImage(
        preview, false, false, true, 0,
        [setter, full](bool, int) {
            if (auto* s = setter.get()) s->SetImage(full, false, false, true, 0, nullptr, nullptr, true);
        },
        nullptr, true);
}

void StartPuzzlePopup::AddPresetButtons() {
    const bool debug = Constants::DEBUG_BUILD;
    if (Engine::UI::Toggle* toggle = presetsToggle.get()) {
        toggle->gameObject()->SetActive(debug);
        // Set silently to off, to match the grid, which is hidden below.
        toggle->SetIsOnWithoutNotify(false);
        const Engine::Ref<Engine::GameObject> grid = presetsGrid;
        toggle->onValueChanged.AddListener([grid](bool on) {
            if (Engine::GameObject* g = grid.get()) g->SetActive(on);
        });
    }
    Engine::GameObject* grid = presetsGrid.get();
    if (grid) grid->SetActive(false);
    const UIManager* ui = UIManager::instance();
    if (!debug || !grid || !buttonPreset || !ui) return;
    for (const std::string& layout : ui->gameplayFieldsPrefabs.gameplayFields) {
        Engine::GameObject* button = buttonPreset->Instantiate(grid);
        if (!button) return;
        button->SetName(layout);
        button->SetActive(true);
        if (auto* label = button->GetComponentInChildren<Engine::UI::Text>()) label->SetText(layout);
        if (auto* click = button->GetComponent<Engine::UI::Button>())
            click->onClick.AddListener([this, layout] {
                MainFlags::DebugPreset = layout;
                OnStartPlayGame();
            });
    }
}

// Reads the model without a check, so the caller must make sure there is one. For a main puzzle
// the current pack becomes -1, yet its index is looked up in the pack with id 0, where the main
// line is listed.
void StartPuzzlePopup::MakeCurrent() const {
    const std::string startType = model->uid + "_start_type";
    if (model->IsMainPuzzle) {
        PuzzlesManager::SetCurrentLevelsPack(-1);
        PuzzlesManager::SetCurrentMainLevel(IndexInPack(*model, 0));
        PlayerPrefs::SetString(startType, "main");
    } else {
        PlayerPrefs::SetString(startType, "catalog");
        PuzzlesManager::SetCurrentLevelsPack(model->pack);
        PuzzlesManager::SetCurrentLevelInPack(IndexInPack(*model, model->pack));
    }
    PlayerPrefs::Save();
}

void StartPuzzlePopup::OnStartPlayGame() {
    if (isStarted) return; // one start per popup, however fast the taps
    isStarted = true;
    CustomAction("start");
    PlaySound(ClickSound);
    // Closing comes before the model check, so a popup without a model still closes on Start but
    // goes nowhere.
    Close(); // the popup goes at the end of the frame; the model is still here
    if (!model) return;
    // The position has to be written before the navigation, or whatever reads it on the way would
    // still see the previous puzzle.
    MakeCurrent();
    if (ScreenNavigationManager* navigation = ScreenNavigationManager::instance())
        navigation->Goto(MainScreensStates::LoadingScreenState, "open");
}

void StartPuzzlePopup::OnEnable() {
    BasePopup::OnEnable();
    UIManager* ui = UIManager::instance();
    TopUIPanel* panel = ui ? ui->TopPanel(MainFlags::IsIPad) : nullptr;
    // Kept so that OnDisable restores the fade on the very panel changed here.
    topUiPanel = panel;
    if (Engine::GameObject* fade = panel ? panel->fade.get() : nullptr) {
        // Read before hiding; the other way round it would always be false and the fade would
        // never return.
        fadeWasShown = fade->activeSelf();
        fade->SetActive(false);
    }
}

void StartPuzzlePopup::OnDisable() {
    maskTexture.reset();
    // The material was obtained by name and may outlive the popup, so its link to the mask is cut
    // before the archive is freed.
    if (startMaskMaterial) startMaskMaterial->SetTexture(MaskProperty, nullptr);
    if (masks) {
        masks.reset();
        // The freeing runs on the coroutine manager, not on this popup, which is being disabled.
        if (auto* runner = Utils::CoroutineManager::instance())
            runner->StartCoroutine(Utils::CommonUtils::FreeBundle(MasksArchive, false));
    }
    if (TopUIPanel* panel = topUiPanel.get())
        if (Engine::GameObject* fade = panel->fade.get()) fade->SetActive(fadeWasShown);
    BasePopup::OnDisable();
}

} // namespace Kestrim::Pazzim::UI::Popups

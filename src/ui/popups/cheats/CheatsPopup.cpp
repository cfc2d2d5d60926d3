/*
 * Runs a panel of debug tools: texts refreshed every frame, a grid of buttons that each start play
 * on one field layout, and a handler for each shortcut button. The constructor binds action names
 * to handlers, Deserialize fills the widget references the other methods rely on, Awake wires the
 * tabs and Start the switches. Each show copies the debug flags into the switches and rebuilds the
 * grid. Requests to services answer later, when the popup may already be gone, so their callbacks
 * test for that and still take the preloader down. The flags and timings are static members of
 * other classes and outlast the popup.
 */
#include "ui/popups/cheats/CheatsPopup.h"

#include "common/Constants.h"
#include "common/MainFlags.h"
#include "common/localization/Localized.h"
#include "common/remoteconfig/IRemoteConfig.h"
#include "common/remoteconfig/RemoteConfigUtil.h"
#include "common/thirdparty/ThirdPartyFlags.h"
#include "common/utils/DebugUtils.h"
#include "content/catalog/PuzzlesManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Template.h"
#include "gameplay/StandardGameRules.h"
#include "player/economy/CoinFlows.h"
#include "player/economy/GameShopManager.h"
#include "player/notifications/InGameNotificationsManager.h"
#include "player/tournaments/TournamentsManager.h"
#include "services/ads/AdManager.h"
#include "services/ads/MediationSdk.h"
#include "services/analytics/AnalyticsEvent.h"
#include "services/analytics/AnalyticsUtil.h"
#include "services/thirdparty/CloudServices.h"
#include "services/thirdparty/ThirdPartyManager.h"
#include "ui/navigation/ScreenNavigationManager.h"
#include "ui/navigation/UIManager.h"
#include "ui/popups/PopupsManager.h"
#include "ui/widgets/InvertedToggleEvent.h"
#include "ui/widgets/UiSounds.h"
#include "ui/widgets/coins/PlayerCoins.h"

namespace Kestrim::Pazzim::UI::Popups {
namespace {
using Engine::PlayerPrefs;
using Tamrook::ThirdParty::ThirdPartyFlags;

// Whole milliseconds from start to finish ("128ms"); "n/a" while the finish has not been recorded
// (it lies before the start, often at the earliest date).
std::string Milliseconds(const Engine::DateTime& finish, const Engine::DateTime& start) {
    // The fraction is cut off, not rounded: 0.1289 seconds gives "128ms". Equal moments give
    // "0ms", and only a finish before the start gives "n/a".
    const double seconds = finish.SecondsSince(start);
    return seconds < 0 ? "n/a" : std::to_string(static_cast<int64_t>(seconds * 1000.0)) + "ms";
}

PopupsManager* Popups() {
    return PopupsManager::instance();
}

// Does nothing when the popup manager is gone, so late callbacks can call it without a test of
// their own.
void HidePreloader() {
    if (PopupsManager* popups = Popups()) popups->HideGamePreloader();
}

void SetMainCanvas(bool enabled) {
    if (UIManager* ui = UIManager::instance())
        if (Engine::UI::Canvas* canvas = ui->mainCanvas.get()) canvas->SetEnabled(enabled);
}
} // namespace

// The strings are the names by which the template's buttons call the handlers, so renaming one
// here means renaming it in the template too.
CheatsPopup::CheatsPopup() {
    RegisterAction("Mediation", [this] { Mediation(); });
    RegisterAction("PullConfiguration", [this] { PullConfiguration(); });
    RegisterAction("ShowAdvert", [this] { ShowAdvert(); });
    RegisterAction("HideDebug", [this] { HideDebug(); });
    RegisterAction("AddMoney", [this] { AddMoney(); });
    RegisterAction("StartTournament", [this] { StartTournament(); });
    RegisterAction("UnlockAll", [this] { UnlockAll(); });
    RegisterAction("AddNotification", [this] { AddNotification(); });
    RegisterAction("GetToken", [this] { GetToken(); });
}

// Widgets read with Required are dereferenced without a null test in Start, InternalShow, Update
// and the configuration handlers. Loosening one to Ref means adding those tests.
void CheatsPopup::Deserialize(Engine::TemplateReader& r) {
    BasePopup::Deserialize(r);
    r.Required("debugVideo", debugVideo);
    r.Ref("debugStack", debugStack);
    r.Required("debugRC", debugRC);
    r.Required("regenerateStatus", regenerateStatus);
    r.Required("fixPiecesLabel", fixPiecesLabel);
    r.Required("fixPiecesToggle", fixPiecesToggle);
    r.Required("disableInterLabel", disableInterLabel);
    r.Required("disableInterToggle", disableInterToggle);
    buttonPreset = r.TemplateRef("buttonPreset");
    if (!buttonPreset) r.Error("'buttonPreset' must name the layout button's template");
    r.Required("presetsGrid", presetsGrid);
    r.Refs("tabs", tabs);
    r.Refs("panels", panels);
    // A tab passes its own index to ShowPanel. With four panels and three tabs the last panel
    // could not be reached, and with a tab too many its click would hide every panel.
    if (tabs.size() != panels.size()) r.Error("'tabs' and 'panels' must pair up");
}

void CheatsPopup::Awake() {
    for (size_t i = 0; i < tabs.size(); ++i)
        tabs[i]->onClick.AddListener([this, i] {
            Widgets::PlayClick();
            ShowPanel(i);
        });
    // Leaves exactly the first panel on, whichever ones the template had active, and without the
    // click sound.
    ShowPanel(0);
}

void CheatsPopup::Start() {
    // After the switches' own widgets have raised their first values: only the tester's changes
    // reach the flags.
    fixPiecesToggle->onValueChanged.AddListener(
        [](bool on) { Gameplay::StandardGameRules::DebugFixPieces = on; });
    // The flag means "disabled", so a value of true here turns interstitials off.
    disableInterToggle->onValueChanged.AddListener(
        [](bool on) { Utils::DebugUtils::InterDisabledDebug = on; });
}

// Brings the switches in line with the flags on every show, as the flags are static and may have
// changed since the last one. The values are set without notifying, so that displaying a flag does
// not count as a tester's change.
void CheatsPopup::InternalShow() {
    Widgets::InvertedToggleEvent::SetWithoutNotify(fixPiecesToggle.get(),
                                                   Gameplay::StandardGameRules::DebugFixPieces);
    Widgets::InvertedToggleEvent::SetWithoutNotify(disableInterToggle.get(),
                                                   Utils::DebugUtils::InterDisabledDebug);
    BuildLayoutButtons();
}

// Switches on the panel at the index and switches off the others. An index past the end hides them
// all, and an empty entry in the list is skipped.
void CheatsPopup::ShowPanel(size_t index) {
    for (size_t i = 0; i < panels.size(); ++i)
        if (Engine::GameObject* panel = panels[i].get()) panel->SetActive(i == index);
}

// Empties the grid and fills it again with one button per layout name, so that repeated shows do
// not pile up duplicates.
void CheatsPopup::BuildLayoutButtons() {
    Engine::GameObject* grid = presetsGrid.get();
    // Goes from the last child to the first, so the indexes still to be visited stay right whether
    // a child leaves the grid at once or later.
    for (int i = grid->childCount() - 1; i >= 0; --i) {
        // Hidden before it is destroyed, so that an old button cannot be seen beside the new ones
        // if its removal takes effect later.
        grid->GetChild(i)->SetActive(false);
        Engine::Object::Destroy(grid->GetChild(i));
    }
    const UIManager* ui = UIManager::instance();
    if (!ui) return;
    for (const std::string& name : ui->gameplayFieldsPrefabs.gameplayFields) {
        Engine::GameObject* view = buttonPreset->Instantiate(grid);
        auto* button = view ? view->GetComponent<Engine::UI::Button>() : nullptr;
        // The same template serves every name, so one without a button would fail each time. The
        // build stops at the first failure instead of logging it once per layout.
        if (!button) {
            Engine::Debug::LogError("CheatsPopup: the layout button's template has no button");
            if (view) Engine::Object::Destroy(view);
            return;
        }
        UIManager::ReapplyAssets(view);
        view->SetName(name);
        if (auto* label = view->GetComponentInChildren<Engine::UI::Text>(true)) label->SetText(name);
        // The listener keeps its own copy of the name and a Ref that reads null once the popup is
        // gone, so it depends on neither the loop nor the popup's lifetime.
        const Engine::Ref<CheatsPopup> self(this);
        button->onClick.AddListener([self, name] {
            if (CheatsPopup* cheats = self.get()) cheats->PlayLayout(name);
        });
    }
}

void CheatsPopup::PlayLayout(const std::string& name) {
    Widgets::PlayClick();
    // Set before the navigation, so that the chosen layout is already in place when the loading
    // screen starts.
    MainFlags::DebugPreset = name;
    if (ScreenNavigationManager* navigation = ScreenNavigationManager::instance())
        navigation->Goto(MainScreensStates::LoadingScreenState, "cheats");
    Close();
}

std::string CheatsPopup::FixPiecesText() {
    return std::string("fix pieces: ") + (Gameplay::StandardGameRules::DebugFixPieces ? "on" : "off");
}

// Worded the other way round from the flag: a set flag reads "inter: off".
std::string CheatsPopup::InterstitialsText() {
    return std::string("inter: ") + (Utils::DebugUtils::InterDisabledDebug ? "off" : "on");
}

// Each timing is the gap between two recorded moments, so an operation still running shows "n/a".
// An AB group that is missing or stored empty reads "NONE".
std::string CheatsPopup::ConfigurationText() {
    using Utils::DebugUtils;
    const std::string group = PlayerPrefs::GetString(Constants::ABGroup, "");
    return "inter time: " +
           Milliseconds(DebugUtils::debugFinishInterLoadingTime, DebugUtils::debugStartInterLoadingTime) +
           "\n\nremote config time: " +
           Milliseconds(RemoteConfigUtil::DebugFinishRCLoadingTime,
                        RemoteConfigUtil::DebugStartRCLoadingTime) +
           "\n\nstart time: " +
           Milliseconds(DebugUtils::debugFinishLoadingTime, DebugUtils::debugStartLoadingTime) +
           "\n\nREMOTE CONFIG\nAB_GROUP: " + (group.empty() ? "NONE" : group) +
           "\n\nFETCH STATUS: " + RemoteConfigUtil::FetchStatus + "\n\n" + RemoteConfigUtil::ConfigDump;
}

// Climbs the given number of parents from the label and asks whether that object is active
// together with all its ancestors. The number follows the template's nesting: moving a label one
// level deeper means raising it by one, or the wrong object is tested. Climbing past the root
// gives false.
bool CheatsPopup::PanelShows(const Engine::UI::Text* label, int levelsUp) {
    const Engine::GameObject* panel = label->gameObject();
    for (int i = 0; i < levelsUp && panel; ++i)
        panel = panel->parent();
    return panel && panel->activeInHierarchy();
}

// The two short flag labels are written every frame. The advert and configuration texts are longer
// to build, so they are made only while their panel can be seen.
void CheatsPopup::Update() {
    fixPiecesLabel->SetText(FixPiecesText());
    disableInterLabel->SetText(InterstitialsText());
    if (PanelShows(debugVideo.get(), 2))
        if (const auto* ads = Tamrook::Ads::AdManager::instance()) debugVideo->SetText(ads->GetDebugInfo());
    if (PanelShows(debugRC.get(), 3)) debugRC->SetText(ConfigurationText());
}

// ---- Shortcuts ----

void CheatsPopup::Mediation() {
    // Before the mediation flag is set, a tap gives the click sound and nothing more.
    Widgets::PlayClick();
    if (ThirdPartyFlags::MEDIATION_INITIALIZED) Tamrook::Ads::Mediation::Instance().ShowMediationDebugger();
}

// Starts a chain: FetchAsync, OnFetched, ActivateAsync, OnActivated. The popup's fetching_ flag
// stays set along the whole chain and is cleared by OnFetched on failure or by OnActivated at the
// end, so a new exit from the chain must clear it as well and hide the preloader.
void CheatsPopup::PullConfiguration() {
    Widgets::PlayClick();
    if (!ThirdPartyFlags::CLOUD_INITIALIZED) {
        regenerateStatus->SetText("FIR ERROR");
        return;
    }
    // A second tap during a running fetch is dropped, so two chains never overlap in one popup.
    if (fetching_) return;
    fetching_ = true;
    regenerateStatus->SetText("LOADING");
    if (PopupsManager* popups = Popups()) popups->ShowGamePreloader(false);
    RemoteConfigUtil::FetchStatus = "FetchAsync Started";
    // The new start lies after the previous finish, so the configuration read-out shows "n/a"
    // until a later finish is recorded.
    RemoteConfigUtil::DebugStartRCLoadingTime = Engine::Clock::Now();
    const Engine::Ref<CheatsPopup> self(this);
    Tamrook::ThirdParty::RemoteConfig::Instance().FetchAsync(Constants::DEBUG_BUILD ? 0 : -1, [self] {
        // If the popup is gone by now, the fetched values are not activated from here and only the
        // preloader is taken down.
        if (CheatsPopup* cheats = self.get())
            cheats->OnFetched();
        else
            HidePreloader();
    });
}

// Ends the chain on any status but Success, and otherwise goes on to activation, because fetched
// values do not take effect until they are activated.
void CheatsPopup::OnFetched() {
    using Tamrook::ThirdParty::LastFetchStatus;
    auto& config = Tamrook::ThirdParty::RemoteConfig::Instance();
    if (config.lastFetchStatus() != LastFetchStatus::Success) {
        // A Failure is reported by its reason, which says more than the status. Any other
        // unsuccessful status is shown as itself.
        RemoteConfigUtil::FetchStatus = config.lastFetchStatus() == LastFetchStatus::Failure
                                            ? ToString(config.lastFetchFailureReason())
                                            : ToString(config.lastFetchStatus());
        Tamrook::Analytics::AnalyticsUtil::SendEvent(
            Tamrook::Analytics::AnalyticsEvent::EventRemoteConfigFailed);
        HidePreloader();
        regenerateStatus->SetText("FAILED");
        fetching_ = false;
        return;
    }
    RemoteConfigUtil::FetchStatus = ToString(LastFetchStatus::Success);
    const Engine::Ref<CheatsPopup> self(this);
    // The callback's result is ignored: OnActivated runs for true and false alike.
    config.ActivateAsync([self](bool) {
        if (CheatsPopup* cheats = self.get())
            cheats->OnActivated();
        else
            HidePreloader();
    });
}

// Applies the activated values first and then loads the catalogue again, so that the load runs
// with the new values in force. Only after both does the preloader go and the status read
// "SUCCESS".
void CheatsPopup::OnActivated() {
    Tamrook::ThirdParty::ThirdPartyManager::ApplyActivatedValues();
    if (auto* catalog = Core::Managers::PuzzlesManager::instance()) catalog->LoadPuzzleDataSync();
    HidePreloader();
    regenerateStatus->SetText("SUCCESS");
    fetching_ = false;
    CustomAction("");
}

void CheatsPopup::ShowAdvert() {
    Widgets::PlayClick();
    auto* ads = Tamrook::Ads::AdManager::instance();
    if (!ads) return;
    // The main canvas goes off through the callback handed to the advert call and comes back on
    // with either the reward or the closing. Should both fire, the second changes nothing.
    ads->ShowRewardedFor(AdvertPlace, [] { SetMainCanvas(false); });
    Tamrook::Ads::AdManager::Reward.Add([] { SetMainCanvas(true); });
    Tamrook::Ads::AdManager::Closed.Add([] { SetMainCanvas(true); });
}

void CheatsPopup::HideDebug() {
    Widgets::PlayClick();
    // Changes the flag in memory only and stores nothing here. PullConfiguration reads the same
    // flag, so later fetches pass -1 instead of 0.
    Constants::DEBUG_BUILD = false;
    Close();
}

void CheatsPopup::AddMoney() {
    Widgets::PlayClick();
    Core::Managers::CoinFlows::DebugGrant(*Widgets::PlayerUser());
}

void CheatsPopup::StartTournament() {
    Widgets::PlayClick();
    if (PopupsManager* popups = Popups()) popups->ShowGamePreloader();
    // The settings are saved before the first request, so they are in place whatever the requests
    // answer.
    PlayerPrefs::SetInt(Constants::TournamentsEnabled, 1);
    PlayerPrefs::SetInt(Constants::TournamentsMinLevel, 0);
    PlayerPrefs::SetInt(Constants::TournamentsEnabledDebug, 1);
    PlayerPrefs::Save();
    const Engine::Ref<CheatsPopup> self(this);
    // The single way out for each branch below. It hides the preloader first, as that must happen
    // even when the popup no longer exists, and then closes the popup if it is still there.
    auto finish = [self] {
        HidePreloader();
        if (CheatsPopup* cheats = self.get()) cheats->CustomActAndClose("");
    };
    auto* tournaments = Tamrook::Tournaments::TournamentsManager::instance();
    // The preloader is already up at this point, so even this early exit has to go through finish.
    if (!tournaments) return finish();
    // Refresh, start a short test tournament, refresh again; each step goes on whatever the answer.
    const Engine::Ref<Tamrook::Tournaments::TournamentsManager> manager(tournaments);
    // The manager is tested again at each step because it may disappear between a request and its
    // answer. In that case the remaining steps are skipped.
    tournaments->GetTournament([manager, finish](bool, const nlohmann::ordered_json&) {
        if (!manager) return finish();
        manager->StartTournamentDebug(
            TournamentDebugSeconds, [manager, finish](bool, const nlohmann::ordered_json&) {
                if (!manager) return finish();
                manager->GetTournament([finish](bool, const nlohmann::ordered_json&) { finish(); });
            });
    });
}

// Gives every pack in the catalogue to the player, saves the inventory, and refreshes the packs
// screen if it is the one showing.
void CheatsPopup::UnlockAll() {
    Widgets::PlayClick();
    auto* catalog = Core::Managers::PuzzlesManager::instance();
    if (!catalog) return;
    const auto* shop = Core::Managers::GameShopManager::instance();
    const auto inventory = shop ? shop->inventory : nullptr;
    for (const auto& pack : catalog->PuzzlesPacks()) {
        // The pack with ID 0 also moves the main level limit to its last puzzle, counted from 0:
        // 40 puzzles give 39. The size becomes an int before 1 is taken off, so an empty pack
        // gives -1, which max raises to 0, instead of wrapping round.
        if (pack->ID() == 0)
            Core::Managers::PuzzlesManager::SetCurrentMaxMainLevel(
                std::max(0, static_cast<int>(pack->puzzles.size()) - 1));
        // The HasItem test keeps a second use from adding a pack twice. Purchase is called for
        // every pack, even when there is no shop or inventory.
        if (inventory && !inventory->HasItem(*pack)) inventory->AddItem(*pack);
        pack->Purchase();
    }
    // One save after the loop covers all the packs added in it.
    if (inventory) inventory->Save();
    const ScreenNavigationManager* navigation = ScreenNavigationManager::instance();
    // Tablets and phones have different packs states, so the comparison takes the one for this
    // device. Any other screen is left as it is.
    if (BaseScreen* screen = navigation ? navigation->GetCurScreen() : nullptr;
        screen && screen->currentState == PacksState(MainFlags::IsIPad))
        screen->UpdateFromCheats();
}

void CheatsPopup::AddNotification() {
    Widgets::PlayClick();
    auto* banners = Core::Managers::InGameNotificationsManager::instance();
    if (!banners) return;
    // The banner is a sample with fixed contents. Its type and its achievement field go together,
    // so changing the type means supplying the matching data.
    auto achievement = std::make_shared<Pazzim::Models::AchievementItemModel>();
    achievement->currentGrade = 0;
    auto model = std::make_shared<Pazzim::Models::InGameNotificationModel>();
    model->type = Pazzim::Models::InGameNotificationType::Achievement;
    model->title = Tamrook::Localization::Localized("key_achievement_complete");
    model->description = "description here";
    model->achievement = achievement;
    banners->ScheduleNotification(model);
}

void CheatsPopup::GetToken() {
    Widgets::PlayClick();
    if (PopupsManager* popups = Popups()) popups->ShowGamePreloader();
    // The callback captures nothing, so it works after the popup has closed. On failure the
    // clipboard keeps its contents, and the preloader goes either way.
    Tamrook::ThirdParty::CloudServices::Instance().GetInstallationTokenAsync(
        [](bool completed, const std::string& token) {
            if (completed) Engine::Device::SetClipboard(token);
            HidePreloader();
        });
}

} // namespace Kestrim::Pazzim::UI::Popups

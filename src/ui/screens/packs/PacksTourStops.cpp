/*
 * Registers tour stops that bring up the real packs screen in a chosen state, with a staged player
 * behind it. A stop's show stores the staged values and presents the screen, ready is polled until
 * the tab is drawn and its pictures have settled, and hide puts the stored values back. All stops
 * share the list in Patched, so every value a stop changes has to go through Patch and each stop
 * has to end in RestorePatched. If the screen is not up when a stop is shown, show only navigates
 * there and ready applies the stop's action later.
 */
#include "ui/screens/packs/PacksTourStops.h"

#include "common/Constants.h"
#include "common/tour/Tour.h"
#include "common/utils/CommonUtils.h"
#include "content/catalog/PuzzlesManager.h"
#include "content/images/ImageLoader.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "player/economy/GameShopManager.h"
#include "player/models/InventoryModel.h"
#include "player/models/UserModel.h"
#include "ui/navigation/ScreenNavigationManager.h"
#include "ui/navigation/UIManager.h"
#include "ui/popups/PopupsManager.h"
#include "ui/screens/packs/PuzzlesPacksScreen.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Kestrim::Pazzim::UI::Screens {
namespace {
using Core::Managers::PuzzlesManager;
using Tour::Stage;
using PackPtr = PuzzlesPacksScreen::PackPtr;

// The player the tour shows: five main-line levels done, some with stars, a few coins.
constexpr int kLevelsDone = 5;
constexpr int kCoins = 12345;

// Stored ints the stops change, with what they held before.
std::vector<std::pair<std::string, std::optional<int>>>& Patched() {
    // One list for all stops, built on first use and emptied by RestorePatched when a stop is
    // hidden.
    static std::vector<std::pair<std::string, std::optional<int>>> patched;
    return patched;
}
void Patch(const std::string& key, int value) {
    auto& patched = Patched();
    bool known = false;
    for (const auto& entry : patched)
        known = known || entry.first == key;
    // Only the first value seen for a key is kept. If a key held 5 and is patched to 1 and then to
    // 2, the list still says 5, which is what has to come back. A key that was not stored is noted
    // as nullopt.
    if (!known)
        patched.emplace_back(key, Engine::PlayerPrefs::HasKey(key)
                                      ? std::optional<int>(Engine::PlayerPrefs::GetInt(key))
                                      : std::nullopt);
    Engine::PlayerPrefs::SetInt(key, value);
}
void RestorePatched() {
    // A key that did not exist before is deleted and not set to 0, so HasKey answers as it did.
    // Clearing the list lets the next stop record fresh values and makes a second call change
    // nothing.
    for (const auto& [key, value] : Patched()) {
        if (value)
            Engine::PlayerPrefs::SetInt(key, *value);
        else
            Engine::PlayerPrefs::DeleteKey(key);
    }
    Patched().clear();
    Engine::PlayerPrefs::Save();
}

// Reuses the running instance when there is one, so a tour inside a started game does not add a
// second manager.
template <class T> T* Ensure(const char* name) {
    if (T* existing = T::instance()) return existing;
    return Engine::GameObject::Create(name)->AddComponent<T>();
}

// What start-up would have made: the catalog, the image loader and the shop with a player.
void EnsureGame() {
    auto* catalog = Ensure<PuzzlesManager>("PuzzlesManager");
    Ensure<Core::Managers::ImageLoader>("ImageLoader");
    auto* shop = Ensure<Core::Managers::GameShopManager>("GameShopManager");
    if (!shop->user) shop->user = std::make_shared<Core::Models::UserModel>();
    // The shop and the catalog are given the same inventory object, so both see one set of owned
    // items. An inventory the shop already has is left alone.
    if (!shop->inventory) {
        auto inventory = std::make_shared<Core::Models::InventoryModel>();
        inventory->Load();
        shop->inventory = inventory;
        catalog->inventory = inventory;
    }
    // Loaded synchronously because callers look packs up with Pack straight after this returns.
    if (!catalog->IsInitialized()) {
        catalog->Initialize();
        catalog->LoadPuzzleDataSync();
    }
}

// Gives null when there is no catalog or no pack with this id, so callers test the result before
// using it.
PackPtr Pack(int id) {
    if (auto* catalog = PuzzlesManager::instance())
        for (const PackPtr& pack : catalog->PuzzlesPacks())
            if (pack->ID() == id) return pack;
    return nullptr;
}

// A player a few levels in: stars on the levels done (more on the early ones).
void StagePlayer() {
    EnsureGame();
    Patch(Constants::CurrentMaxMainLevel, kLevelsDone);
    Patch(Constants::CurrentLevelsPack, -1);
    // Each star is its own stored key, the puzzle id followed by 0, 1 or 2. With 3 - i / 2 in
    // whole numbers, levels 0 and 1 get three stars, 2 and 3 get two, and level 4 gets one. A main
    // line shorter than five puzzles ends the loop early.
    if (const PackPtr main = Pack(0))
        for (int i = 0; i < kLevelsDone && i < static_cast<int>(main->puzzles.size()); ++i)
            for (int d = 0; d < 3 - i / 2; ++d)
                Patch(std::to_string(main->puzzles[i]->ID()) + "_" + std::to_string(d), 1);
    Patch(Constants::UserCoins, kCoins);
}

// Null both when there is no navigation and when another screen is the current one, since the cast
// then fails.
PuzzlesPacksScreen* Screen() {
    auto* navigation = ScreenNavigationManager::instance();
    return navigation ? dynamic_cast<PuzzlesPacksScreen*>(navigation->GetCurScreen()) : nullptr;
}

// The packs screen showing `what`: at once when it is up, else once it comes (ready polls this).
void Present(const Stage& stage, const std::function<void(PuzzlesPacksScreen&)>& what) {
    // The staged values are stored before anything is drawn, because the tab's handlers work out
    // the cells and the level button from the player's progress as they run.
    StagePlayer();
    // The top bar's coins are start-up's to keep; the tour writes the staged balance.
    if (auto* ui = UIManager::instance())
        if (TopUIPanel* panel = ui->TopPanel(stage.tablet); panel && panel->coinsLabel)
            panel->coinsLabel->SetText(Utils::CommonUtils::GetStringNumberFormat(kCoins));
    // When the screen is not up, the action is not kept here: the caller's ready has to run it
    // once the screen has come.
    if (PuzzlesPacksScreen* screen = Screen()) {
        what(*screen);
        return;
    }
    if (auto* navigation = ScreenNavigationManager::instance())
        navigation->Goto(PacksState(stage.tablet), "tour");
}

// Up, and every cell shown has its picture (or has given up on it).
bool Settled() {
    PuzzlesPacksScreen* screen = Screen();
    auto* list = screen && screen->HasShownTab() ? screen->selectorScrollView.get() : nullptr;
    if (!list) return false;
    // Indices with no cell at the moment are skipped, and so are cells without a preview. An empty
    // list therefore counts as settled.
    for (int i = 0; i < list->totalCount; ++i) {
        Engine::GameObject* cell = list->CellAt(i);
        auto* item = cell ? cell->GetComponent<ListItems::PuzzleListItem>() : nullptr;
        if (item && item->preview &&
            item->preview->State != Widgets::ImageSetter::ImageLoaderStates::ImageSet &&
            item->preview->State != Widgets::ImageSetter::ImageLoaderStates::Sleeping)
            return false;
    }
    return true;
}

void AddStop(const std::string& name, int order, std::function<void(PuzzlesPacksScreen&)> what,
             std::function<void()> before = {}, std::function<void()> after = {},
             std::function<bool(const Stage&)> applies = {}) {
    // Shown by show when the screen is up already, else by ready once it has come.
    auto applied = std::make_shared<bool>(false);
    // The flag is held by a shared pointer because show and ready are separate callables that must
    // see the same value.
    Tour::Add({.name = name,
               .order = order,
               .applies = std::move(applies),
               .show =
                   [what, before, applied](const Stage& stage) {
                       // Runs ahead of Present so that values a stop stages for itself, such as a
                       // watched advert, are in place when the view is drawn. It therefore cannot
                       // count on StagePlayer having run.
                       if (before) before();
                       *applied = Screen() != nullptr;
                       Present(stage, what);
                   },
               .ready =
                   [what, applied] {
                       PuzzlesPacksScreen* screen = Screen();
                       if (!screen || !screen->HasShownTab()) return false;
                       // The action has just changed the tab, so this poll still answers false and
                       // the pictures are checked from the next one on.
                       if (!*applied) {
                           *applied = true;
                           what(*screen);
                           return false;
                       }
                       return Settled();
                   },
               .settleFrames = 40,
               .hide =
                   [after](const Stage&) {
                       // The stop's own clean-up goes first, while its staged values are still
                       // stored.
                       if (after) after();
                       RestorePatched();
                   }});
}

void OpenPackById(PuzzlesPacksScreen& screen, int id) {
    if (const PackPtr pack = Pack(id)) screen.OpenPack(pack);
}

} // namespace

void RegisterPacksTourStops() {
    namespace Order = Tour::Order;
    // The packs states' own stops show the main tab of a player a few levels in.
    for (const bool tablet : {false, true}) {
        // These stops need no flag for a late action. When the screen has to be navigated to, its
        // ShowRoutine opens the main tab by itself if no pack is current, and StagePlayer has set
        // the current pack to -1.
        const MainScreensStates state = PacksState(tablet);
        Tour::Add(
            {.name = std::string("state_") + ToString(state),
             .order = Order::Screens,
             .applies = [tablet](const Stage& stage) { return stage.tablet == tablet; },
             .show =
                 [](const Stage& stage) { Present(stage, [](PuzzlesPacksScreen& s) { s.OnMainClick(); }); },
             .ready = [] { return Screen() && Settled(); },
             .settleFrames = 40,
             .hide = [](const Stage&) { RestorePatched(); }});
    }
    const int order = Order::Screens + 1;
    AddStop("packs_catalog_carousel", order, [](PuzzlesPacksScreen& s) { s.OnCatalogPuzzlesClick(); });
    // An unlocked pack: the real pack view under the name of the top bar's own stop for a pack open.
    for (const bool tablet : {false, true})
        AddStop(
            std::string("topbar_pack_open_") + ToString(PacksState(tablet)), order,
            [](PuzzlesPacksScreen& s) { OpenPackById(s, 1); }, {}, {},
            [tablet](const Stage& stage) { return stage.tablet == tablet; });
    AddStop("packs_pack_locked_coins", order, [](PuzzlesPacksScreen& s) { OpenPackById(s, 2); });
    AddStop(
        "packs_pack_locked_adverts", order, [](PuzzlesPacksScreen& s) { OpenPackById(s, 3); },
        [] {
            // This runs before StagePlayer, so the catalog has to be brought up here or Pack(3)
            // would find nothing.
            EnsureGame();
            if (const PackPtr pack = Pack(3)) Patch(pack->AdsCounterKey(), 1);
        });
    AddStop(
        "popup_BuyPuzzlesPackPopup", Order::Popups,
        [](PuzzlesPacksScreen& s) {
            // The pack is opened first so that the popup lies over its own pack's view. The
            // popup's model is looked up now and kept in the callback.
            OpenPackById(s, 3);
            if (auto* popups = PopupsManager::instance())
                popups->AddPopup(PopupTypes::BuyPuzzlesPackPopup,
                                 [pack = Pack(3)](BasePopup* popup) { popup->SetModel(pack)->Show(); });
        },
        [] {
            EnsureGame();
            if (const PackPtr pack = Pack(3)) Patch(pack->AdsCounterKey(), 1);
        },
        [] {
            // The popup has to be taken down here, since restoring the stored values leaves popups
            // open.
            if (auto* popups = PopupsManager::instance())
                popups->RemovePopup(PopupTypes::BuyPuzzlesPackPopup);
        });
}

} // namespace Kestrim::Pazzim::UI::Screens

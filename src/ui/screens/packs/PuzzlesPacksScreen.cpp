/*
 * Runs the packs screen, where one scroll list serves three states: the main line of levels, the
 * catalog of packs, and the puzzles of one pack. A tab handler sets currentScreenState and
 * selectedPack first, then calls UpdateViews for buttons, banners and padding, then Refill, during
 * which the list asks GetObject and ProvideData for cells that depend on that state. Each state
 * keeps its own scroll position, counted from the top. ShowScreen connects the buttons and starts
 * ShowRoutine, which picks the first tab; HideScreen disconnects and drops delayed calls. The top
 * bar belongs to UIManager, so the screen only borrows its back button and pack title.
 */
#include "ui/screens/packs/PuzzlesPacksScreen.h"

#include "common/Constants.h"
#include "common/MainFlags.h"
#include "common/sound/SoundManager.h"
#include "content/records/InvariantCase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "gameplay/GameplayRandom.h"
#include "player/notifications/InGameNotificationsManager.h"
#include "player/tournaments/TournamentsManager.h"
#include "ui/cells/PackTexts.h"
#include "ui/navigation/ScreenNavigationManager.h"
#include "ui/navigation/UIManager.h"
#include "ui/popups/PopupsManager.h"
#include "ui/screens/packs/PacksAnalytics.h"
#include "ui/widgets/Localized.h"
#include "ui/widgets/Views.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace Kestrim::Pazzim::UI::Screens {
namespace {
using Core::Managers::PuzzlesManager;
using ListItems::PuzzleListItem;
using Tamrook::Tournaments::TournamentsManager;
using Tamrook::Tournaments::TournamentsState;

void PlayClick() {
    if (auto* sound = Sound::Managers::SoundManager::instance()) sound->PlaySFX("click");
}
} // namespace

void PuzzlesPacksScreen::Deserialize(Engine::TemplateReader& r) {
    BaseScreen::Deserialize(r);
    r.Required("selectorScrollView", selectorScrollView);
    r.Required("poolContainer", poolContainer);
    r.Required("mainButton", mainButton);
    r.Required("catalogButton", catalogButton);
    r.Required("shopButton", shopButton);
    r.Required("playPuzzleButton", playPuzzleButton);
    r.Required("playPuzzleLevel", playPuzzleLevel);
    r.Required("buyPackButton", buyPackButton);
    r.Required("buyPackForAdsButton", buyPackForAdsButton);
    r.Required("puzzlePackPrice", puzzlePackPrice);
    r.Required("puzzlePackAdsPrice", puzzlePackAdsPrice);
    r.Required("noPuzzles", noPuzzles);
    r.Ref("mainIcon", mainIcon);
    r.Ref("catalogIcon", catalogIcon);
    // Pairs each template key with the field it fills. A key the template lacks leaves its sprite
    // as it was.
    for (auto [key, sprite] :
         {std::pair{"mainIconSelected", &mainIconSelected}, std::pair{"mainIconNormal", &mainIconNormal},
          std::pair{"catalogIconSelected", &catalogIconSelected},
          std::pair{"catalogIconNormal", &catalogIconNormal}, std::pair{"indicatorOn", &indicatorOn},
          std::pair{"indicatorOff", &indicatorOff}})
        if (r.Has(key)) *sprite = r.Sprite(key);
    r.Ref("carousel", carousel);
    r.Ref("carouselPages", carouselPages);
    r.Ref("carouselScrollSnap", carouselScrollSnap);
    r.Refs("indicators", indicators);
    r.Ref("eventBanner", eventBanner);
    r.Ref("tournamentsBanner", tournamentsBanner);
}

// ---- Creation and lifecycle ----

void PuzzlesPacksScreen::Awake() {
    // Cells are made ahead and kept inactive under poolContainer, so the first fill can take them
    // from the pool and not load and instantiate each one.
    const int capacity = MainFlags::IsIPad ? TabletPoolCapacity : PhonePoolCapacity;
    if (const auto prefab = Engine::Resources::LoadTemplate(CellTemplate)) {
        for (int i = 0; i < capacity; ++i)
            if (Engine::GameObject* cell = prefab->Instantiate(poolContainer.get())) {
                cell->SetName(CellName);
                cell->SetActive(false);
                _puzzleListItemsPool.emplace_back(cell);
            }
    }
    if (auto* list = selectorScrollView.get()) {
        // The list pulls its cells through these three callbacks, so they must be set before the
        // first Refill.
        list->createCell = [this](Engine::GameObject* parent) { return GetObject(parent); };
        list->provideData = [this](Engine::GameObject* cell, int index) { ProvideData(cell, index); };
        list->releaseCell = [this](Engine::GameObject* cell) { ReturnObject(cell); };
        list->onValueChanged.AddListener([this](Engine::Vector2 p) { OnScrollChanged(p.x, p.y); });
    }
    if (auto* snap = carouselScrollSnap.get())
        snap->onValueChanged.AddListener([this](Engine::Vector2 p) { OnScrollEventChanged(p.x, p.y); });
    // The index is captured by value, so each dot keeps its own number after the loop has moved
    // on.
    for (size_t i = 0; i < indicators.size(); ++i)
        if (auto* dot = indicators[i].get())
            if (auto* button = dot->GetComponent<Engine::UI::Button>())
                button->onClick.AddListener([this, i] { OnIndicatorClick(static_cast<int>(i)); });
    if (auto* banner = eventBanner.get(); banner && banner->button)
        banner->button->onClick.AddListener([this] { OnEventClick(); });
    if (auto* banner = tournamentsBanner.get(); banner && banner->button)
        banner->button->onClick.AddListener([this] { OnTournamentsBannerClick(); });
    // Remembered because UpdateTournaments moves the banner into the carousel's pages, and
    // ShowCarousel(false) needs the first parent to move it back.
    if (auto* banner = tournamentsBanner.get()) tournamentsBannerHome = banner->gameObject()->parent();
    // Found before Connect, which hooks the panel's back button. Connect does its work once until
    // the next Disconnect, so a panel set later would stay unhooked until then.
    if (auto* ui = UIManager::instance()) topUiPanel = ui->TopPanel(MainFlags::IsIPad);
    Connect();
}

void PuzzlesPacksScreen::OnEnable() {
    // These signals belong to the cell class and not to one cell, so a single subscription hears
    // every cell, including those created later. OnDisable must remove the same pairs.
    PuzzleListItem::OnItemSelected.Add(this, &PuzzlesPacksScreen::OnItemSelectedHandler);
    PuzzleListItem::OnRetryLoad.Add(this, &PuzzlesPacksScreen::OnRetryLoadHandler);
}

void PuzzlesPacksScreen::OnDisable() {
    PuzzleListItem::OnItemSelected.Remove(this, &PuzzlesPacksScreen::OnItemSelectedHandler);
    PuzzleListItem::OnRetryLoad.Remove(this, &PuzzlesPacksScreen::OnRetryLoadHandler);
}

void PuzzlesPacksScreen::OnDestroy() {
    // Covers a screen destroyed without HideScreen. After HideScreen the connected flag is already
    // false and this does nothing.
    Disconnect();
}

void PuzzlesPacksScreen::Connect() {
    // Awake and ShowScreen both call this on the first showing. Without the guard the handlers
    // would be added twice.
    if (connected) return;
    connected = true;
    // Both buy buttons lead to the same handler; UpdateViews decides which of the two is shown.
    const std::pair<ButtonRef*, void (PuzzlesPacksScreen::*)()> handlers[] = {
        {&mainButton, &PuzzlesPacksScreen::OnMainClick},
        {&catalogButton, &PuzzlesPacksScreen::OnCatalogPuzzlesClick},
        {&shopButton, &PuzzlesPacksScreen::OnShopPuzzlesClick},
        {&playPuzzleButton, &PuzzlesPacksScreen::OnPlayPuzzleClick},
        {&buyPackButton, &PuzzlesPacksScreen::OnBuyPackClick},
        {&buyPackForAdsButton, &PuzzlesPacksScreen::OnBuyPackClick}};
    for (const auto& [button, handler] : handlers)
        if (auto* b = button->get()) b->onClick.AddListener(this, handler);
    if (auto* panel = topUiPanel.get(); panel && panel->backButton)
        panel->backButton->onClick.AddListener(this, &PuzzlesPacksScreen::OnBackClick);
    if (auto* popups = PopupsManager::instance()) {
        popups->OnStateChangeSignal.Add(this, &PuzzlesPacksScreen::OnPopupsChanged);
        // Notes that the popup manager existed when the signal was hooked, so Disconnect takes
        // back only a subscription that was made.
        popupsListener = true;
    }
}

void PuzzlesPacksScreen::Disconnect() {
    if (!connected) return;
    connected = false;
    for (ButtonRef* button :
         {&mainButton, &catalogButton, &shopButton, &playPuzzleButton, &buyPackButton, &buyPackForAdsButton})
        if (auto* b = button->get()) b->onClick.RemoveListeners(this);
    // The button is on the shared top bar, so only the listeners registered for this screen are
    // removed.
    if (auto* panel = topUiPanel.get(); panel && panel->backButton)
        panel->backButton->onClick.RemoveListeners(this);
    if (auto* popups = PopupsManager::instance(); popups && popupsListener)
        popups->OnStateChangeSignal.Remove(this, &PuzzlesPacksScreen::OnPopupsChanged);
    popupsListener = false;
}

void PuzzlesPacksScreen::ShowScreen() {
    // Needed on each later showing, because HideScreen disconnects everything.
    Connect();
    MainFlags::IsWinAnimation = false;
    StartCoroutine(ShowRoutine());
}

void PuzzlesPacksScreen::HideScreen() {
    Disconnect();
    // Drops all delayed calls at once. A start or event popup still waiting would otherwise open
    // over the screen that comes next.
    CancelInvoke();
    ShowBackButton(false);
    ShowPackTitle(false);
}

Engine::Routine PuzzlesPacksScreen::ShowRoutine() {
    co_await Engine::NextFrame{};
    Engine::PlayerPrefs::SetInt(Constants::ExitFromMainScreen, 1);
    Engine::PlayerPrefs::Save();
    if (auto* ui = UIManager::instance()) ui->CloseSplash();
    if (auto* panel = topUiPanel.get()) Widgets::SetShown(panel->fade, true);
    // Sets the cell size that BaseTopPadding works from, so it has to come before any tab is
    // opened. It measures the viewport, which is why the routine has let a frame pass first.
    SetupListSettings();
    co_await Engine::NextFrame{};
    // The main line is not a pack here: an id of 0 or below gives null, as does an id the catalog
    // does not hold, and the main tab is opened.
    const PackPtr current = [] {
        const int id = PuzzlesManager::CurrentLevelsPack();
        auto* catalog = PuzzlesManager::instance();
        if (id <= 0 || !catalog) return PackPtr();
        for (const PackPtr& pack : catalog->PuzzlesPacks())
            if (pack->ID() == id) return pack;
        return PackPtr();
    }();
    // Coming back from an event wins over a current pack. The flag is cleared at once so that the
    // next showing is a normal one.
    if (ReturnFromEvent) {
        ReturnFromEvent = false;
        Engine::PlayerPrefs::SetString(Constants::CurrentEvent, "");
        Engine::PlayerPrefs::SetString(Constants::CurrentEventPuzzle, "");
        Engine::PlayerPrefs::Save();
        OnCatalogPuzzlesClick();
        // The catalog is opened first and the event popup a moment later, so the player finds the
        // catalog underneath when it closes.
        Invoke("OnEventClick", 0.1f, [this] { OnEventClick(); });
    } else if (current) {
        OpenPack(current);
    } else {
        OnMainClick();
    }
}

void PuzzlesPacksScreen::UpdateLocalization() {
    // The two delays keep an order: the views are rewritten at 0.1 seconds and the cells just
    // after, at 0.11.
    Invoke("UpdateViews", 0.1f, [this] { UpdateViews(); });
    Invoke("RefreshCells", 0.11f, [this] {
        if (auto* list = selectorScrollView.get()) list->RefreshCells();
    });
}

// ---- The grid ----

void PuzzlesPacksScreen::SetupListSettings() {
    auto* list = selectorScrollView.get();
    auto* grid = list ? list->grid() : nullptr;
    if (!grid) return;
    const bool tablet = MainFlags::IsIPad;
    // Falls back to the list's own rectangle when it has no separate viewport.
    Engine::GameObject* view = list->viewport ? list->viewport.get() : list->gameObject();
    const float areaWidth = view->transform().rect().width;
    // The spacing and padding follow from the cell, so the grid scales with the screen. If a cell
    // came out 260 by 338, the gaps would be 10 across and 26 down, and the side padding 10. The
    // top padding would be 26 on a phone and 13 on a tablet, with four times that at the bottom.
    const float width = std::trunc((tablet ? TabletCellWidth : PhoneCellWidth) * areaWidth);
    const float height = width * CellAspect;
    grid->constraint = Engine::UI::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = tablet ? TabletColumns : PhoneColumns;
    grid->cellSize = {width, height};
    grid->spacing = {width / 26, height / 13};
    grid->padding.top = std::trunc(height / (tablet ? 26 : 13));
    grid->padding.bottom = 4 * grid->padding.top;
    grid->padding.left = grid->padding.right = std::trunc(grid->spacing.x);
}

float PuzzlesPacksScreen::BaseTopPadding() const {
    auto* list = selectorScrollView.get();
    auto* grid = list ? list->grid() : nullptr;
    // Worked out again from the cell height and not read from padding.top, because UpdateViews and
    // the carousel overwrite that value. Reading it back would add the extra height again on every
    // update.
    return grid ? std::trunc(grid->cellSize.y / (MainFlags::IsIPad ? 26 : 13)) : 0;
}

void PuzzlesPacksScreen::SetTopPadding(float padding) {
    auto* list = selectorScrollView.get();
    if (auto* grid = list ? list->grid() : nullptr) grid->padding.top = padding;
}

PuzzlesPacksScreen::PackPtr PuzzlesPacksScreen::MainPack() const {
    auto* catalog = PuzzlesManager::instance();
    if (!catalog) return nullptr;
    // The pack with id 0 is the main line; ids above 0 are the catalog's packs.
    for (const PackPtr& pack : catalog->PuzzlesPacks())
        if (pack->ID() == 0) return pack;
    return nullptr;
}

std::vector<PuzzlesPacksScreen::PackPtr> PuzzlesPacksScreen::CatalogPacks() const {
    // Built anew on each call in the catalog's order. CellCount and ProvideData both use it, so an
    // index means the same pack in each.
    std::vector<PackPtr> packs;
    if (auto* catalog = PuzzlesManager::instance())
        for (const PackPtr& pack : catalog->PuzzlesPacks())
            if (pack->ID() > 0) packs.push_back(pack);
    return packs;
}

int PuzzlesPacksScreen::CellCount() const {
    switch (currentScreenState) {
    case ScreenState::MAIN: {
        const PackPtr main = MainPack();
        const int puzzles = main ? static_cast<int>(main->puzzles.size()) : 0;
        // Shows the finished levels, the one to play next and one more. With 5 levels done and 100
        // puzzles that is 7 cells; with 6 puzzles it stops at 6. A missing main pack gives 0 and
        // the outer max keeps the count from going below zero.
        return std::max(0, std::min(puzzles, PuzzlesManager::CurrentMaxMainLevel() + 2));
    }
    case ScreenState::CATALOG:
        return static_cast<int>(CatalogPacks().size());
    case ScreenState::PACK:
        return selectedPack ? static_cast<int>(selectedPack->puzzles.size()) : 0;
    }
    return 0;
}

Engine::GameObject* PuzzlesPacksScreen::GetObject(Engine::GameObject* parent) {
    Engine::GameObject* cell = nullptr;
    // A pooled reference can be empty if its object is gone, so entries are dropped until a live
    // cell turns up or the pool runs out.
    while (!cell && !_puzzleListItemsPool.empty()) {
        cell = _puzzleListItemsPool.back().get();
        _puzzleListItemsPool.pop_back();
    }
    if (!cell) {
        // The limit holds for newly made cells only and counts the children already under the
        // parent. At the limit the list gets null in place of a cell.
        if (parent && parent->childCount() >= PoolMaxSize) return nullptr;
        const auto prefab = Engine::Resources::LoadTemplate(CellTemplate);
        cell = prefab ? prefab->Instantiate(parent) : nullptr;
        if (!cell) return nullptr;
        cell->SetName(CellName);
    }
    // A pooled cell still sits inactive under poolContainer, so it has to be moved and switched
    // on. A new one passes through the same steps.
    cell->SetParent(parent);
    cell->SetActive(true);
    return cell;
}

void PuzzlesPacksScreen::ReturnObject(Engine::GameObject* cell) {
    // The list keeps the cell for the next row that scrolls in; it only has to forget its picture.
    if (auto* item = cell ? cell->GetComponent<PuzzleListItem>() : nullptr) item->Despawn();
}

void PuzzlesPacksScreen::ProvideData(Engine::GameObject* cell, int idx) {
    auto* item = cell ? cell->GetComponent<PuzzleListItem>() : nullptr;
    if (!item) return;
    // Held as the base type because a cell shows either a puzzle or, in the catalog, a whole pack.
    std::shared_ptr<Core::Models::BaseItemModel> model;
    if (currentScreenState == ScreenState::MAIN) {
        if (const PackPtr main = MainPack(); main && idx < static_cast<int>(main->puzzles.size()))
            model = main->puzzles[idx];
    } else if (currentScreenState == ScreenState::CATALOG) {
        const auto packs = CatalogPacks();
        if (idx < static_cast<int>(packs.size())) model = packs[idx];
    } else if (selectedPack && idx < static_cast<int>(selectedPack->puzzles.size())) {
        model = selectedPack->puzzles[idx];
    }
    // The index is stored before the model is handed over and stays on the item, where
    // OnItemSelectedHandler uses it as a fallback position. If the index is past the end, the cell
    // gets the number but no new model.
    item->idx = idx;
    if (model) item->ScrollCellIndex(model);
}

float PuzzlesPacksScreen::ScrollPosition(ScreenState state) {
    switch (state) {
    case ScreenState::CATALOG:
        return lastCatalogNormalizedPosition;
    case ScreenState::PACK:
        return lastPackNormalizedPosition;
    case ScreenState::MAIN:
        break;
    }
    return lastMainNormalizedPosition;
}

void PuzzlesPacksScreen::SetListPosition(float position) {
    // Saved positions count from the top; the list's own from the bottom.
    if (auto* list = selectorScrollView.get())
        list->SetVerticalNormalizedPosition(1 - std::clamp(position, 0.f, 1.f));
}

// The position is taken by value on purpose. Callers pass the saved field itself, and
// OnScrollChanged may overwrite that field while the cells are refilled from the top; the copy
// still holds where to scroll.
void PuzzlesPacksScreen::Refill(float position) {
    auto* list = selectorScrollView.get();
    if (!list) return;
    // The count depends on currentScreenState and selectedPack, so the caller must have set both
    // before calling.
    list->totalCount = CellCount();
    Widgets::SetShown(noPuzzles, list->totalCount == 0);
    PuzzleListItem::Order = 0;
    const bool stagger = currentScreenState == ScreenState::MAIN && position > 0;
    list->RefillCells(0);
    // Set after the first fill, so scroll callbacks that come during it are not stored as the
    // player's position.
    listFilled = true;
    // Order is shared by all cells. The negative start, -3 on a tablet and -2 on a phone, holds
    // just while the list jumps to its position on the main tab, and is put back to 0 right after.
    if (stagger) PuzzleListItem::Order = MainFlags::IsIPad ? -3 : -2;
    SetListPosition(position);
    if (stagger) PuzzleListItem::Order = 0;
}

void PuzzlesPacksScreen::OnScrollChanged(float, float y) {
    if (!listFilled) return; // the list's first layout is not the player's scrolling
    // The reverse of SetListPosition: the list reports 1 at the top, which is saved as 0.
    const float position = 1 - y;
    switch (currentScreenState) {
    case ScreenState::MAIN:
        lastMainNormalizedPosition = position;
        break;
    case ScreenState::CATALOG:
        lastCatalogNormalizedPosition = position;
        break;
    case ScreenState::PACK:
        lastPackNormalizedPosition = position;
        break;
    }
}

// ---- Tabs ----

std::string PuzzlesPacksScreen::TabId() const {
    switch (currentScreenState) {
    case ScreenState::CATALOG:
        return "catalog";
    case ScreenState::PACK:
        // A pack named Cats gives "catalog/cats". Callers must set the state and selectedPack
        // before asking.
        return selectedPack ? "catalog/" + Models::ToLowerInvariant(selectedPack->name) : "pack";
    case ScreenState::MAIN:
        break;
    }
    return "main";
}

void PuzzlesPacksScreen::OnMainClick() {
    // Back from a level that was not the last one, the saved position is kept, and the flag is
    // used up by this one call.
    if (ReturnFromNotLastLevel) {
        ReturnFromNotLastLevel = false;
    } else if (currentScreenState == ScreenState::MAIN && listFilled) {
        // A second tap on the open main tab goes to 1, the end of the list, where the newest
        // levels are.
        lastMainNormalizedPosition = 1;
    }
    selectedPack = nullptr;
    // With -1 there is no current pack, so the next ShowRoutine has none to reopen.
    PuzzlesManager::SetCurrentLevelsPack(-1);
    PlayClick();
    PacksAnalytics::OpenTab("main");
    currentScreenState = ScreenState::MAIN;
    PacksAnalytics::ShowInterface("main");
    UpdateViews();
    Refill(lastMainNormalizedPosition);
    ShowBackButton(false);
    // Taking back the earlier call first leaves one popup pending however quickly the tab is
    // tapped again.
    CancelInvoke("OpenNotLastLevelStartPopup");
    Invoke("OpenNotLastLevelStartPopup", 0.25f, [this] { OpenNotLastLevelStartPopup(); });
}

void PuzzlesPacksScreen::OnCatalogPuzzlesClick() {
    // A second tap on the open catalog goes back to its top. Coming from a pack or from the main
    // tab, the saved position is kept.
    if (currentScreenState == ScreenState::CATALOG && listFilled) lastCatalogNormalizedPosition = 0;
    selectedPack = nullptr;
    PlayClick();
    PacksAnalytics::OpenTab("catalog");
    currentScreenState = ScreenState::CATALOG;
    PacksAnalytics::ShowInterface("packs");
    UpdateViews();
    Refill(lastCatalogNormalizedPosition);
    ShowBackButton(false);
}

void PuzzlesPacksScreen::OpenPack(const PackPtr& pack) {
    if (!pack) return;
    if (auto* panel = topUiPanel.get())
        Widgets::Write(panel->levelsPackNameLabel, ListItems::PackTexts::Title(*pack));
    // lastShowedPack still holds the pack shown before, as ShowPackView changes it later. Opening
    // the same pack again therefore returns to where the player had scrolled.
    if (pack->ID() != lastShowedPack) lastPackNormalizedPosition = 0; // another pack starts at its top
    // State and pack are set before the reports because TabId builds the tab's name from both.
    selectedPack = pack;
    currentScreenState = ScreenState::PACK;
    PacksAnalytics::OpenTab(TabId());
    PacksAnalytics::ShowInterface("pack", pack.get());
    PacksAnalytics::PackAction(*pack, "preview");
    ShowPackView(pack);
}

void PuzzlesPacksScreen::ShowPackView(const PackPtr& pack) {
    // Draws the pack without sending any report. The pack must not be null; OpenPack has checked
    // it. UpdateViews goes before Refill so that the padding is right when the cells are laid out.
    selectedPack = pack;
    currentScreenState = ScreenState::PACK;
    lastShowedPack = pack->ID();
    UpdateViews();
    Refill(lastPackNormalizedPosition);
    ShowBackButton(true);
    ShowPackTitle(true);
}

void PuzzlesPacksScreen::OnShopPuzzlesClick() {
    PlayClick();
    OpenShop();
}

void PuzzlesPacksScreen::OpenShop() {
    auto* popups = PopupsManager::instance();
    if (!popups) return;
    popups->AddPopup(MainFlags::IsIPad ? PopupTypes::ShopTabletPopup : PopupTypes::ShopPopup,
                     [](BasePopup* popup) {
                         popup->SetContentState(PopupContentState::PopupContentState_A);
                         popup->Show();
                     });
}

// ---- Views ----

void PuzzlesPacksScreen::ShowBackButton(bool shown) {
    if (auto* panel = topUiPanel.get()) Widgets::SetShown(panel->backButton, shown);
}

void PuzzlesPacksScreen::ShowPackTitle(bool shown) {
    if (auto* panel = topUiPanel.get()) Widgets::SetShown(panel->levelsPackNameContainer, shown);
}

void PuzzlesPacksScreen::UpdateViews() {
    // Starts from no banners on any tab. In the catalog, UpdateEvent and UpdateTournaments below
    // switch on again what applies.
    ShowCarousel(false);
    float top = BaseTopPadding();
    // The pack's title covers the top of the list, so its height is added to the base: 26 and a
    // title 80 high give 106.
    if (currentScreenState == ScreenState::PACK)
        if (auto* panel = topUiPanel.get(); panel && panel->levelsPackNameContainer)
            top += panel->levelsPackNameContainer->transform().rect().height;
    SetTopPadding(top);

    const bool main = currentScreenState == ScreenState::MAIN;
    const PackPtr mainPack = MainPack();
    const int maxLevel = PuzzlesManager::CurrentMaxMainLevel();
    // The highest main level is the zero-based index of the next puzzle to play, hence the + 1 in
    // the label: 5 is written as level 6. Once it reaches the number of puzzles there is nothing
    // left to play and the button goes.
    Widgets::SetShown(playPuzzleButton,
                      main && mainPack && maxLevel < static_cast<int>(mainPack->puzzles.size()));
    Widgets::Write(playPuzzleLevel, Models::ToUpperInvariant(Widgets::Localized("key_level")) + " " +
                                        std::to_string(maxLevel + 1));
    if (auto* panel = topUiPanel.get())
        Widgets::SetShown(panel->levelsPackNameContainer, currentScreenState == ScreenState::PACK);

    if (auto* icon = mainIcon.get()) icon->sprite = main ? mainIconSelected : mainIconNormal;
    // An open pack counts as part of the catalog, so the catalog icon stays selected for it.
    if (auto* icon = catalogIcon.get()) icon->sprite = main ? catalogIconNormal : catalogIconSelected;

    if (currentScreenState == ScreenState::CATALOG) {
        UpdateEvent();
        // UpdateEvent runs now and once more shortly after, which reads the carousel's height
        // again for the padding. Cancelling first keeps a single call pending, and UpdateEvent
        // itself gives up if the tab has changed by then.
        CancelInvoke("UpdateEvent");
        Invoke("UpdateEvent", 0.01f, [this] { UpdateEvent(); });
    }
    UpdateTournaments();

    // This is true only when a pack is selected, which is what lets the next two lines read
    // ForAds. The tab handlers clear selectedPack, so neither buy button stays on the main tab or
    // the catalog.
    const bool locked = selectedPack && !selectedPack->IsPurchased();
    Widgets::SetShown(buyPackButton, locked && !selectedPack->ForAds);
    Widgets::SetShown(buyPackForAdsButton, locked && selectedPack->ForAds);
    if (selectedPack) {
        Widgets::Write(puzzlePackPrice, ListItems::PackTexts::CoinPrice(*selectedPack));
        Widgets::Write(puzzlePackAdsPrice, ListItems::PackTexts::AdsLabel(*selectedPack));
    }
    // Room under the last row for the play or buy button over the list.
    auto* list = selectorScrollView.get();
    if (auto* grid = list ? list->grid() : nullptr)
        grid->padding.bottom = (main || locked ? 8 : 4) * BaseTopPadding();
}

void PuzzlesPacksScreen::ShowCarousel(bool shown) {
    Widgets::SetShown(carousel, shown);
    // Showing switches on just the frame; each caller then turns on its own banner. Hiding also
    // turns off both banners and takes the tournaments banner out of the pages.
    if (shown) return;
    if (auto* banner = eventBanner.get()) banner->gameObject()->SetActive(false);
    if (auto* banner = tournamentsBanner.get()) {
        banner->gameObject()->SetActive(false);
        if (auto* home = tournamentsBannerHome.get()) banner->gameObject()->SetParent(home);
    }
}

void PuzzlesPacksScreen::UpdateEvent() {
    auto* catalog = PuzzlesManager::instance();
    auto* banner = eventBanner.get();
    // The state is tested here as well because this can arrive as a delayed call after the player
    // has left the catalog.
    if (!catalog || !banner || catalog->Events().events.empty() || currentScreenState != ScreenState::CATALOG)
        return;
    const auto event = catalog->GetCurrentEvent();
    if (!event) return;
    ShowCarousel(true);
    banner->gameObject()->SetActive(true);
    banner->SetEvent(*event);
    // The padding is set outright, not added to: a carousel 300 high with a base of 26 gives 326.
    // UpdateTournaments writes the same sum, so the two can run in either order.
    if (auto* view = carousel.get()) SetTopPadding(view->transform().rect().height + BaseTopPadding());
    UpdateIndicators();
}

void PuzzlesPacksScreen::UpdateTournaments() {
    auto* panel = topUiPanel.get();
    // Hidden first, so every early return below leaves no button for a tournament that is not
    // running. With one running, the button shows on all tabs and the banner in the catalog alone.
    if (panel) Widgets::SetShown(panel->tournamentsButton, false);
    auto* tournaments = TournamentsManager::instance();
    if (!tournaments || tournaments->GetCurrentState() != TournamentsState::RUNNING) return;
    if (panel) Widgets::SetShown(panel->tournamentsButton, true);
    const Engine::Ref<PuzzlesPacksScreen> self(this);
    // The answer can come after the screen is gone, so the callback goes through a Ref and not the
    // raw pointer. The state is asked again because a tournament that was running at the call may
    // have finished by the time the answer arrives.
    tournaments->GetTournament([self](bool success, const nlohmann::ordered_json&) {
        auto* manager = TournamentsManager::instance();
        if (auto* screen = self.get();
            screen && success && manager && manager->GetCurrentState() == TournamentsState::FINISHED)
            screen->OpenTournamentFinish();
    });
    auto* banner = tournamentsBanner.get();
    if (currentScreenState != ScreenState::CATALOG || !banner) return;
    ShowCarousel(true);
    if (auto* pages = carouselPages.get()) banner->gameObject()->SetParent(pages);
    banner->gameObject()->SetActive(true);
    if (auto* view = carousel.get()) SetTopPadding(view->transform().rect().height + BaseTopPadding());
    banner->UpdateView();
    UpdateIndicators();
}

void PuzzlesPacksScreen::OpenTournamentFinish() {
    auto* popups = PopupsManager::instance();
    if (!popups) return;
    // The close callback keeps the panel and not the screen, so it can put the bar back without
    // needing this screen.
    const Engine::Ref<TopUIPanel> panelRef = topUiPanel;
    popups->AddPopup(PopupTypes::TournamentFinishPopup, [panelRef](BasePopup* popup) {
        popup->SetCloseCallback([panelRef] {
            if (auto* tournaments = TournamentsManager::instance()) tournaments->ClearTournaments();
            auto* panel = panelRef.get();
            if (!panel) return;
            if (auto* plate = panel->canvasCoinsPlate.get()) {
                plate->sortingLayerName = "Default";
                plate->overrideSorting = false;
            }
            Widgets::SetShown(panel->plusButton, true);
            Widgets::SetShown(panel->empty, false);
        });
        popup->Show();
    });
}

void PuzzlesPacksScreen::UpdateIndicators() {
    const int pages = Widgets::IsShown(eventBanner) + Widgets::IsShown(tournamentsBanner);
    // Dots appear only when there is something to page between: one banner shows none, two banners
    // show dots 0 and 1.
    for (size_t i = 0; i < indicators.size(); ++i)
        Widgets::SetShown(indicators[i], static_cast<int>(i) < pages && pages > 1);
    const auto* snap = carouselScrollSnap.get();
    // Lights the right dot at once, as no scroll event need follow a change in the banners. It
    // must come after the loop, because the lit dot depends on how many dots are shown.
    OnScrollEventChanged(snap ? snap->horizontalNormalizedPosition() : 0, 0);
}

void PuzzlesPacksScreen::OnScrollEventChanged(float x, float) {
    int visible = 0;
    for (const ImageRef& dot : indicators)
        visible += Widgets::IsShown(dot);
    if (visible == 0) return;
    int lit = 0;
    if (visible >= 3)
        lit = x < 0.333f ? 0 : (x <= 0.666f ? 1 : 2);
    else
        lit = x < 0.5f ? 0 : visible - 1;
    for (size_t i = 0; i < indicators.size(); ++i)
        if (auto* dot = indicators[i].get())
            dot->sprite = static_cast<int>(i) == lit ? indicatorOn : indicatorOff;
}

void PuzzlesPacksScreen::OnIndicatorClick(int indicator) {
    auto* snap = carouselScrollSnap.get();
    if (!snap) return;
    // Moves one page back or forward and does not jump to a number. UpdateIndicators shows at most
    // two dots, so a step reaches the page meant.
    if (indicator == 0)
        snap->PreviousScreen();
    else
        snap->NextScreen();
}

void PuzzlesPacksScreen::OnEventClick() {
    PlayClick();
    if (auto* popups = PopupsManager::instance())
        popups->AddPopup(MainFlags::IsIPad ? PopupTypes::EventTabletPopup : PopupTypes::EventPopup,
                         [](BasePopup* popup) { popup->Show(); });
}

void PuzzlesPacksScreen::OnTournamentsBannerClick() {
    // Passes the tap on to the bar's tournaments button, so both ways in run the same handlers.
    if (auto* panel = topUiPanel.get(); panel && panel->tournamentsButton)
        panel->tournamentsButton->onClick.Invoke();
}

// ---- Puzzles ----

PuzzlesPacksScreen::PuzzlePtr PuzzlesPacksScreen::MainPuzzleAt(int index) {
    auto* catalog = PuzzlesManager::instance();
    if (!catalog) return nullptr;
    for (const PackPtr& pack : catalog->PuzzlesPacks()) {
        // Empty packs are skipped before the draw below, where size() - 1 would wrap around for a
        // size of zero.
        if (pack->ID() != 0 || pack->puzzles.empty()) continue;
        // An index outside the pack falls through to a random main puzzle. With 100 puzzles, index
        // 99 gives the last one and index 100 a random one.
        if (index >= 0 && index < static_cast<int>(pack->puzzles.size())) return pack->puzzles[index];
        std::uniform_int_distribution<size_t> pick(0, pack->puzzles.size() - 1);
        return pack->puzzles[pick(Gameplay::GameplayRandom())];
    }
    return nullptr;
}

void PuzzlesPacksScreen::OnPlayPuzzleClick() {
    PlayClick();
    // The choice is stored before leaving: lowest difficulty, no pack, and the highest main level
    // as the current one. The next lookup reads the level just set here.
    PuzzlesManager::SetCurrentDifficulty(0);
    PuzzlesManager::SetCurrentLevelsPack(-1);
    PuzzlesManager::SetCurrentMainLevel(PuzzlesManager::CurrentMaxMainLevel());
    const PuzzlePtr puzzle = MainPuzzleAt(PuzzlesManager::CurrentMainLevel());
    if (!puzzle) return;
    // Stored under the puzzle's own uid and saved before the change of screen. This way in skips
    // the start popup and goes straight to loading.
    Engine::PlayerPrefs::SetString(puzzle->uid + "_start_type", "previous_puzzle");
    Engine::PlayerPrefs::Save();
    if (auto* navigation = ScreenNavigationManager::instance())
        navigation->Goto(MainScreensStates::LoadingScreenState, "open");
}

void PuzzlesPacksScreen::OpenNotLastLevelStartPopup() {
    if (!ReturnFromNotLastLevelNext) return;
    // The popup is meant for a main-line level, so a current pack drops the request and clears the
    // flag.
    if (PuzzlesManager::CurrentLevelsPack() > 0) {
        ReturnFromNotLastLevelNext = false;
        return;
    }
    // OnMainClick hid the back button, but with the start popup open, back is what closes it.
    ShowBackButton(true);
    OpenStartPopup(MainPuzzleAt(PuzzlesManager::CurrentMainLevel()));
}

void PuzzlesPacksScreen::OpenStartPopup(const PuzzlePtr& puzzle) {
    auto* popups = PopupsManager::instance();
    if (!popups || !puzzle) return;
    BasePopup* popup = popups->AddPopup(MainFlags::IsIPad ? PopupTypes::StartPuzzleTabletPopup
                                                          : PopupTypes::StartPuzzlePopup);
    if (!popup) return; // logged by the popup manager
    // The popup may be closed after this screen is gone, so its callback checks the Ref. On
    // closing, the cells are refreshed to show what may have changed meanwhile.
    const Engine::Ref<PuzzlesPacksScreen> self(this);
    popup->SetModel(puzzle)
        ->SetCloseCallback([self] {
            if (auto* screen = self.get(); screen && screen->selectorScrollView)
                screen->selectorScrollView->RefreshCells();
        })
        ->Show();
}

void PuzzlesPacksScreen::OnItemSelectedHandler(PuzzleListItem* item) {
    if (!item || item->IsDarkened()) return;
    PlayClick();
    // In the catalog the cell carries a pack, and a tap opens that pack. Otherwise it carries a
    // puzzle.
    if (item->PuzzlesPackModel) {
        OpenPack(item->PuzzlesPackModel);
        return;
    }
    const PuzzlePtr puzzle = item->PuzzleModel;
    if (!puzzle) return;
    // No selected pack means the main line, which needs no purchase. In a locked pack the tap
    // offers the pack and reports no puzzle click.
    if (!selectedPack || selectedPack->IsPurchased()) {
        const int index = PuzzleListItem::IndexInPack(*puzzle);
        // A puzzle that cannot be found in its pack, with a negative index, is reported by its
        // cell's index.
        PacksAnalytics::PuzzleClicked(*puzzle, selectedPack != nullptr, index < 0 ? item->idx : index);
        OpenStartPopup(puzzle);
    } else {
        OpenBuyPackPopup();
    }
}

void PuzzlesPacksScreen::OnRetryLoadHandler() {
    PuzzleListItem::Order = 0;
    if (auto* list = selectorScrollView.get()) {
        list->RefreshCells();
        // Refill starts again from cell 0, so the tab's saved position is passed to bring the
        // player back to the same place.
        Refill(ScrollPosition(currentScreenState));
    }
}

// ---- Back and popups ----

bool PuzzlesPacksScreen::BackClosesPopup(PopupTypes type) {
    using P = PopupTypes;
    switch (type) {
    case P::ShopPopup:
    case P::StartPuzzlePopup:
    case P::StartPuzzleTabletPopup:
    case P::SettingsPopup:
    case P::SettingsTabletPopup:
    case P::TakedPicturePopup:
    case P::TakedPictureTabletPopup:
    case P::EventPopup:
    case P::EventTabletPopup:
    case P::AchievementsPopup:
    case P::AchievementsTabletPopup:
    case P::TournamentsPopup:
    case P::TournamentsTabletPopup:
        return true;
    // OnBackClick does nothing for a type that is not listed, and OnPopupsChanged does not bring
    // up the back button for it.
    default:
        return false;
    }
}

void PuzzlesPacksScreen::OnBackClick() {
    auto* popups = PopupsManager::instance();
    BasePopup* top = popups ? popups->Peek() : nullptr;
    if (!top) {
        // With no popup open, back leads from a pack to the catalog, at the position where the
        // player left it.
        OnCatalogPuzzlesClick();
        return;
    }
    if (!BackClosesPopup(top->popupType)) return;
    using P = PopupTypes;
    // Copied before closing, because the popup may no longer exist after CancelAndClose.
    const P type = top->popupType;
    top->CancelAndClose();
    UpdateViews();
    // Closing a popup is reported as a return to the tab beneath it, except for the picture and
    // event popups.
    if (type != P::TakedPicturePopup && type != P::TakedPictureTabletPopup && type != P::EventPopup &&
        type != P::EventTabletPopup)
        PacksAnalytics::OpenTab(TabId());
    PlayClick();
}

void PuzzlesPacksScreen::OnPopupsChanged() {
    auto* popups = PopupsManager::instance();
    if (!popups) return;
    if (!popups->HasActivePopups()) {
        // Every popup is gone: the bar shows what the tab needs again.
        ShowBackButton(currentScreenState == ScreenState::PACK);
        ShowPackTitle(currentScreenState == ScreenState::PACK);
        return;
    }
    if (BasePopup* top = popups->Peek(); top && BackClosesPopup(top->popupType)) {
        ShowBackButton(true);
        UpdateViews();
        // Comes after UpdateViews, which shows the title again whenever a pack is open.
        ShowPackTitle(false);
    }
    // Reached with any popup open, whether or not back can close it.
    if (auto* banners = Core::Managers::InGameNotificationsManager::instance())
        banners->CancelAllNotifications();
}

} // namespace Kestrim::Pazzim::UI::Screens

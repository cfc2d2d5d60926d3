#pragma once
// The home screen: a recycled grid of picture cells under three tabs. The main tab lists the main
// line up to one past the furthest level with a big play button for the next one; the catalog tab
// lists the packs under a carousel of the running event and tournament; a pack's view lists its
// puzzles and offers to unlock a locked pack with coins or by watching adverts (the screen runs the
// purchase; a coin purchase that falls short opens the shop). Tapping a puzzle opens the start
// popup. Template values: every view field below by its name (docs/ui-kit.md, "The packs screen").
#include "content/catalog/PuzzlesManager.h"
#include "engine/texture/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RecycledScrollList.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/cells/PuzzleListItem.h"
#include "ui/navigation/BaseScreen.h"
#include "ui/navigation/TopUIPanel.h"
#include "ui/popups/BasePopup.h"
#include "ui/screens/packs/EventBannerListItem.h"
#include "ui/screens/packs/PuzzlesPacksScreenFlags.h"
#include "ui/screens/packs/TournamentsBannerListItem.h"

#include <string>
#include <vector>

namespace Kestrim::Pazzim::UI::Screens {

class PuzzlesPacksScreen : public BaseScreen, public PuzzlesPacksScreenFlags {
public:
    using PackPtr = Core::Managers::PuzzlesManager::PackPtr;
    using PuzzlePtr = Core::Managers::PuzzlesManager::PuzzlePtr;
    using ButtonRef = Engine::Ref<Engine::UI::Button>;
    using TextRef = Engine::Ref<Engine::UI::Text>;
    using ImageRef = Engine::Ref<Engine::UI::Image>;
    using ObjectRef = Engine::Ref<Engine::GameObject>;

    static constexpr const char* CellTemplate = "ListItems/SelectorListItemRenderer";
    static constexpr const char* CellName = "PuzzleListItem";
    static constexpr int PhoneColumns = 3, TabletColumns = 4;
    static constexpr float PhoneCellWidth = 0.318f, TabletCellWidth = 0.239f, CellAspect = 1.571875f;
    static constexpr int PhonePoolCapacity = 2, TabletPoolCapacity = 3, PoolMaxSize = 10000;
    static constexpr const char* AdvertPlace = "puzzles_pack";
    static constexpr const char* ActionForAds = "buyPuzzlesPackForAds";
    static constexpr const char* ActionNothing = "buyPuzzlesPack";

    // Views.
    Engine::Ref<Engine::UI::RecycledScrollList> selectorScrollView;
    ObjectRef poolContainer;
    ButtonRef mainButton, catalogButton, shopButton, playPuzzleButton, buyPackButton, buyPackForAdsButton;
    ImageRef mainIcon, catalogIcon;
    Engine::SpritePtr mainIconSelected, mainIconNormal, catalogIconSelected, catalogIconNormal;
    TextRef playPuzzleLevel, puzzlePackPrice, puzzlePackAdsPrice;
    ObjectRef carousel, carouselPages, noPuzzles;
    Engine::Ref<Engine::UI::SnapScroller> carouselScrollSnap;
    std::vector<ImageRef> indicators;
    Engine::SpritePtr indicatorOn, indicatorOff;
    Engine::Ref<EventBannerListItem> eventBanner;
    Engine::Ref<TournamentsBannerListItem> tournamentsBanner;

    // State.
    PackPtr selectedPack;
    bool needShowBuyPackPopup = false;
    Engine::Ref<TopUIPanel> topUiPanel;

    void ShowScreen() override;
    void HideScreen() override;
    void UpdateLocalization() override;
    void UpdateFromCheats() override { OnMainClick(); }

    // The list's cell source and data.
    Engine::GameObject* GetObject(Engine::GameObject* parent);
    void ReturnObject(Engine::GameObject* cell);
    void ProvideData(Engine::GameObject* cell, int idx);
    int CellCount() const;                          // of the tab shown
    bool HasShownTab() const { return listFilled; } // the show routine has filled the list

    // Buttons and banners.
    void OnMainClick();
    void OnCatalogPuzzlesClick();
    void OnShopPuzzlesClick();
    void OnPlayPuzzleClick();
    void OnBuyPackClick();
    void OnBackClick();
    void OnEventClick();
    void OnTournamentsBannerClick();
    void OnIndicatorClick(int indicator);
    void OnScrollChanged(float x, float y);
    void OnScrollEventChanged(float x, float y);
    void OnItemSelectedHandler(ListItems::PuzzleListItem* item);
    void OnRetryLoadHandler();
    void OnPopupsChanged();

    void OpenPack(const PackPtr& pack);
    void UpdateViews();
    // Runs what the unlock popup's button asked for ("buyPuzzlesPackForAds", "buyPuzzlesPack" or a
    // coin purchase).
    void OnBuyPopupAction(const std::string& action);

    // The popups the top bar's back button closes (the tablet shop is not one of them).
    static bool BackClosesPopup(PopupTypes type);
    static float ScrollPosition(ScreenState state); // 0 top, 1 bottom

    void Deserialize(Engine::TemplateReader& reader) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::Routine ShowRoutine();
    void Connect();
    void Disconnect();
    void SetupListSettings();
    void Refill(float position);
    void SetListPosition(float position);
    void SetTopPadding(float padding);
    float BaseTopPadding() const;
    void ShowBackButton(bool shown);
    void ShowPackTitle(bool shown);
    void OpenNotLastLevelStartPopup();
    void OpenStartPopup(const PuzzlePtr& puzzle);
    void OpenBuyPackPopup();
    void OpenShop();
    void UpdateEvent();
    void UpdateTournaments();
    void OpenTournamentFinish();
    void ShowCarousel(bool shown);
    void UpdateIndicators();
    void ShowPackView(const PackPtr& pack); // the pack's puzzles, the back button
    void StartAdvertFlow();
    void StartCoinFlow();
    void OnPackAdvertReward(const PackPtr& pack, bool unlocked);
    void Unlocked(const PackPtr& pack, const std::string& type);
    static PuzzlePtr MainPuzzleAt(int index); // a random one past the end
    PackPtr MainPack() const;
    std::vector<PackPtr> CatalogPacks() const;
    std::string TabId() const;

    std::vector<Engine::Ref<Engine::GameObject>> _puzzleListItemsPool;
    Engine::Ref<Engine::GameObject> tournamentsBannerHome; // the tournament banner's parent outside the pages
    bool connected = false;
    bool listFilled = false; // this screen has shown a tab
    bool popupsListener = false;
};

} // namespace Kestrim::Pazzim::UI::Screens

#pragma once
// The packs screen on the real UI root with the game behind it, as start-up brings it up: a
// catalog of the test's own (main line and packs through the file cache, pictures from the built
// content), the image loader, the game shop with a player, and an advert manager. Popups that the
// screen asks for and the loading screen are recording stand-ins (the shop, the start popup, the
// event popup), so a test sees what was asked for; errors are captured (log.errors). Phone unless a test
// starts the tablet layout.
#include "common/MainFlags.h"
#include "common/filecache/KestrimFileCacheModule.h"
#include "content/catalog/PuzzlesManager.h"
#include "content/images/ImageLoader.h"
#include "engine/device/Device.h"
#include "engine/prefs/PlayerPrefs.h"
#include "player/economy/GameShopManager.h"
#include "player/models/InventoryModel.h"
#include "player/models/UserModel.h"
#include "services/ads/AdManager.h"
#include "support/AnalyticsRecorder.h"
#include "support/TempFolder.h"
#include "support/UiRootFixture.h"
#include "ui/screens/packs/PuzzlesPacksScreen.h"

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace TestSupport {

// Main-line puzzles 1..count and packs as given (each {"id", "name", "ads", "paid", "price", "puzzles"}).
inline std::string MainLine(int count) {
    std::string puzzles;
    for (int id = 1; id <= count; ++id)
        puzzles += (id > 1 ? "," : "") + std::string(R"({"id": )") + std::to_string(id) +
                   R"(, "difficulties": ["square22", "square34", "square45"]})";
    return R"({"puzzle_packs": [{"id": 0, "name": "Main", "puzzles": [)" + puzzles + "]}]}";
}
inline std::string PackPuzzles(int count) {
    std::string puzzles;
    for (int id = 1; id <= count; ++id)
        puzzles += (id > 1 ? "," : "") + std::string(R"({"id": )") + std::to_string(id) +
                   R"(, "difficulties": ["square22", "square34", "square45"]})";
    return "[" + puzzles + "]";
}

// Nature free; Ocean 800 coins; City 3 adverts; Space and Mandalas the default coin price (0, -5);
// Abstract the default advert count; Flowers empty; one pack without a name.
inline std::string Catalog() {
    return R"({"puzzle_packs": [
      {"id": 0, "name": "Main"},
      {"id": 1, "name": "Nature", "puzzles": )" +
           PackPuzzles(12) + R"(},
      {"id": 2, "name": "Ocean", "paid": true, "price": 800, "puzzles": )" +
           PackPuzzles(12) + R"(},
      {"id": 3, "name": "City", "paid": true, "ads": true, "price": 3, "puzzles": )" +
           PackPuzzles(12) + R"(},
      {"id": 4, "name": "Space", "paid": true, "price": 0, "puzzles": )" +
           PackPuzzles(12) + R"(},
      {"id": 5, "name": "Flowers"},
      {"id": 6, "name": "Abstract", "paid": true, "ads": true, "price": 0, "puzzles": )" +
           PackPuzzles(12) + R"(},
      {"id": 7, "name": "Mandalas", "paid": true, "price": -5, "puzzles": )" +
           PackPuzzles(12) + R"(},
      {"id": 8, "name": "", "puzzles": )" +
           PackPuzzles(2) + R"(}]})";
}

} // namespace TestSupport

class PacksTest : public UiRootTest {
protected:
    using PuzzlesManager = Kestrim::Pazzim::Core::Managers::PuzzlesManager;
    using PuzzlesPacksScreen = Kestrim::Pazzim::UI::Screens::PuzzlesPacksScreen;
    using PuzzleListItem = Kestrim::Pazzim::UI::ListItems::PuzzleListItem;
    using PopupTypes = Kestrim::Pazzim::UI::PopupTypes;

    TestSupport::TempFolder user{true};
    TestSupport::LogCapture log;
    TestSupport::AnalyticsRecorder analytics;
    std::shared_ptr<Kestrim::Pazzim::Core::Models::UserModel> player;
    std::shared_ptr<Kestrim::Pazzim::Core::Models::InventoryModel> inventory;
    PuzzlesManager* catalog = nullptr;
    Kestrim::Pazzim::Core::Managers::GameShopManager* shop = nullptr;
    int mainLine = 40;

    void SetUp() override {
        UiRootTest::SetUp();
        Engine::PlayerPrefs::Reload();
        analytics.Install();
        Engine::Device::Profile().internetReachability =
            Engine::NetworkReachability::ReachableViaLocalAreaNetwork;
        WriteScreen("LoadingScreen", R"(["LoadingScreenState"])",
                    false); // a stand-in: the level is not played here
        for (const char* type : {"StartPuzzlePopup", "StartPuzzleTabletPopup"})
            data->Write(std::string("Resources/Popups/") + type + ".json",
                        TestSupport::PopupTemplate(type, false));
        for (const char* type : {"ShopPopup", "ShopTabletPopup", "EventPopup", "EventTabletPopup"}) {
            std::string archive = type;
            for (char& c : archive)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            data->WriteArchiveTemplate(archive, "popups", TestSupport::PopupTemplate(type, false));
        }
    }
    void TearDown() override {
        if (auto* images = Kestrim::Pazzim::Core::Managers::ImageLoader::instance())
            images->CancelAllRequests();
        UiRootTest::TearDown();
    }

    // The UI root and the game behind it, the player `levelsDone` main-line levels in.
    bool StartGame(int levelsDone, bool tablet = false, const std::string& packs = TestSupport::Catalog()) {
        Kestrim::Pazzim::MainFlags::IsIPad = tablet;
        PuzzlesManager::SetCurrentMaxMainLevel(levelsDone);
        Tamrook::Cache::KestrimFileCacheModule::SaveToLocalCache("LevelsData",
                                                                 TestSupport::MainLine(mainLine));
        Tamrook::Cache::KestrimFileCacheModule::SaveToLocalCache("CollectionsData", packs);
        if (!BuildRoot(tablet)) return false;
        player = std::make_shared<Kestrim::Pazzim::Core::Models::UserModel>();
        inventory = std::make_shared<Kestrim::Pazzim::Core::Models::InventoryModel>();
        inventory->Load();
        Engine::GameObject::Create("ImageLoader")
            ->AddComponent<Kestrim::Pazzim::Core::Managers::ImageLoader>();
        Engine::GameObject::Create("AdManager")->AddComponent<Tamrook::Ads::AdManager>();
        shop = Engine::GameObject::Create("GameShopManager")
                   ->AddComponent<Kestrim::Pazzim::Core::Managers::GameShopManager>();
        shop->user = player;
        shop->inventory = inventory;
        catalog = Engine::GameObject::Create("PuzzlesManager")->AddComponent<PuzzlesManager>();
        catalog->inventory = inventory;
        catalog->Initialize();
        catalog->LoadPuzzleDataSync();
        return true;
    }
    // Goes to the packs screen and waits for its first tab.
    PuzzlesPacksScreen* OpenScreen() {
        stage.navigation->Goto(Kestrim::Pazzim::UI::PacksState(Kestrim::Pazzim::MainFlags::IsIPad), "test");
        if (!RunUntil([this] { return Screen() && Screen()->HasShownTab(); }, 300))
            for (const std::string& error : log.errors)
                ADD_FAILURE() << "the packs screen did not come: " << error;
        return Screen();
    }
    PuzzlesPacksScreen* Screen() const {
        return dynamic_cast<PuzzlesPacksScreen*>(stage.navigation->GetCurScreen());
    }
    PuzzlesManager::PackPtr Pack(int id) const {
        for (const auto& pack : catalog->PuzzlesPacks())
            if (pack->ID() == id) return pack;
        return nullptr;
    }
    // The cells shown, in list order.
    std::vector<PuzzleListItem*> Cells() const {
        std::vector<PuzzleListItem*> cells;
        auto* list = Screen()->selectorScrollView.get();
        for (int i = 0; i < list->totalCount; ++i)
            if (Engine::GameObject* cell = list->CellAt(i))
                cells.push_back(cell->GetComponent<PuzzleListItem>());
        return cells;
    }
    static std::string Label(const Engine::Ref<Engine::UI::Text>& text) {
        return text ? text->text() : "<none>";
    }
    template <class C> static bool Active(const Engine::Ref<C>& ref) {
        if constexpr (std::is_same_v<C, Engine::GameObject>)
            return ref && ref->activeInHierarchy();
        else
            return ref && ref->gameObject()->activeInHierarchy();
    }
    bool Open(PopupTypes type) const { return stage.popups->IsPopupAdded(type); }
    // Frames, with a little real time for the archive and picture reads, until the condition holds:
    // at least `frames` frames, and on a busy machine as many more as ten seconds allow.
    static bool RunUntil(const std::function<bool()>& done, int frames = 600) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (int i = 0; !done() && (i < frames || std::chrono::steady_clock::now() < end); ++i) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        return done();
    }
};

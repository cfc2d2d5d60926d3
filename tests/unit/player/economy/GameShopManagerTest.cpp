// The game shop over the real user model, inventory and catalog of this build: buying with coins,
// unlocking by adverts, what survives a restart, and a process killed between a purchase's writes.
#include "player/economy/GameShopManager.h"

#include "player/achievements/AchievementsManager.h"

#include "common/Constants.h"
#include "common/filecache/KestrimFileCacheModule.h"
#include "common/utils/DateTexts.h"
#include "content/catalog/PuzzlesManager.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "player/models/InventoryModel.h"
#include "player/models/UserModel.h"
#include "support/AnalyticsRecorder.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace Kestrim::Pazzim;
using Core::Managers::GameShopManager;
using Core::Managers::PuzzlesManager;
using Core::Models::InventoryModel;
using Core::Models::UserModel;
using Engine::PlayerPrefs;

namespace {

// Pack ids of the built-in catalog.
constexpr int kOcean = 2;    // 800 coins
constexpr int kCity = 3;     // 3 adverts
constexpr int kSpace = 4;    // price 0: "LevelsPackPrice" coins
constexpr int kAbstract = 6; // adverts, price 0: three

// One shop and one catalog component live for the whole test, while Start() gives them new user
// and inventory models each time. Both are handed the same inventory instance; separate ones could
// disagree about which packs are owned.
class GameShopManagerTest : public GameTest {
protected:
    TestSupport::TempFolder folder{true};
    TestSupport::LogCapture log;
    // Another name for the list inside log, so clearing it clears the capture itself.
    std::vector<std::string>& errors = log.errors;
    TestSupport::AnalyticsRecorder analytics;
    std::shared_ptr<UserModel> user;
    std::shared_ptr<InventoryModel> inventory;
    GameShopManager* shop = nullptr;
    PuzzlesManager* catalog = nullptr;

    void SetUp() override {
        GameTest::SetUp();
        analytics.Install();
        PlayerPrefs::SetString(Constants::Regage, Kestrim::Utils::FormatRegage(Engine::Clock::Now()));
        PlayerPrefs::Save();
        // Both components have to exist before Start(), which assigns to their fields unchecked.
        // They are created once per test, and only Start() is repeated by a restart.
        shop = Engine::GameObject::Create("GameShopManager")->AddComponent<GameShopManager>();
        catalog = Engine::GameObject::Create("PuzzlesManager")->AddComponent<PuzzlesManager>();
        catalog->Initialize();
        Start();
    }
    // What start-up does: fresh models over the stored files, the shop, then the catalog.
    void Start() {
        user = std::make_shared<UserModel>();
        inventory = std::make_shared<InventoryModel>();
        inventory->Load();
        // The shop needs both models before Initialize(). The catalog comes last, so its packs are
        // loaded over the inventory as the shop's start left it.
        shop->user = user;
        shop->inventory = inventory;
        shop->Initialize();
        catalog->inventory = inventory;
        catalog->LoadPuzzleDataSync();
    }
    void Restart() {
        // Preferences are read again before the new models are built, so the test goes on from
        // what had been saved.
        PlayerPrefs::Reload();
        Start();
    }
    // Throws on an unknown id, so a wrong constant ends the test with its number instead of a null
    // access. The reference belongs to the catalog's present list; ask again after Restart(),
    // which loads the catalog anew.
    Models::PuzzlesPackItemModel& Pack(int id) {
        for (const auto& p : catalog->PuzzlesPacks())
            if (p->ID() == id) return *p;
        throw std::runtime_error("no pack " + std::to_string(id));
    }
    // Reads the inventory file into a separate model, so the answer is what was written to disk,
    // whatever the shop holds in memory.
    static bool StoredAsOwned(int id) {
        InventoryModel stored;
        stored.Load();
        return stored.HasItem(Models::PuzzlesPackItemModel(id));
    }
};

TEST_F(GameShopManagerTest, ShopSettingsComeFromTheBuiltInDocument) {
    const auto& settings = shop->ShopSettings;
    EXPECT_EQ(settings.GamesPriceListSettings.puzzlePrice.CurrencyType(), Models::GameCurrencyType::Coins);
    // Fatal, because element 0 is read next.
    ASSERT_FALSE(settings.productList.empty());
    EXPECT_EQ(settings.productList[0].buyCurrencyType, Models::GameCurrencyType::Ads);
    EXPECT_GT(settings.productList[0].Quantity(), 0);
    EXPECT_FALSE(settings.productList[0].productID.empty());
    for (const auto& product : settings.productList) {
        EXPECT_TRUE(Engine::Resources::LoadSprite(product.icon)) << product.icon;
        EXPECT_TRUE(Engine::Resources::LoadSprite(product.background)) << product.background;
    }
    EXPECT_TRUE(errors.empty()) << errors.front();

    TestSupport::TempFolder data;
    // The assets path is shared by the whole process and has to be restored before another test
    // reads the shipped files.
    const std::string previous = Engine::Application::streamingAssetsPath();
    Engine::Application::SetStreamingAssetsPath(data.Path());
    // Broken text, a list that is an object, a currency number that is not known, and a price
    // given as a word. Each has to end in an empty product list and exactly one error.
    const char* damaged[] = {"{", R"({"productList": {}})", R"({"productList": [{"buyCurrencyType": 7}]})",
                             R"({"puzzlePrice": {"price": "free"}})"};
    for (const char* text : damaged) {
        errors.clear();
        TestSupport::TempFolder::Write(data.File("Resources/Data/shop.json"), text);
        auto read = GameShopManager::Settings::Read("Data/shop");
        EXPECT_TRUE(read.productList.empty()) << text;
        EXPECT_EQ(errors.size(), 1u) << text;
    }
    Engine::Application::SetStreamingAssetsPath(previous);
}

TEST_F(GameShopManagerTest, CoinPurchaseWithExactlyEnoughAndOneCoinShort) {
    struct Case {
        int pack, coins;
        bool bought;
        int coinsAfter;
    };
    // Both sides of each price: the first pack has its own price of 800, the second is priced 0
    // and so takes the general pack price, 1000 by default. One coin less must leave the balance,
    // the pack and the stored inventory as they were.
    const Case cases[] = {{kOcean, 800, true, 0},
                          {kOcean, 799, false, 799},
                          {kSpace, 1000, true, 0},
                          {kSpace, 999, false, 999}};
    for (const Case& c : cases) {
        SCOPED_TRACE("pack " + std::to_string(c.pack) + " with " + std::to_string(c.coins) + " coins");
        // Builds new models after the previous round removed its inventory file. Without this the
        // second case of a pack would find it already owned.
        Restart();
        user->SetCoins(c.coins);
        analytics.Clear();
        Models::PuzzlesPackItemModel& pack = Pack(c.pack);
        EXPECT_EQ(shop->CanPurchaseItem(pack), c.bought);
        EXPECT_EQ(shop->BuyPackForCoins(pack), c.bought) << "false: the caller opens the shop";
        EXPECT_EQ(user->Coins(), c.coinsAfter);
        EXPECT_EQ(pack.IsPurchased(), c.bought);
        EXPECT_EQ(StoredAsOwned(c.pack), c.bought);
        const auto report = analytics.Last("soft_currency");
        // Counts events of every name: a purchase sends its one report and a refusal sends
        // nothing.
        ASSERT_EQ(analytics.events().size(), c.bought ? 1u : 0u);
        if (c.bought) {
            EXPECT_EQ(report["category"], "purchase_pack");
            EXPECT_EQ(report["item_id"], pack.name);
            // The coins can stand for the price because the bought cases start with exactly that
            // amount: 800 is reported as "-800".
            EXPECT_EQ(report["value"], std::to_string(-c.coins));
        }
        // Asking again has to give the same answer without moving the balance: true for the pack
        // now owned, false for the one still too dear.
        EXPECT_TRUE(shop->BuyPackForCoins(pack) == c.bought && user->Coins() == c.coinsAfter)
            << "an owned pack is not bought twice";
        // The pending purchase is a journal for a start after a kill. Once the purchase is
        // complete it must be gone, and a refused one must not leave any.
        EXPECT_FALSE(PlayerPrefs::HasKey(Constants::PendingPurchase));
        // Tidy for the next case: the inventory file and preferences of this one go.
        Tamrook::Cache::KestrimFileCacheModule::RemoveData(InventoryModel::InventoryLocalKey);
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Whether the player can afford a pack is settled by CanPurchaseItem() and BuyPackForCoins().
// Called directly with 100 coins for a pack of 800, PurchaseItem() hands the pack over and the
// balance stops at 0, so callers have to test the price first.
TEST_F(GameShopManagerTest, PurchaseItemTakesThePriceWithoutTestingIt) {
    user->SetCoins(100);
    bool answered = false;
    // The answer is checked on the next line, so the callback has to run before PurchaseItem()
    // returns; that also lets it capture a local by reference.
    shop->PurchaseItem(Pack(kOcean), [&](bool ok) { answered = ok; });
    EXPECT_TRUE(answered);
    EXPECT_EQ(user->Coins(), 0) << "clamped, never below zero";
    EXPECT_TRUE(Pack(kOcean).IsPurchased());

    // The balance is 0 by now, so this purchase succeeds only if a stored price of 0 is taken as
    // it is and not replaced by the default.
    PlayerPrefs::SetInt(Constants::LevelsPackPrice, 0); // a pack priced 0 costs nothing
    EXPECT_TRUE(shop->CanPurchaseItem(Pack(kSpace)));
    EXPECT_TRUE(shop->BuyPackForCoins(Pack(kSpace)));
    EXPECT_EQ(user->Coins(), 0);
}

// AddPackAdvert() returns true only for the call that unlocks the pack: false at 1 and 2, true at
// 3, and false again once the pack is owned. A caller can therefore celebrate on true without
// asking whether the pack was owned before.
TEST_F(GameShopManagerTest, AdvertPacksUnlockOnTheLastNeededAdvert) {
    user->SetCoins(50);
    for (int id : {kCity, kAbstract}) { // three adverts each: its own price, and the default
        Models::PuzzlesPackItemModel& pack = Pack(id);
        EXPECT_FALSE(shop->AddPackAdvert(pack));
        EXPECT_EQ(pack.AdsCounter(), 1);
        EXPECT_FALSE(shop->AddPackAdvert(pack));
        EXPECT_EQ(pack.AdsCounter(), 2);
        EXPECT_FALSE(pack.IsPurchased());
        EXPECT_TRUE(shop->AddPackAdvert(pack)) << "the third advert unlocks";
        EXPECT_EQ(pack.AdsCounter(), 3);
        EXPECT_TRUE(pack.IsPurchased());
        EXPECT_TRUE(StoredAsOwned(id));
        EXPECT_FALSE(shop->AddPackAdvert(pack)) << "an owned pack counts no more adverts";
        EXPECT_EQ(pack.AdsCounter(), 3);
    }
    EXPECT_FALSE(shop->AddPackAdvert(Pack(1))) << "a free pack is owned already";
    // Unlocking by adverts is no coin flow, so the balance stays and no "soft_currency" report is
    // sent.
    EXPECT_EQ(user->Coins(), 50);
    EXPECT_TRUE(analytics.Last("soft_currency").is_null());
}

TEST_F(GameShopManagerTest, AnUnlockCountsTheBuyPacksAchievementAndQuest) {
    using Core::Managers::AchievementsManager;
    // The shop is not handed this manager, which has to exist and be initialized before the first
    // purchase for that purchase to count.
    auto* achievements =
        Engine::GameObject::Create("AchievementsManager")->AddComponent<AchievementsManager>();
    achievements->Initialize();
    // Returns the achievement's progress first and the quest's second. A type without a definition
    // stays at -1, so a failed lookup cannot pass for a progress of 0.
    auto steps = [&] {
        int achievement = -1, quest = -1;
        for (const auto& a : achievements->GetAchievements())
            if (a->achievementType == Models::AchievementType::BuyNPuzzlesPacks) achievement = a->progress;
        for (const auto& q : achievements->GetQuests())
            if (q->questType == Models::QuestType::BuyNPuzzlesPacks) quest = q->progress;
        return std::make_pair(achievement, quest);
    };
    ASSERT_EQ(steps(), std::make_pair(0, 0));
    // One coin short of the price of 800, so the attempt is refused and must not count as a step.
    user->SetCoins(799);
    shop->BuyPackForCoins(Pack(kOcean));
    EXPECT_EQ(steps(), std::make_pair(0, 0)) << "nothing bought, nothing counted";
    user->SetCoins(800);
    shop->BuyPackForCoins(Pack(kOcean));
    EXPECT_EQ(steps(), std::make_pair(1, 1));
    shop->BuyPackForCoins(Pack(kOcean));
    shop->AddPackAdvert(Pack(kCity));
    shop->AddPackAdvert(Pack(kCity));
    EXPECT_EQ(steps(), std::make_pair(1, 1)) << "an owned pack and adverts short of the unlock count nothing";
    shop->AddPackAdvert(Pack(kCity));
    EXPECT_EQ(steps(), std::make_pair(2, 1)) << "the daily quest needs one pack and stops there";
}

TEST_F(GameShopManagerTest, ProgressSurvivesARestart) {
    user->SetCoins(2000);
    ASSERT_TRUE(shop->BuyPackForCoins(Pack(kOcean)));
    shop->AddPackAdvert(Pack(kCity));
    // The test saves nothing itself, so the 2000 - 800 = 1200 coins, the bought pack and the
    // single advert have to be on disk already.
    Restart();
    EXPECT_EQ(user->Coins(), 1200);
    EXPECT_TRUE(Pack(kOcean).IsPurchased());
    EXPECT_FALSE(Pack(kCity).IsPurchased());
    EXPECT_EQ(Pack(kCity).AdsCounter(), 1);
    EXPECT_FALSE(Pack(kSpace).IsPurchased());
}

// An inventory whose save ends the process the way a kill would: before its file is written, or
// just after.
class KilledInventory : public InventoryModel {
public:
    explicit KilledInventory(bool afterWrite) : afterWrite_(afterWrite) {}
    // SIGKILL cannot be caught, so no destructor or exit handler runs and the files stay exactly
    // as they were at that moment. The return is never reached.
    bool Save() override {
        if (afterWrite_) InventoryModel::Save();
        raise(SIGKILL);
        return false;
    }

private:
    bool afterWrite_;
};

// A child process makes the purchase and dies inside Save(); the parent waits for it and then
// starts over the files it left. The separate process keeps the kill from ending the test run
// itself.
TEST_F(GameShopManagerTest, AKillBetweenThePurchaseWritesLosesNeitherCoinsNorPack) {
    struct Case {
        const char* what;
        bool advert;     // the last advert of an advert pack rather than a coin purchase
        bool afterWrite; // killed once the inventory file was written
    };
    // In the first row the price is gone but the inventory file lacks the pack, so the next start
    // has to add it. In the second the pack is already in the file and must not be added again. In
    // the third the advert count is complete while the pack is still missing.
    const Case cases[] = {{"coins taken, pack not stored", false, false},
                          {"pack stored, journal not cleared", false, true},
                          {"last advert counted, pack not stored", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one folder, so the inventory file and the preferences are wiped, and the
        // wiped preferences saved, before Restart() reads them back.
        Tamrook::Cache::KestrimFileCacheModule::RemoveData(InventoryModel::InventoryLocalKey);
        PlayerPrefs::DeleteAll();
        PlayerPrefs::Save();
        Restart();
        user->SetCoins(1000);
        const int id = c.advert ? kCity : kOcean;
        // Two of the three adverts are counted beforehand, so the child's single advert is the one
        // that unlocks the pack.
        if (c.advert) Pack(id).SetAdsCounter(2);

        // The child works on a copy of the memory, so nothing it does to the models reaches the
        // parent; only the files carry its changes over.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            alarm(10); // a child that hangs dies of the alarm instead, and the test fails
            // Only the child's shop gets this inventory. It is not loaded from disk, which is fine
            // here because the row began by removing the stored file.
            shop->inventory = std::make_shared<KilledInventory>(c.afterWrite);
            if (c.advert)
                shop->AddPackAdvert(Pack(id));
            else
                shop->PurchaseItem(Pack(id), {});
            // Reached only if Save() was not called. _exit() leaves at once, without running the
            // rest of the tests or the exit handlers in the child, and the parent's status check
            // then fails.
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // The signal has to be SIGKILL itself, which tells the intended kill from a normal exit
        // and from the alarm after a hang.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child ended otherwise: " << status;

        Restart(); // a fresh load from the files the killed process left
        // 1000 - 800 = 200 for the coin rows: 1000 would mean the pack came free, and 0 that the
        // price was taken again at the restart. The advert row never touches the coins.
        EXPECT_EQ(user->Coins(), c.advert ? 1000 : 200) << "the coins were taken exactly once";
        EXPECT_TRUE(Pack(id).IsPurchased());
        // Matters most in the second row, where the file already held the pack when the next start
        // finished the purchase.
        EXPECT_EQ(inventory->GetItemsByType(2).size(), 1u) << "no duplicate entry";
        EXPECT_TRUE(StoredAsOwned(id));
        EXPECT_FALSE(PlayerPrefs::HasKey(Constants::PendingPurchase));
    }
}

} // namespace

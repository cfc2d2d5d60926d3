// A whole run of the settings layer against one data folder, then a second run reading it back:
// the files on disk have the documented forms and every value survives.
#include "common/Constants.h"
#include "common/filecache/Base64.h"
#include "common/filecache/KestrimFileCacheModule.h"
#include "common/remoteconfig/HttpRemoteConfig.h"
#include "common/remoteconfig/RemoteConfigUtil.h"
#include "content/catalog/PuzzlesManager.h"
#include "content/records/PuzzlesPackItemModel.h"
#include "player/models/InventoryModel.h"
#include "player/models/UserModel.h"
#include "support/MainThreadPump.h"
#include "support/PlayerFixture.h"

#include <nlohmann/json.hpp>

using namespace Kestrim::Pazzim;

namespace {

class StoredFilesTest : public PlayerFixture {};

TEST_F(StoredFilesTest, FilesHaveTheirFormsAndSurviveARestart) {
    {
        Core::Models::UserModel user;
        user.SetCoins(1234);
        Core::Managers::PuzzlesManager::SetCurrentMaxMainLevel(3);
        Core::Models::InventoryModel inventory;
        inventory.AddItem(Models::PuzzlesPackItemModel(5));
        inventory.Save();
        TestSupport::TempFolder::Write(folder.File("rc.json"),
                                       R"({"HintPrice": 80, "Quests": "{\"quests\":[]}"})");
        Tamrook::ThirdParty::HttpRemoteConfig config("file://" + folder.File("rc.json"));
        bool ready = false;
        config.FetchAsync(0, [&] { config.ActivateAsync([&](bool) { ready = true; }); });
        ASSERT_TRUE(TestSupport::PumpUntil([&] { return ready; }));
        RemoteConfigUtil::CacheParams(config, false);
    }

    // The preferences file: typed sections of a JSON object.
    auto prefs = nlohmann::json::parse(TestSupport::TempFolder::Read(folder.File("prefs.json")));
    EXPECT_EQ(prefs["ints"]["UserCoins"], 1234);
    EXPECT_EQ(prefs["ints"]["CurrentMaxMainLevel"], 3);
    EXPECT_EQ(prefs["ints"]["HintPrice"], 80);

    // File-cache entries: one line of Base64 of the UTF-8 text, then a line feed.
    std::string line = TestSupport::TempFolder::Read(folder.File("userData/Quests.dat"));
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(line.back(), '\n');
    EXPECT_EQ(Tamrook::Cache::Base64::Decode(line.substr(0, line.size() - 1)), R"({"quests":[]})");
    std::string inventoryLine = TestSupport::TempFolder::Read(folder.File("userData/InventoryData.dat"));
    auto inventoryDoc = nlohmann::json::parse(
        *Tamrook::Cache::Base64::Decode(inventoryLine.substr(0, inventoryLine.size() - 1)));
    EXPECT_EQ(inventoryDoc["inventory"]["$values"][0]["id"], 5);

    Restart();
    Core::Models::UserModel user;
    EXPECT_EQ(user.Coins(), 1234);
    EXPECT_EQ(Core::Managers::PuzzlesManager::CurrentMainLevel(), 3);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(Constants::HintPrice, Constants::HintPriceDef), 80);
    Core::Models::InventoryModel inventory;
    inventory.Load();
    EXPECT_TRUE(inventory.HasItem(Models::PuzzlesPackItemModel(5)));
    EXPECT_TRUE(errors.empty());
}

} // namespace

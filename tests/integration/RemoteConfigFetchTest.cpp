// The outside-service start-up fetching the remote configuration from the content server over
// HTTP: the values land in the stored preferences and the file cache, and survive a restart.
#include "common/Constants.h"
#include "common/filecache/KestrimFileCacheModule.h"
#include "common/remoteconfig/IRemoteConfig.h"
#include "common/remoteconfig/RemoteConfigUtil.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "services/thirdparty/ThirdPartyManager.h"
#include "support/EngineFixture.h"
#include "support/FakeServices.h"
#include "support/LogCapture.h"
#include "support/LoopbackContent.h"
#include "support/TempFolder.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using Engine::PlayerPrefs;
using Kestrim::Pazzim::Constants;
using Tamrook::ThirdParty::ThirdPartyManager;

namespace {

// Runs ThirdPartyManager against one loopback server shared by the suite, with fakes in place of
// the ads and social services. A test writes the document the server hands out, calls Run(), then
// reads the outcome from FetchStatus, the preferences and the file cache. The status and the
// service flags are static and outlive a Run(), so a test that plays a second run must reset the
// state itself.
class RemoteConfigFetchTest : public GameTest {
protected:
    static void SetUpTestSuite() {
        server = new TestSupport::LoopbackContent();
        ASSERT_TRUE(server->Start());
        server->server().SetRemoteConfig(server->Outside("remote.json"));
    }
    static void TearDownTestSuite() { delete server; }
    static inline TestSupport::LoopbackContent* server = nullptr;
    // Bound when a test's fixture is built, after SetUpTestSuite has made the server. It must stay
    // declared above `document`, whose initializer uses it.
    TestSupport::LoopbackContent& content = *server;
    TestSupport::TempFolder folder{true};
    TestSupport::LogCapture log;
    std::string document = content.Outside("remote.json");

    void SetUp() override {
        GameTest::SetUp();
        PlayerPrefs::Reload();
        content.Reset();
        Tamrook::Ads::Mediation::SetInstance(std::make_shared<TestSupport::FakeMediation>());
        Tamrook::ThirdParty::Social::SetInstance(std::make_shared<TestSupport::FakeSocial>());
    }
    // One run of the outside-service start-up against the server; false when it did not settle.
    bool Run() {
        Tamrook::ThirdParty::RemoteConfig::SetAddress(content.server().RemoteConfigUrl(), 2);
        auto* manager = Engine::GameObject::Create("ThirdParty")->AddComponent<ThirdPartyManager>();
        manager->Initialize(nullptr);
        // The sleep gives the HTTP answer real time to arrive, since frames alone could pass too
        // quickly: 3000 rounds last at least three seconds. Running out of rounds also returns
        // false, so a test that expects a failure checks FetchStatus to tell which one it got.
        for (int i = 0; i < 3000; ++i) {
            Frames(1);
            const std::string& status = Kestrim::Pazzim::RemoteConfigUtil::FetchStatus;
            if (ThirdPartyManager::REMOTE_CONFIG_FETCHED_AND_ACTIVATED || status == "Error" ||
                status == "Invalid")
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        Frames(2);
        Engine::Object::DestroyImmediate(manager->gameObject());
        // The flag is static, so it can still be read after the manager's object is destroyed.
        return ThirdPartyManager::REMOTE_CONFIG_FETCHED_AND_ACTIVATED;
    }
    // An empty optional means that nothing was loaded for the key.
    static std::optional<std::string> Cached(const char* key) {
        std::optional<std::string> text;
        Tamrook::Cache::KestrimFileCacheModule::LoadFromLocalCache(key, text);
        return text;
    }
};

TEST_F(RemoteConfigFetchTest, AFetchedDocumentChangesTheStoredRewardsAndCatalogTextForGood) {
    // The catalog travels as a string inside the outer JSON, so its quotes are escaped on the way
    // and the cached text must equal this one character for character.
    const std::string levels = R"({"content_build":"rc-7","packs":[{"id":0,"levels":[]}]})";
    TestSupport::TempFolder::Write(
        document, nlohmann::json{{"LevelRewards", "44;66;88"}, {"LevelsData", levels}}.dump());
    ASSERT_TRUE(Run()) << Kestrim::Pazzim::RemoteConfigUtil::FetchStatus;
    // "44;66;88" is split into the easy, normal and hard rewards. Easy is checked here, the other
    // two after the restart.
    EXPECT_EQ(PlayerPrefs::GetInt(Constants::LevelRewardEasy, Constants::LevelRewardEasyDef), 44);
    EXPECT_EQ(Cached(Constants::LevelsData), levels);
    EXPECT_TRUE(ThirdPartyManager::NEED_RELOAD_DATA_AFTER_RC_RECEIVED);

    // The next run cannot reach the server: what was cached stays, defaults do not come back.
    PlayerPrefs::Reload();
    // The first run left the fetched flag true, which could end the second Run() at its first
    // frame and report success.
    ThirdPartyManager::Reset(); // a new run starts with every service flag down
    content.server().SetFault(std::string(QuiltraTools::ContentServer::kRemoteConfigPath),
                              QuiltraTools::Fault::ServerError);
    EXPECT_FALSE(Run());
    EXPECT_EQ(Kestrim::Pazzim::RemoteConfigUtil::FetchStatus, "Error");
    // A lost key would give the default passed here, so 66 shows that the stored value survived.
    EXPECT_EQ(PlayerPrefs::GetInt(Constants::LevelRewardNormal, Constants::LevelRewardNormalDef), 66);
    EXPECT_EQ(PlayerPrefs::GetInt(Constants::LevelRewardHard, Constants::LevelRewardHardDef), 88);
    EXPECT_EQ(Cached(Constants::LevelsData), levels);
}

TEST_F(RemoteConfigFetchTest, ADocumentThatIsNotJsonChangesNothing) {
    // A value set beforehand shows any overwrite: had the text below been applied, the easy reward
    // would be 1 instead of 41.
    PlayerPrefs::SetInt(Constants::LevelRewardEasy, 41);
    TestSupport::TempFolder::Write(document, "LevelRewards=1;2;3");
    EXPECT_FALSE(Run());
    // "Invalid" sets an answer that arrived but could not be used apart from the "Error" of a
    // failing server.
    EXPECT_EQ(Kestrim::Pazzim::RemoteConfigUtil::FetchStatus, "Invalid");
    EXPECT_EQ(PlayerPrefs::GetInt(Constants::LevelRewardEasy, Constants::LevelRewardEasyDef), 41);
    EXPECT_FALSE(Cached(Constants::LevelsData));
}

} // namespace

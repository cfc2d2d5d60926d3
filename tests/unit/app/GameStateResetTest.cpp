// The game's process-wide state is on the one list: after RegisterGame, ResetAll puts every flag,
// hook and class-wide value of the game folders back to its start value.
#include "common/MainFlags.h"
#include "common/remoteconfig/RemoteConfigUtil.h"
#include "common/thirdparty/ThirdPartyFlags.h"
#include "content/UrlGenerator.h"
#include "content/images/ImageLoader.h"
#include "gameplay/GameplayServices.h"
#include "gameplay/StandardGameRules.h"
#include "gameplay/input/PieceTouchDetector.h"
#include "services/analytics/AnalyticsUtil.h"
#include "support/EngineFixture.h"

namespace {
using Kestrim::Pazzim::MainFlags;
using Tamrook::ThirdParty::ThirdPartyFlags;
namespace G = Kestrim::Pazzim::Gameplay;

// Moves the game's static flags, texts and hooks away from their start values, calls ResetAll once
// and checks that the start values are back. The order matters: the default base address is read
// first, then everything is changed, then reset, then compared. A new process-wide value needs a
// line in both halves, one that changes it and one that checks it.
class GameStateReset : public GameTest {};

TEST_F(GameStateReset, EveryFlagHookAndClassWideValueGoesBack) {
    // Read before SetBaseUrl changes it, so the test compares with the real default and does not
    // repeat its text.
    const std::string defaultBase = Kestrim::Pazzim::Support::UrlGenerator::BaseUrl();
    // The values set here must differ from the start values, or the checks below would pass
    // without a reset.
    MainFlags::IsIPad = MainFlags::IsWinAnimation = true;
    MainFlags::DebugPreset = "hex34";
    MainFlags::ShowRateUpPlace = "win";
    ThirdPartyFlags::CLOUD_INITIALIZED = ThirdPartyFlags::NEED_RELOAD_DATA_AFTER_RC_RECEIVED = true;
    ThirdPartyFlags::InstallDate = Engine::DateTime(2020, 1, 1, 0, 0, 0, 0, Engine::DateTimeKind::Local);
    Kestrim::Pazzim::RemoteConfigUtil::FetchStatus = "Success";
    Tamrook::Analytics::AnalyticsUtil::PrevTab = "shop";
    Tamrook::Analytics::AnalyticsUtil::IsFirstSession = true;
    Kestrim::Pazzim::Support::UrlGenerator::SetBaseUrl("http://127.0.0.1:1/quiltracontent/");
    Kestrim::Pazzim::Core::Managers::ImageLoader::Info = "PacksScreen";
    G::PieceTouchDetector::LOCK = true;
    G::StandardGameRules::DebugFixPieces = true;
    // The hooks get callables that do nothing. What matters is that they are set, since the checks
    // at the end take an unset hook as false.
    G::GameplayServices::PlayEffect = [](const std::string&) {};
    G::GameplayServices::LayoutNames = [] { return std::vector<std::string>{}; };

    Engine::ProcessState::ResetAll();

    EXPECT_FALSE(MainFlags::IsIPad || MainFlags::IsWinAnimation);
    // Some start values are not empty: this one is "none", and others are "after_update" and
    // "ON_START". A reset that merely cleared the texts would fail here.
    EXPECT_EQ(MainFlags::DebugPreset, "none");
    EXPECT_EQ(MainFlags::ShowRateUpPlace, "after_update");
    EXPECT_FALSE(ThirdPartyFlags::CLOUD_INITIALIZED || ThirdPartyFlags::NEED_RELOAD_DATA_AFTER_RC_RECEIVED);
    // The start value is the smallest date, which the 2020 date set above cannot be mistaken for.
    EXPECT_EQ(ThirdPartyFlags::InstallDate, Engine::DateTime::MinValue());
    EXPECT_TRUE(Kestrim::Pazzim::RemoteConfigUtil::FetchStatus.empty());
    EXPECT_EQ(Tamrook::Analytics::AnalyticsUtil::PrevTab, "none");
    EXPECT_FALSE(Tamrook::Analytics::AnalyticsUtil::IsFirstSession);
    EXPECT_EQ(Kestrim::Pazzim::Support::UrlGenerator::BaseUrl(), defaultBase);
    EXPECT_EQ(Kestrim::Pazzim::Core::Managers::ImageLoader::Info, "ON_START");
    EXPECT_FALSE(G::PieceTouchDetector::LOCK);
    EXPECT_FALSE(G::StandardGameRules::DebugFixPieces);
    EXPECT_FALSE(G::GameplayServices::PlayEffect);
    EXPECT_FALSE(G::GameplayServices::LayoutNames);
}
} // namespace

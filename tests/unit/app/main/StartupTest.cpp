// The real start of the game, in-process: splash scene, consent, the outside services, the main
// scene's steps and the first screen, over fresh and used data folders and damaged files.
#include "common/Constants.h"
#include "common/filecache/KestrimFileCacheModule.h"
#include "common/utils/DateTexts.h"
#include "content/images/ImageLoader.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/prefs/PlayerPrefs.h"
#include "services/thirdparty/ConsentForm.h"
#include "services/thirdparty/ThirdPartyManager.h"
#include "support/StartupFixture.h"
#include "ui/navigation/UIManager.h"

#include <filesystem>

namespace {
using Engine::PlayerPrefs;
using Kestrim::Pazzim::Constants;
using Kestrim::Pazzim::UI::MainScreensStates;
namespace fs = std::filesystem;

// Starts the whole game over prepared preferences and data files, then checks the analytics, the
// stored values and the screen it reaches. What a test puts in place has to be there before
// StartGame, because start-up is what reads it. Restart ends one run and keeps the stored data, so
// a second StartGame shows what the next launch would do with it. Tests that count events after a
// restart clear the recorder first. These steps are the expected technical events, and their order
// is part of the check.
const std::vector<std::string> kSteps = {"01_advertize_initialize", "02_start_preferences_loaded",
                                         "03_user_data_loaded",     "04_inventory_loaded",
                                         "05_puzzles_data_loaded",  "06_splash_closed",
                                         "07_main_screen_showed"};

// Adds a suffix to each step, with one of its own for the first: steps is empty only on the first
// pass. StepsWith("0", "1") gives "01_advertize_initialize:0", then
// "02_start_preferences_loaded:1" and so on.
std::vector<std::string> StepsWith(const std::string& firstStep, const std::string& others) {
    std::vector<std::string> steps;
    for (const auto& step : kSteps)
        steps.push_back(step + ":" + (steps.empty() ? firstStep : others));
    return steps;
}

int Count(const TestSupport::AnalyticsRecorder& analytics, const std::string& name) {
    int n = 0;
    for (const auto& e : analytics.events())
        n += e.name == name;
    return n;
}

TEST_F(StartupTest, AFirstStartSendsEveryStepInOrderAndOpensTheGameplayScreen) {
    ASSERT_TRUE(StartAndSettle());
    // The first step is sent by the outside services before the start preferences mark the first run.
    EXPECT_EQ(TechnicalSteps(), StepsWith("0", "1"));
    EXPECT_EQ(State(), MainScreensStates::GameplayScreenState);
    EXPECT_EQ(Kestrim::Pazzim::UI::UIManager::instance()->splash.get(), nullptr)
        << "the first screen ends the splash";
    EXPECT_EQ(PlayerPrefs::GetString(Constants::LastAppVer, ""), Engine::Application::version());
    // Checks that the stored text can be read back as a date, not which date it is.
    EXPECT_TRUE(Kestrim::Utils::ParseDateTime(PlayerPrefs::GetString(Constants::InstallDate, "")));
    EXPECT_EQ(Count(analytics, "remote_config_apply_failed"), 1) << "no remote configuration was fetched";
}

TEST_F(StartupTest, ALevelFinishKeptFromTheLastRunGoesThreeSecondsAfterTheFirstScreen) {
    // Written before the start, as if an earlier run had left it behind.
    Tamrook::Cache::KestrimFileCacheModule::SaveToLocalCache("LastFinishEvent", R"({"level": "sort4"})");
    ASSERT_TRUE(StartGame());
    // 60 frames are one second, well short of the three, so nothing may have been sent yet.
    Frames(60);
    EXPECT_EQ(Count(analytics, "corvel_level_finish"), 0);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(analytics.Last("corvel_level_finish").value("level", ""), "sort4");
    // The kept event is removed once sent, or the next start would send it again.
    EXPECT_FALSE(Tamrook::Cache::KestrimFileCacheModule::SaveIsExist("LastFinishEvent"));
}

TEST_F(StartupTest, ASecondStartIsNoFirstStartAndKeepsTheInstallDate) {
    ASSERT_TRUE(StartAndSettle());
    const std::string installed = PlayerPrefs::GetString(Constants::InstallDate, "");
    // Three days pass between the runs, so an install date written anew would differ from the
    // first one.
    Engine::Clock::Advance(3 * 86400);
    Restart();
    // Drops the first run's events, so the steps compared below come from the second start alone.
    analytics.Clear();
    ASSERT_TRUE(StartAndSettle());
    EXPECT_EQ(TechnicalSteps(), StepsWith("0", "0"));
    EXPECT_EQ(PlayerPrefs::GetString(Constants::InstallDate, ""), installed);
    EXPECT_EQ(Kestrim::Utils::FormatEnUsDateTime(Tamrook::ThirdParty::ThirdPartyManager::InstallDate),
              installed);
}

TEST_F(StartupTest, APendingRewardIsPaidOnceWithItsEvent) {
    PlayerPrefs::SetInt(Constants::LastReward, 120);
    PlayerPrefs::SetString(Constants::LastUid, "sort3");
    PlayerPrefs::Save();
    ASSERT_TRUE(StartGame());
    EXPECT_EQ(PlayerPrefs::GetInt(Constants::UserCoins, 0), 120);
    // The default of -1 tells a reward that was set to 0 from a key that was removed.
    EXPECT_EQ(PlayerPrefs::GetInt(Constants::LastReward, -1), 0);
    const auto paid = analytics.Last("soft_currency");
    EXPECT_EQ(paid.value("category", ""), "puzzle_complete");
    EXPECT_EQ(paid.value("item_id", ""), "sort3");
    EXPECT_EQ(paid.value("value", ""), "120");
    // The second start finds the reward at 0, so the coins stay at 120 and no event goes out.
    Restart();
    analytics.Clear();
    ASSERT_TRUE(StartGame());
    EXPECT_EQ(PlayerPrefs::GetInt(Constants::UserCoins, 0), 120);
    EXPECT_EQ(Count(analytics, "soft_currency"), 0);
}

TEST_F(StartupTest, NoRewardOrANegativeOnePaysNothing) {
    // A negative reward must not take coins away either: -40 leaves the balance at 0 and sends no
    // event.
    for (int kept : {0, -40}) {
        PlayerPrefs::SetInt(Constants::LastReward, kept);
        PlayerPrefs::Save();
        ASSERT_TRUE(StartGame());
        EXPECT_EQ(PlayerPrefs::GetInt(Constants::UserCoins, 0), 0) << kept;
        EXPECT_EQ(Count(analytics, "soft_currency"), 0) << kept;
        Restart();
    }
}

TEST_F(StartupTest, AnInstallDateThatIsNoDateStartsAgainFromNow) {
    struct Case {
        std::string stored;
        bool kept, logged;
    };
    const Engine::DateTime now(2027, 5, 14, 16, 5, 9, 0, Engine::DateTimeKind::Local);
    // A readable date is kept letter for letter. A missing one is replaced without an error line,
    // while text that is no date, or a month 13 with a day 45, is replaced and logged.
    for (const Case& c : {Case{"3/7/2024 4:05:09 PM", true, false}, Case{"", false, false},
                          Case{"yesterday", false, true}, Case{"13/45/2024 1:00:00 PM", false, true}}) {
        Engine::Clock::SetNow(now);
        // The empty row writes nothing, so it tests a missing key. That works because the end of
        // the loop deletes the key left by the row before.
        if (!c.stored.empty()) PlayerPrefs::SetString(Constants::InstallDate, c.stored);
        PlayerPrefs::Save();
        // Cleared so that the logged check sees this start's errors alone.
        log.errors.clear();
        ASSERT_TRUE(StartGame()) << c.stored;
        const std::string stored = PlayerPrefs::GetString(Constants::InstallDate, "");
        EXPECT_EQ(stored, c.kept ? c.stored : Kestrim::Utils::FormatEnUsDateTime(now)) << c.stored;
        EXPECT_EQ(Kestrim::Utils::FormatEnUsDateTime(Tamrook::ThirdParty::ThirdPartyManager::InstallDate),
                  stored);
        EXPECT_EQ(Logged("\"InstallDate\""), c.logged) << c.stored;
        Restart();
        PlayerPrefs::DeleteKey(Constants::InstallDate);
    }
}

TEST_F(StartupTest, ANewVersionEmptiesThePictureCacheAndTheSameVersionKeepsIt) {
    // The first pass stores a version other than the running one and the second stores the same
    // one. The picture is written again each time, since the first pass is expected to delete it.
    for (const std::string& last : {std::string("0.0.1"), Engine::Application::version()}) {
        PlayerPrefs::SetString(Constants::LastAppVer, last);
        PlayerPrefs::Save();
        const std::string picture = folder.File("images_cache/sort1_960");
        TestSupport::TempFolder::Write(picture, "jpeg bytes");
        ASSERT_TRUE(StartGame());
        EXPECT_EQ(fs::exists(picture), last == Engine::Application::version()) << last;
        EXPECT_EQ(PlayerPrefs::GetString(Constants::LastAppVer, ""), Engine::Application::version());
        Restart();
    }
}

// Damaged files, a missing archive: the game still opens a screen and says what was wrong.
struct Damage {
    const char* name;
    const char* file;    // below the writable data folder; empty: the archive goes instead
    const char* content; // what the file holds
    // Searched for in the error lines, so a short piece such as the file's name is enough.
    const char* logged;  // part of the error line it gives
};

// StartupTest is already a test fixture, so the parameter comes from WithParamInterface.
// TestWithParam would bring in a second Test base.
class DamagedStart : public StartupTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedStart, StillOpensAScreenAndLogsTheFault) {
    const Damage& d = GetParam();
    // Looks at the first character: an empty name selects the missing archive case.
    if (*d.file) {
        TestSupport::TempFolder::Write(folder.File(d.file), d.content);
        // Reads the preferences again from the file just written, so the damaged text takes effect
        // in this process.
        PlayerPrefs::Reload();
    } else {
        data->Remove("bundles/ui_shared");
    }
    ASSERT_TRUE(StartGame());
    EXPECT_NE(State(), MainScreensStates::EmptyState);
    EXPECT_TRUE(Logged(d.logged)) << "errors: " << ::testing::PrintToString(log.errors);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedStart,
    ::testing::Values(Damage{"preferences", "prefs.json", "{\"ints\": {\"UserCoins\": ", "prefs.json"},
                      Damage{"inventory", "userData/InventoryData.dat", "not base64 at all", "InventoryData"},
                      Damage{"achievement_progress", "userData/AchievementsProgresses.dat", "e30K!!",
                             "Achievements"},
                      Damage{"remote_catalog", "userData/LevelsData.dat", "bm90IGpzb24=", "LevelsData"},
                      Damage{"missing_archive", "", "", "ui_shared"}),
    [](const auto& info) { return std::string(info.param.name); });

// A consent service that never answers.
struct SilentConsent : Tamrook::ThirdParty::IConsentForm {
    // Drops the callback without calling it, so the game's own time limit is the one thing that
    // can end the wait.
    void RequestConsentInfoUpdate(bool, Done) override {}
    void LoadAndShowConsentFormIfRequired(Done) override {}
    Tamrook::ThirdParty::ConsentStatus consentStatus() const override {
        return Tamrook::ThirdParty::ConsentStatus::Unknown;
    }
};

TEST_F(StartupTest, AConsentRefreshThatNeverAnswersIsGivenUpAndTheGameStarts) {
    // Has to be in place before the start asks for consent.
    Tamrook::ThirdParty::Consent::SetInstance(std::make_shared<SilentConsent>());
    // The start gets a limit of its own, because it has to outlast the 5 s wait for consent.
    ASSERT_TRUE(StartGame(900));
    EXPECT_TRUE(Logged("Consent refresh did not answer within 5 s"));
    // Shows that the game really waited for the 5 s and did not skip the consent step.
    EXPECT_GE(Engine::Time::time(), 5.0f);
}

} // namespace

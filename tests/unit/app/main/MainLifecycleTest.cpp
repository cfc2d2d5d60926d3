// Main after start-up: the per-frame bookkeeping, pause and focus, and the back key.
#include "common/Constants.h"
#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/QualitySettings.h"
#include "engine/prefs/PlayerPrefs.h"
#include "services/ads/AdManager.h"
#include "services/notifications/NotificationScheduler.h"
#include "support/StartupFixture.h"

namespace {
using Engine::PlayerPrefs;
using Kestrim::Pazzim::Constants;
using Kestrim::Pazzim::UI::MainScreensStates;

// Starts the game and drives it frame by frame through pause, focus and key reports, then reads
// the results from the preferences, the reminder scheduler and the recorded pauses. The screens
// are replaced by templates whose component writes what it hears into the list returned here. That
// list is a function's static, so it outlives a single test and SetUp has to clear it. Pause and
// Resume report to the application and run a frame before the tests look at the outcome.
std::vector<std::string>& Pauses() {
    static std::vector<std::string> seen;
    return seen;
}

// A screen that records the pauses it hears.
class PauseRecordingScreen : public Kestrim::Pazzim::UI::BaseScreen {
public:
    void OnPause(bool pause) override {
        // The entry uses the object's name at the time of the call. The tests expect the state's
        // name there, as in "GameplayScreenState:paused", not the "S" of the template.
        Pauses().push_back(gameObject()->name() + (pause ? ":paused" : ":resumed"));
    }
};

class MainLifecycleTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        // The templates below refer to the component by this text, so the two must match.
        Engine::ComponentRegistry::Add<PauseRecordingScreen>("PauseRecordingScreen");
        Pauses().clear();
        // The first letter chooses the state: 'g' gives GameplayScreenState, anything else
        // LevelsPacksScreenState. A third screen in this list would need a different choice.
        for (const char* name : {"gameplayscreen", "levelspacksscreen"})
            data->WriteArchiveTemplate(
                name, "screens",
                std::string(R"({"name": "S", "components": [{"type": "PauseRecordingScreen",
                                         "states": [")") +
                    (name[0] == 'g' ? "GameplayScreenState" : "LevelsPacksScreenState") + R"("]}]})");
    }
    // The cast is to a reference, so a scheduler of another type throws std::bad_cast and the test
    // fails there.
    static size_t PendingReminders() {
        auto& scheduler = dynamic_cast<Tamrook::Notifications::DesktopNotificationScheduler&>(
            Tamrook::Notifications::Scheduler::Instance());
        return scheduler.scheduled().size();
    }
    // Focus goes before the pause is reported, and Resume reports the two in the opposite order.
    // The frame at the end gives the game a chance to act on them.
    static void Pause() {
        Engine::Application::ReportFocus(false);
        Engine::Application::ReportPause(true);
        Frames(1);
    }
    static void Resume() {
        Engine::Application::ReportPause(false);
        Engine::Application::ReportFocus(true);
        Frames(1);
    }
};

TEST_F(MainLifecycleTest, PlayTimeCountsWholeSecondsAndDropsTheRestOfEachOne) {
    ASSERT_TRUE(StartGame());
    const int before = PlayerPrefs::GetInt(Constants::GamePlaytime, 0);
    // Starts from a full second so the count can be traced: 1, 0.1, -0.8 ends the first second,
    // and the third and fourth frames do the same for the second. Four frames are 3.6 s but count
    // as 2. Carrying the rest over would give 3.
    main()->timerSecondCounter = 1;
    // Frames of 0.9 s: the second ends at 1.8 s and the 0.8 s past it are dropped.
    Engine::Time::SetFixedStep(0.9f);
    Frames(4);
    EXPECT_EQ(PlayerPrefs::GetInt(Constants::GamePlaytime, 0) - before, 2);
}

TEST_F(MainLifecycleTest, TheRateTimerStopsAtRateTimeAndTheAdvertCooldownRunsDown) {
    PlayerPrefs::SetInt(Constants::CounterRate, 3); // no prompt resets the timer here
    ASSERT_TRUE(StartGame());
    // Begins 0.01 s short of the limit. A frame is 1/60 s, about 0.017 s, so the first one crosses
    // the limit by less than the 0.02 allowed below.
    PlayerPrefs::SetFloat(Constants::RateUpTimer, Constants::RateTime - 0.01f);
    Tamrook::Ads::AdManager::InterstitialTimer = 1;
    // 30 frames are half a second, which takes the advert cooldown from 1 to about 0.5.
    Frames(30);
    const float stopped = PlayerPrefs::GetFloat(Constants::RateUpTimer, 0);
    EXPECT_GE(stopped, Constants::RateTime);
    EXPECT_LT(stopped, Constants::RateTime + 0.02f);
    EXPECT_NEAR(Tamrook::Ads::AdManager::InterstitialTimer, 0.5f, 0.01f);
    Frames(31); // past the second, float steps and all
    // Exact equality is meant: a timer that has stopped must not be written with even a small
    // addition.
    EXPECT_EQ(PlayerPrefs::GetFloat(Constants::RateUpTimer, 0), stopped);
    const float ended = Tamrook::Ads::AdManager::InterstitialTimer;
    EXPECT_LE(ended, 0.0f);
    Frames(5);
    EXPECT_EQ(Tamrook::Ads::AdManager::InterstitialTimer, ended)
        << "a cooldown that ran out stays where it ended";
}

TEST_F(MainLifecycleTest, APauseStoresTheTimeAndSchedulesTheReminderAndFocusUndoesIt) {
    ASSERT_TRUE(StartGame());
    Engine::Clock::SetNow(Engine::DateTime(2027, 3, 1, 12, 0, 0, 0, Engine::DateTimeKind::Local));
    // Set to something other than 60, so the check after the resume can tell that the rate was set
    // again.
    Engine::QualitySettings::SetTargetFrameRate(30);
    Pause();
    EXPECT_TRUE(main()->gamePaused);
    // 1803902400 is noon on 1 March 2027 in Unix seconds, counted as UTC.
    EXPECT_EQ(PlayerPrefs::GetString(Constants::LastTimestampStart, ""), "1803902400");
    EXPECT_EQ(PendingReminders(), 1u);
    // The list of pauses at the end proves the same for the screen: it holds one "paused" entry
    // although Pause ran twice.
    Pause(); // a second report while paused changes nothing
    EXPECT_EQ(PendingReminders(), 1u);
    Resume();
    EXPECT_FALSE(main()->gamePaused);
    EXPECT_EQ(PendingReminders(), 0u);
    EXPECT_EQ(PlayerPrefs::GetInt(Constants::TotalStartSessionsCounts, 0), 1);
    EXPECT_EQ(Engine::QualitySettings::targetFrameRate(), 60) << "the game's frame settings come back";
    EXPECT_EQ(Pauses(),
              (std::vector<std::string>{"GameplayScreenState:paused", "GameplayScreenState:resumed"}));
}

TEST_F(MainLifecycleTest, FocusWithoutAPauseDoesNothing) {
    ASSERT_TRUE(StartGame());
    Engine::Application::ReportFocus(false);
    Frames(1);
    Engine::Application::ReportFocus(true);
    Frames(1);
    EXPECT_FALSE(main()->gamePaused);
    EXPECT_EQ(PlayerPrefs::GetInt(Constants::TotalStartSessionsCounts, 0), 0);
    // HasKey is used because a default value could not tell a missing time from a stored one.
    EXPECT_FALSE(PlayerPrefs::HasKey(Constants::LastTimestampStart));
    EXPECT_TRUE(Pauses().empty());
}

TEST_F(MainLifecycleTest, TheBackKeyOnThePacksScreenLeavesTheGameWithAReminder) {
    // With this flag stored the game opens on the packs screen, which the test needs before it
    // presses the key. It must be in place before StartGame.
    PlayerPrefs::SetInt(Constants::ExitFromMainScreen, 1);
    PlayerPrefs::Save();
    ASSERT_TRUE(StartGame());
    ASSERT_EQ(State(), MainScreensStates::LevelsPacksScreenState);
    Engine::Input::PushKey(Engine::Key::Back);
    Frames(2);
    EXPECT_EQ(Engine::SceneManager::activeScene(), 2);
    EXPECT_TRUE(Engine::Application::QuitRequested());
    EXPECT_EQ(PendingReminders(), 1u);
}

TEST_F(MainLifecycleTest, TheBackKeyOnTheGameplayScreenIsLeftToTheScreen) {
    ASSERT_TRUE(StartGame());
    ASSERT_EQ(State(), MainScreensStates::GameplayScreenState);
    // The same key as in the test before, but here the scene stays 1, no quit is requested and no
    // reminder is scheduled.
    Engine::Input::PushKey(Engine::Key::Back);
    Frames(2);
    EXPECT_EQ(Engine::SceneManager::activeScene(), 1);
    EXPECT_FALSE(Engine::Application::QuitRequested());
    EXPECT_EQ(PendingReminders(), 0u);
}

} // namespace

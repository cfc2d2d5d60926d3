// The rate-the-game prompt: when it comes, what the answers store and send, and after an update.
#include "common/Constants.h"
#include "common/utils/DateTexts.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/device/Device.h"
#include "engine/prefs/PlayerPrefs.h"
#include "support/StartupFixture.h"
#include "support/UiRootFixture.h"
#include "ui/popups/PopupsManager.h"

namespace {
using Engine::DateTime;
using Engine::PlayerPrefs;
using Kestrim::Pazzim::Constants;
using Kestrim::Pazzim::UI::BasePopup;
using Kestrim::Pazzim::UI::PopupsManager;
using Kestrim::Pazzim::UI::PopupTypes;
using Kestrim::Utils::FormatEnUsDateTime;

// Checks when the rating prompt appears and what its answers leave behind, using stored
// preferences as input and a recording popup as the screen. Prompt starts the game if needed, asks
// for the prompt and tells through Popup whether it came up. The first two tests go through their
// rows in one running game, so each row rewrites the preferences it depends on and the popup has
// to be gone before the next. The update test restarts the game for each row, because there the
// prompt comes from start-up itself. The fixed time makes the day and week limits exact.
const DateTime kNow(2027, 6, 2, 23, 59, 0, 0, Engine::DateTimeKind::Local);

class RateUpTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        // The popup template written next goes with this component, so a prompt opens a popup the
        // tests can drive without the game's real one.
        Engine::ComponentRegistry::Add<TestSupport::RecordingPopup>("RecordingPopup");
        data->WriteArchiveTemplate("rateupgamepopup", "popups",
                                   TestSupport::PopupTemplate("RateUpGamePopup", false));
        Engine::Clock::SetNow(kNow);
    }
    // Starts with no prompt due, then asks for one as a screen change does.
    bool Prompt() {
        // Only the first call in a test starts the game. The stored timer is set aside as 0 during
        // the start and put back afterwards, so the start cannot use up the prompt the test wants
        // to see.
        if (!main()) {
            const float timer = PlayerPrefs::GetFloat(Constants::RateUpTimer, 0);
            PlayerPrefs::SetFloat(Constants::RateUpTimer, 0);
            if (!StartGame()) return false;
            Frames(90); // the prompts start-up asks for find no time played
            PlayerPrefs::SetFloat(Constants::RateUpTimer, timer);
        }
        main()->ShowRateUpGamePopup();
        Frames(4);
        return Popup() != nullptr;
    }
    // Null covers both a missing manager and a prompt that is not up. Otherwise it is the popup
    // that Peek returns.
    static BasePopup* Popup() {
        PopupsManager* popups = PopupsManager::instance();
        return popups && popups->IsPopupAdded(PopupTypes::RateUpGamePopup) ? popups->Peek() : nullptr;
    }
};

TEST_F(RateUpTest, ComesOnceEnoughTimeWasPlayedAndNotAfterThreeDeclinesOrWithinADayOfOne) {
    struct Case {
        const char* name;
        float timer;
        int counter;
        std::string cancelled; // "LastRateCancelled"
        DateTime now;
        bool shown;
    };
    // Exactly 24 hours before kNow, which puts the rows below on either side of the one-day limit.
    const DateTime lateLastNight(2027, 6, 1, 23, 59, 0, 0, Engine::DateTimeKind::Local);
    const std::string cancelledLate = FormatEnUsDateTime(lateLastNight);
    // The time limit is inclusive: 299 is too little and 300 is enough. For a decline at 23:59 on
    // 1 June, 00:01 on 2 June is a new date but two minutes later, so no prompt. 23:58 on 2 June
    // is 23 h 59 min later, still none, and 23:59 is a whole day, so it comes. A decline time that
    // cannot be read does not hold the prompt back.
    const std::vector<Case> cases = {
        {"not_enough_time", 299, 0, "", kNow, false},
        {"enough_time", 300, 0, "", kNow, true},
        {"two_declines", 300, 2, "", kNow, true},
        {"three_declines", 300, 3, "", kNow, false},
        {"declined_at_23_59_and_now_past_midnight", 300, 1, cancelledLate, lateLastNight.AddMinutes(2),
         false},
        {"declined_a_minute_short_of_a_day", 300, 1, cancelledLate, kNow.AddMinutes(-1), false},
        {"declined_a_whole_day_ago", 300, 1, cancelledLate, kNow, true},
        {"declined_time_unreadable", 300, 1, "last tuesday", kNow, true},
    };
    for (const Case& c : cases) {
        PlayerPrefs::SetFloat(Constants::RateUpTimer, c.timer);
        PlayerPrefs::SetInt(Constants::CounterRate, c.counter);
        PlayerPrefs::SetString(Constants::LastRateCancelled, c.cancelled);
        Engine::Clock::SetNow(c.now);
        EXPECT_EQ(Prompt(), c.shown) << c.name;
        if (c.shown) {
            // Not compared with 0, because the timer runs again during the four frames after the
            // prompt: 4/60 s is about 0.07.
            EXPECT_LT(PlayerPrefs::GetFloat(Constants::RateUpTimer, -1), 0.1f)
                << c.name << ": counted from 0 again";
            EXPECT_EQ(PlayerPrefs::GetString(Constants::LastRateShowed, ""), FormatEnUsDateTime(c.now))
                << c.name;
            // Without this the next row's Popup() would find this row's prompt and take it for its
            // own.
            PopupsManager::instance()->RemovePopup(PopupTypes::RateUpGamePopup);
            Frames(1);
        }
    }
}

TEST_F(RateUpTest, TheAnswersStoreTheCountAndOnlyFiveStarsOpenTheStore) {
    struct Case {
        const char* name;
        std::string star; // empty: no star chosen
        bool accept;      // otherwise cancelled
        // The counter starts at 1 in every case. A rating moves it to 3, the value that stops
        // further prompts, and any other answer to 2.
        int counter, rating;
        bool store;
    };
    // Star names count from 0, so "star4" is a rating of 5 and "star1" a rating of 2. Accepting
    // without a star is treated like cancelling, and cancelling after choosing a star drops the
    // star.
    for (const Case& c :
         {Case{"five_stars", "star4", true, 3, 5, true}, Case{"two_stars", "star1", true, 3, 2, false},
          Case{"cancelled", "", false, 2, 0, false}, Case{"accepted_unrated", "", true, 2, 0, false},
          Case{"stars_then_cancelled", "star3", false, 2, 0, false}}) {
        // Forgets addresses opened by earlier cases, so the size checked below belongs to this
        // answer.
        Engine::Device::ClearOpenedUrls();
        PlayerPrefs::SetInt(Constants::CounterRate, 1);
        PlayerPrefs::SetString(Constants::LastRateCancelled, "");
        PlayerPrefs::SetFloat(Constants::RateUpTimer, 300);
        ASSERT_TRUE(Prompt()) << c.name;
        // The star has to be chosen before the popup closes, since closing stores and sends the
        // result.
        if (!c.star.empty()) Popup()->CustomAction(c.star);
        c.accept ? Popup()->AcceptAndClose() : Popup()->CancelAndClose();
        EXPECT_EQ(PlayerPrefs::GetInt(Constants::CounterRate, 0), c.counter) << c.name;
        EXPECT_EQ(Engine::Device::OpenedUrls().size(), c.store ? 1u : 0u) << c.name;
        const auto sent = analytics.Last("rate_us");
        EXPECT_EQ(sent.value("rate_result", ""), std::to_string(c.rating)) << c.name;
        EXPECT_EQ(sent.value("show_reason", ""), "after_update") << c.name;
        // A decline time is stored exactly when the rating is 0, and that includes the accepted
        // but unrated case.
        EXPECT_EQ(PlayerPrefs::GetString(Constants::LastRateCancelled, "").empty(), c.rating != 0) << c.name;
        Frames(2);
    }
}

TEST_F(RateUpTest, AnUpdateBringsThePromptBackAWeekAfterTheLastOne) {
    struct Case {
        const char* name;
        std::string ratedVersion;
        std::string lastShowed;
        bool shown;
    };
    // The week must be exceeded: 8 days bring the prompt back, exactly 7 do not. Thirty days are
    // no help when the rated version is the running one, and without an earlier prompt there is
    // nothing to bring back.
    for (const Case& c :
         {Case{"updated_eight_days_later", "0.0.1", FormatEnUsDateTime(kNow.AddDays(-8)), true},
          Case{"updated_a_week_later", "0.0.1", FormatEnUsDateTime(kNow.AddDays(-7)), false},
          Case{"same_version", Engine::Application::version(), FormatEnUsDateTime(kNow.AddDays(-30)), false},
          Case{"never_prompted", "0.0.1", "", false}}) {
        PlayerPrefs::SetString(Constants::LastRateVer, c.ratedVersion);
        PlayerPrefs::SetString(Constants::LastRateShowed, c.lastShowed);
        // Three declines block the ordinary prompt, so one that does appear is due to the update.
        // The counter going back to 0 confirms it.
        PlayerPrefs::SetInt(Constants::CounterRate, 3);
        PlayerPrefs::SetString(Constants::LastRateCancelled, FormatEnUsDateTime(kNow.AddDays(-8)));
        PlayerPrefs::Save();
        ASSERT_TRUE(StartGame()) << c.name;
        Frames(90); // a second after the first screen
        EXPECT_EQ(Popup() != nullptr, c.shown) << c.name;
        if (c.shown) {
            EXPECT_EQ(PlayerPrefs::GetInt(Constants::CounterRate, -1), 0) << c.name;
            EXPECT_EQ(PlayerPrefs::GetString(Constants::LastRateVer, ""), Engine::Application::version())
                << c.name;
            EXPECT_EQ(Kestrim::Pazzim::Main::ShowRateUpPlace, "after_update");
        }
        // Each row needs its own start, because the update is looked at during start-up.
        Restart();
    }
}

} // namespace

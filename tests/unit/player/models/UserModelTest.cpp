/*
 * Checks the player's stored values through a model that reads and writes the preferences
 * directly. Setters for coins, hint count and rate version flush at once and notify listeners,
 * while the current day is written without either. Reloading the preferences discards unflushed
 * values, which is how the tests tell the two kinds apart. The date test fixes the clock, because
 * the fallback for a missing or bad date is counted from now.
 */
#include "player/models/UserModel.h"
#include "common/Constants.h"
#include "common/utils/DateTexts.h"
#include "support/PlayerFixture.h"

using Engine::DateTime;
using Engine::PlayerPrefs;
using Kestrim::Pazzim::Constants;
using Kestrim::Pazzim::Core::Models::UserModel;

namespace {

class UserModelTest : public PlayerFixture {};

TEST_F(UserModelTest, FreshInstallDefaults) {
    UserModel user;
    EXPECT_EQ(user.Coins(), 0);
    EXPECT_EQ(user.HintPuzzlesCount(), 3);
    EXPECT_EQ(user.HintPuzzlesCountFree(), 1);
    EXPECT_EQ(user.CurrentDay(), 0);
    EXPECT_EQ(user.LastRateVer(), "");
}

TEST_F(UserModelTest, WritesAreSavedAtOnceAndAnnounced) {
    UserModel user;
    int changes = 0;
    auto token = user.AddChangedEvent([&] { ++changes; });
    user.SetCoins(250);
    user.SetLastRateVer("1.2.0");
    user.SetHintPuzzlesCount(5);
    EXPECT_EQ(changes, 3);
    user.RemoveChangedEvent(token);
    // With no listener left the write must still be flushed: the reload below expects 260, not
    // 250.
    user.SetCoins(260);
    EXPECT_EQ(changes, 3);
    user.SetCurrentDay(17); // writes only: no notification, no flush
    EXPECT_EQ(user.CurrentDay(), 17);
    EXPECT_EQ(changes, 3);

    PlayerPrefs::Reload(); // drops what was not flushed
    EXPECT_EQ(user.Coins(), 260);
    EXPECT_EQ(user.LastRateVer(), "1.2.0");
    EXPECT_EQ(user.HintPuzzlesCount(), 5);
    EXPECT_EQ(user.CurrentDay(), 0) << "CurrentDay is not flushed by its own write";
}

TEST_F(UserModelTest, NoCacheOtherWritersAreSeen) {
    UserModel user;
    // This write goes past the model, so a value remembered inside the model would still read 0.
    PlayerPrefs::SetInt(Constants::UserCoins, 999);
    EXPECT_EQ(user.Coins(), 999);
}

TEST_F(UserModelTest, ZeroHintPuzzlesEndsTheFreeHint) {
    UserModel user;
    user.SetHintPuzzlesCount(2);
    EXPECT_EQ(user.HintPuzzlesCountFree(), 1);
    // Reaching zero also sets the free count to 0, and raising the count to 4 afterwards does not
    // give it back.
    user.SetHintPuzzlesCount(0);
    EXPECT_EQ(user.HintPuzzlesCountFree(), 0);
    user.SetHintPuzzlesCount(4);
    EXPECT_EQ(user.HintPuzzlesCountFree(), 0);
}

TEST_F(UserModelTest, LastDayIsInvariantTextAndFallsBackToTwoDaysAgo) {
    // With the clock held at noon on 9 March, two days back is exactly noon on 7 March.
    Engine::Clock::SetNow(DateTime(2024, 3, 9, 12, 0, 0));
    UserModel user;
    EXPECT_EQ(user.LastDay(), DateTime(2024, 3, 7, 12, 0, 0)) << "unset: now minus 2 days";
    // An afternoon hour tells the 24-hour form from the 12-hour one: it must be stored as 16, not
    // 04.
    user.SetLastDay(DateTime(2024, 3, 7, 16, 5, 9));
    EXPECT_EQ(PlayerPrefs::GetString(Constants::LastDay), "03/07/2024 16:05:09");
    EXPECT_EQ(user.LastDay(), DateTime(2024, 3, 7, 16, 5, 9));
    PlayerPrefs::SetString(Constants::LastDay, "3/7/2024 4:05:09 PM"); // the en-US form reads too
    EXPECT_EQ(user.LastDay(), DateTime(2024, 3, 7, 16, 5, 9));

    PlayerPrefs::SetString(Constants::LastDay, "not a date");
    EXPECT_EQ(user.LastDay(), DateTime(2024, 3, 7, 12, 0, 0));
    EXPECT_EQ(user.LastDay(), DateTime(2024, 3, 7, 12, 0, 0));
    EXPECT_EQ(errors.size(), 1u) << "a bad text is logged once, not at every read";
    // The clock is shared, so the fixed time must not reach later tests.
    Engine::Clock::UseSystemClock();
}

TEST_F(UserModelTest, DisposeRemovesEveryListener) {
    UserModel user;
    int plain = 0, typed = 0;
    user.AddChangedEvent([&] { ++plain; });
    user.AddChangedEvent([&](const std::string&) { ++typed; });
    // The typed notification goes to the listener that takes a string. The plain one is not
    // called, as its count is still 0 at the end.
    user.OnModelChangedForType("coins");
    EXPECT_EQ(typed, 1);
    user.InternalDispose();
    user.SetCoins(1);
    user.OnModelChangedForType("coins");
    EXPECT_EQ(plain, 0);
    EXPECT_EQ(typed, 1);
}

} // namespace

// Every coin source and sink: its change to the balance and its "soft_currency" report, the
// level reward's single credit, the hint payment rule, and a balance that never leaves [0, max].
#include "player/economy/CoinFlows.h"

#include "common/Constants.h"
#include "common/utils/DateTexts.h"
#include "player/models/UserModel.h"
#include "support/AnalyticsRecorder.h"
#include "support/PlayerFixture.h"

#include <algorithm>
#include <functional>
#include <limits>

using namespace Kestrim::Pazzim;
using Core::Managers::CoinFlows;
using Core::Models::UserModel;
using Engine::PlayerPrefs;

namespace {

// Runs the coin flows on a user model over the preferences and compares the balance, what is still
// pending there, and the "soft_currency" events caught by the recorder. Level and tournament
// rewards move in two steps: a Keep call notes the reward, and a later call pays it and clears the
// note. Restart() between or after these steps stands for a process that ended there, so the
// checks behind it see what had been saved. The model reads its balance from the preferences,
// which lets the same object serve after a restart.
class CoinFlowsTest : public PlayerFixture {
protected:
    TestSupport::AnalyticsRecorder analytics;
    UserModel user;

    void SetUp() override {
        PlayerFixture::SetUp();
        analytics.Install();
        // Saved at once, so that a Restart() inside a test does not lose it.
        PlayerPrefs::SetString(Constants::Regage, Kestrim::Utils::FormatRegage(Engine::Clock::Now()));
        PlayerPrefs::Save();
    }
    void TearDown() override {
        // The recorder is a member of this fixture and is destroyed with it, so the analytics
        // services must not go on pointing at it.
        Tamrook::Analytics::Services::SetPrimary(nullptr);
        PlayerFixture::TearDown();
    }
    size_t SoftCurrencyReports() const {
        // Kept in a local so that begin() and end() belong to the same list. Events of other names
        // do not disturb the count.
        auto names = analytics.Names();
        return static_cast<size_t>(std::count(names.begin(), names.end(), "soft_currency"));
    }
};

// Every flow starts from 1000 coins, enough for the dearest sink: the pack leaves 200, so no
// clamping hides a wrong amount.
TEST_F(CoinFlowsTest, EveryFlowChangesTheBalanceAndReportsIt) {
    // Declared outside the table because the shop product case captures it by reference.
    Models::BaseProductItemModel product;
    product.SetQuantity(150);
    struct Case {
        const char* flow;
        std::function<void(UserModel&)> run;
        int delta;
        const char* category; // null: no report
        const char* item;
        // The report field that holds the amount: "value" for every reported flow but the hint,
        // which puts its "-100" under "type".
        const char* valueKey;
        const char* value;
    };
    // The balance change and the reported amount agree except for the tripled level reward:
    // difficulty 2 gives 70, the player is credited 3 * 70 = 210, and the report still says 70.
    const Case cases[] = {
        {"level reward",
         [](UserModel& u) {
             CoinFlows::KeepLevelReward(1);
             CoinFlows::TakeLevelReward(u, "pp0p3", false);
         },
         50, "puzzle_complete", "pp0p3", "value", "50"},
        {"tripled level reward",
         [](UserModel& u) {
             CoinFlows::KeepLevelReward(2);
             CoinFlows::TakeLevelReward(u, "pp4p2", true);
         },
         210, "puzzle_complete_ad_watch", "pp4p2", "value", "70"},
        {"reward pending at start",
         [](UserModel& u) {
             PlayerPrefs::SetInt(Constants::LastReward, 35);
             CoinFlows::TakePendingRewardAtStart(u);
         },
         35, "puzzle_complete", "leave", "value", "35"},
        {"shop product", [&](UserModel& u) { CoinFlows::AddShopProductReward(u, product); }, 150, "store",
         "inapp", "value", "150"},
        {"achievement grade", [](UserModel& u) { CoinFlows::AddAchievementReward(u, 100); }, 100,
         "achievement_reward", "achievement", "value", "100"},
        {"quest", [](UserModel& u) { CoinFlows::AddQuestReward(u, 60); }, 60, "quest_reward", "quest",
         "value", "60"},
        {"event reward", [](UserModel& u) { CoinFlows::ClaimEventReward(u, "Winter Lights", 400); }, 400,
         "event_reward", "Winter Lights", "value", "400"},
        {"tournament reward",
         [](UserModel& u) {
             CoinFlows::KeepTournamentReward({"coins", 300, 2, "silver"});
             CoinFlows::TakeTournamentReward(u);
         },
         300, "tournament_reward", "2", "value", "300"},
        {"hint", [](UserModel& u) { CoinFlows::PayHintWithCoins(u); }, -100, "use_hint", "hint", "type",
         "-100"},
        {"pack", [](UserModel& u) { CoinFlows::PayForPack(u, "Ocean", 800); }, -800, "purchase_pack", "Ocean",
         "value", "-800"},
        {"debug grant", [](UserModel& u) { CoinFlows::DebugGrant(u); }, 1000, nullptr, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flow);
        // Balance and recorded events start afresh for each flow, so a row cannot pass on the
        // strength of an earlier one.
        user.SetCoins(1000);
        analytics.Clear();
        c.run(user);
        EXPECT_EQ(user.Coins(), 1000 + c.delta);
        // The debug grant has to change the balance silently. Leaving the round here also keeps
        // the null category out of the comparisons below.
        if (!c.category) {
            EXPECT_EQ(SoftCurrencyReports(), 0u);
            continue;
        }
        // Fatal, since the fields of that one report are read next.
        ASSERT_EQ(SoftCurrencyReports(), 1u);
        const auto report = analytics.Last("soft_currency");
        EXPECT_EQ(report["category"], c.category);
        EXPECT_EQ(report["item_id"], c.item);
        EXPECT_EQ(report[c.valueKey], c.value);
    }
}

TEST_F(CoinFlowsTest, LevelRewardIsCreditedOnceInTheSameWriteThatEmptiesIt) {
    struct Case {
        int difficulty;
        int reward;
    };
    // Difficulties outside 0 to 2 fall back to the reward of difficulty 0, so -1 and 3 both give
    // 40. This runs before the remote value is set, while difficulty 1 still gives its default of
    // 50.
    for (const Case& c : {Case{0, 40}, Case{1, 50}, Case{2, 70}, Case{-1, 40}, Case{3, 40}})
        EXPECT_EQ(CoinFlows::LevelReward(c.difficulty), c.reward) << c.difficulty;
    PlayerPrefs::SetInt(Constants::LevelRewardNormal, 55); // a remote value
    EXPECT_EQ(CoinFlows::KeepLevelReward(1), 55);

    Restart(); // the kept reward survives an interrupted result screen
    EXPECT_EQ(CoinFlows::PendingReward(), 55);
    // The true flag triples the kept amount: 3 * 55 = 165. The same call empties the pending
    // reward, which is why the next one gets 0.
    EXPECT_EQ(CoinFlows::TakeLevelReward(user, "pp0p1", true), 165);
    EXPECT_EQ(CoinFlows::TakeLevelReward(user, "pp0p1", false), 0) << "credited once";
    // The test saves nothing itself, so the coins and the emptied reward found after this restart
    // were written by the take.
    Restart();
    EXPECT_EQ(user.Coins(), 165);
    EXPECT_EQ(CoinFlows::PendingReward(), 0);
    // The second take paid nothing and must not report anything either.
    EXPECT_EQ(SoftCurrencyReports(), 1u);
}

TEST_F(CoinFlowsTest, EventRewardIsPaidOncePerTitleInTheWriteThatMarksIt) {
    user.SetCoins(100);
    EXPECT_TRUE(CoinFlows::ClaimEventReward(user, "Winter Lights", 500));
    Restart(); // what reached the disk: the mark and the coins together
    EXPECT_TRUE(CoinFlows::IsEventRewardClaimed("Winter Lights"));
    // The mark is kept under the title followed by "_claimed". Another form of this key would
    // forget the claims already stored on players' devices and pay those rewards again.
    EXPECT_EQ(PlayerPrefs::GetInt("Winter Lights_claimed"), 1);
    EXPECT_EQ(user.Coins(), 600);
    EXPECT_FALSE(CoinFlows::ClaimEventReward(user, "Winter Lights", 500)) << "a second claim";
    // The claim hangs on the title alone, so a different amount does not open it again.
    EXPECT_FALSE(CoinFlows::ClaimEventReward(user, "Winter Lights", 900))
        << "a later event of the same title";
    EXPECT_EQ(user.Coins(), 600);
    EXPECT_FALSE(CoinFlows::IsEventRewardClaimed("Spring Garden"));
    // A negative reward counts as 0: the claim succeeds and the title is marked, but no coins are
    // taken from the 600.
    EXPECT_TRUE(CoinFlows::ClaimEventReward(user, "Spring Garden", -40)) << "a damaged reward";
    EXPECT_EQ(user.Coins(), 600);
    EXPECT_TRUE(CoinFlows::IsEventRewardClaimed("Spring Garden"));
    // One report for each accepted claim, the one that paid nothing included; the two refused
    // claims sent none.
    EXPECT_EQ(SoftCurrencyReports(), 2u);
}

TEST_F(CoinFlowsTest, TournamentRewardIsKeptUntilItsFlightEndsAndAppliedOnce) {
    user.SetCoins(10);
    user.SetHintPuzzlesCount(1);
    // Worth three hints: the balance of hint puzzles goes from 1 to 4 and the "gold" counter from
    // 0 to 1, while the coins stay at 10.
    CoinFlows::KeepTournamentReward({"hints", 3, 2, "gold"});
    Restart(); // a crash during the flight: the next start applies it
    CoinFlows::TakePendingRewardAtStart(user);
    EXPECT_EQ(user.HintPuzzlesCount(), 4);
    EXPECT_EQ(PlayerPrefs::GetInt("tournaments_gold"), 1);
    EXPECT_FALSE(CoinFlows::TakeTournamentReward(user)) << "applied once";
    // A second start must find four hints still, not seven, and no note left to apply.
    Restart();
    EXPECT_EQ(user.HintPuzzlesCount(), 4);
    EXPECT_FALSE(CoinFlows::PendingTournamentReward());

    // A note that cannot be parsed pays nothing, logs one error and is removed, so that it does
    // not fail again at every start.
    PlayerPrefs::SetString(CoinFlows::PendingTournamentRewardKey, "{not json");
    EXPECT_FALSE(CoinFlows::TakeTournamentReward(user)) << "a damaged note is dropped";
    EXPECT_FALSE(PlayerPrefs::HasKey(CoinFlows::PendingTournamentRewardKey));
    EXPECT_EQ(user.Coins(), 10);
    EXPECT_EQ(errors.size(), 1u);
    errors.clear();
}

// Covers a kill on either side of the payment. Before it, the 40 coins are pending and the balance
// is 100; after it, the balance is 140 and nothing is pending. A state with both would pay twice
// at the next start, and one with neither would lose the reward.
TEST_F(CoinFlowsTest, ATakenRewardIsPendingOrPaidAcrossAKillNeverBoth) {
    user.SetCoins(100);
    CoinFlows::KeepLevelReward(0); // 40, written at once
    Restart();                     // a kill while the coins fly: still pending, nothing paid
    EXPECT_EQ(CoinFlows::PendingReward(), 40);
    EXPECT_EQ(user.Coins(), 100);
    EXPECT_EQ(CoinFlows::PayTakenReward(user), 40);
    Restart(); // a kill right after: paid, and nothing left to pay at the next start
    EXPECT_EQ(user.Coins(), 140);
    EXPECT_EQ(CoinFlows::PendingReward(), 0);
    EXPECT_EQ(CoinFlows::TakePendingRewardAtStart(user), 0);
    EXPECT_EQ(CoinFlows::PayTakenReward(user), 0) << "once";
    EXPECT_EQ(user.Coins(), 140);
    EXPECT_EQ(SoftCurrencyReports(), 0u) << "a taken reward sends no report of its own";
}

TEST_F(CoinFlowsTest, HintPaymentRule) {
    struct Case {
        int hintPuzzles, firstForCoins;
        bool takenByAdvert;
        int coins;
        CoinFlows::HintPayment payment;
    };
    using P = CoinFlows::HintPayment;
    // A hint puzzle in stock is used first. Without one, coins are chosen if the balance covers
    // the price of 100 and either the setting is 1 or the advert flag is set; otherwise it is an
    // advert. So 100 coins pay and 99 do not, and 500 coins with both the setting and the flag off
    // still lead to an advert.
    const Case cases[] = {
        {2, 1, false, 0, P::HintPuzzle}, {0, 1, false, 100, P::Coins}, {0, 1, false, 99, P::Advert},
        {0, 0, false, 500, P::Advert},   {0, 0, true, 500, P::Coins},  {0, 0, true, 50, P::Advert},
    };
    for (const Case& c : cases) {
        user.SetHintPuzzlesCount(c.hintPuzzles);
        PlayerPrefs::SetInt(Constants::HintFirstForCoins, c.firstForCoins);
        user.SetCoins(c.coins);
        EXPECT_EQ(CoinFlows::ChooseHintPayment(user, c.takenByAdvert), c.payment)
            << c.hintPuzzles << " " << c.firstForCoins << " " << c.takenByAdvert << " " << c.coins;
    }
}

TEST_F(CoinFlowsTest, BalanceNeverGoesBelowZeroOrWraps) {
    constexpr int max = std::numeric_limits<int>::max();
    // Ten below the limit, so adding 100 has to stop at the limit where a plain int sum would
    // overflow.
    user.SetCoins(max - 10);
    CoinFlows::AddAchievementReward(user, 100);
    EXPECT_EQ(user.Coins(), max);
    // With the balance already at the int limit, even a 64-bit sum would overflow here, so
    // widening the addition is not enough by itself.
    EXPECT_EQ(CoinFlows::AddCoins(user, std::numeric_limits<int64_t>::max()), max);
    // 30 - 100 would be -70; the balance stops at 0 and the hint is still paid for.
    user.SetCoins(30);
    CoinFlows::PayHintWithCoins(user);
    EXPECT_EQ(user.Coins(), 0);
    EXPECT_EQ(CoinFlows::AddCoins(user, std::numeric_limits<int64_t>::min()), 0);
    user.SetCoins(-5);
    EXPECT_EQ(PlayerPrefs::GetInt(Constants::UserCoins), 0) << "the setter clamps";
    // Written past the setter, so this shows that the getter clamps as well.
    PlayerPrefs::SetInt(Constants::UserCoins, -7); // a damaged preferences file
    EXPECT_EQ(user.Coins(), 0);
    // Clamping is silent: none of these limits counts as an error.
    EXPECT_TRUE(errors.empty());
}

} // namespace
